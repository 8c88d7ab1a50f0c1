/*
 * Finds what the pages of a PDF refer to that no kept object supplies, and writes placeholder
 * objects for such numbers. findPageLosses runs one PageLossFinder over the pages written directly
 * and over /Type /Page bodies kept in object streams. A number counts as present when either the
 * direct table or the packed table holds it. For each page the finder checks the /Contents
 * references and the resources, the page's own or the nearest ancestor's. It sorts lost numbers
 * into fonts, drawings and others and counts the pages affected. standInFont and standInObject
 * give the object text to put at a lost number.
 */
#include "document/pdf_lost_objects.h"

#include <functional>

#include "document/pdf_syntax.h"

namespace data_repair::pdf {

namespace {

// Holds references to the caller's tables, which must outlive it. It caches resource results by
// object number and by page tree node, so pages that share resources are read once.
class PageLossFinder {
public:
    PageLossFinder(ByteView t, std::span<const PdfObjectHeader> headers, const std::map<uint64_t, uint64_t>& objects,
                   uint64_t kept, const std::map<uint64_t, PagesNode>& nodes, std::function<bool(uint64_t)> present)
        : t_(t), headers_(headers), objects_(objects), kept_(kept), nodes_(nodes), present_(std::move(present))
    {}

    void addPage(uint64_t number, PageLosses& losses)
    {
        // A page number missing from the direct table adds nothing, not even to the counts.
        const auto at = objects_.find(number);
        if (at != objects_.end())
            addPage(dictionaryAt(t_, headers_, at->second, kept_), losses);
    }

    // A page given by its dictionary (one kept inside an object stream).
    void addPage(const std::map<std::string, std::string>& keys, PageLosses& losses)
    {
        bool contentLost = false;
        if (const auto contents = keys.find("/Contents"); contents != keys.end()) {
            std::vector<uint64_t> streams;
            uint64_t stream = 0, generation = 0;
            // The same text is tried as one reference and as an array. Unlike resource entries, a
            // content reference of any generation counts.
            if (parseReference(contents->second, stream, generation))
                streams.push_back(stream);
            for (const auto& reference : parseReferenceArray(contents->second))
                streams.push_back(reference.first);
            for (const uint64_t n : streams) {
                if (lost(n)) {
                    // Lost content numbers go into others, not into a kind of their own.
                    losses.others.insert(n);
                    contentLost = true;
                }
            }
        }
        Lost own;
        const Lost* resources = nullptr;
        // A page's own /Resources takes precedence; only without it is the page tree climbed.
        if (const auto value = keys.find("/Resources"); value != keys.end())
            resources = &resourcesOf(value->second, own);
        else
            resources = inherited(keys);
        // Counted once per page, however many of its content streams are lost.
        losses.pagesWithoutContent += contentLost;
        if (resources == nullptr)
            return;
        losses.fonts.insert(resources->fonts.begin(), resources->fonts.end());
        losses.drawings.insert(resources->drawings.begin(), resources->drawings.end());
        // Lost drawings are recorded in both drawings and others.
        losses.others.insert(resources->drawings.begin(), resources->drawings.end());
        losses.others.insert(resources->others.begin(), resources->others.end());
        // A page counts when any of its fonts is lost, so each page sharing one resource
        // dictionary adds one.
        losses.pagesWithoutFonts += !resources->fonts.empty();
        losses.pagesWithoutDrawings += !resources->drawings.empty();
    }

private:
    // The lost numbers of one resource dictionary, by kind.
    struct Lost {
        std::set<uint64_t> fonts, drawings, others;
    };

    // A number the table does not hold, named as "n 0 R" (other generations are left alone).
    bool lost(uint64_t number) const { return number >= 1 && number <= kPdfMaxObjectNumber && !present_(number); }
    // 0 serves as "nothing lost", a number lost() never reports.
    uint64_t lostReference(const std::string& value) const
    {
        uint64_t number = 0, generation = 0;
        return parseReference(value, number, generation) && generation == 0 && lost(number) ? number : 0;
    }

    // The dictionary a value is: written in place, or the direct object it names.
    std::map<std::string, std::string> dictionaryOf(const std::string& value) const
    {
        // A reference is looked up only in the direct table. An object missing there, such as one
        // kept in an object stream, reads as an empty dictionary.
        uint64_t number = 0, generation = 0;
        if (parseReference(value, number, generation)) {
            const auto at = objects_.find(number);
            return at == objects_.end() ? std::map<std::string, std::string>{}
                                        : dictionaryAt(t_, headers_, at->second, kept_);
        }
        const ByteView b(reinterpret_cast<const uint8_t*>(value.data()), value.size());
        return readPdfDictionary(b, 0, b.size());
    }

    // What a resource dictionary names that is lost. One that objects refer to is read once,
    // however many pages share it.
    const Lost& resourcesOf(const std::string& value, Lost& scratch)
    {
        uint64_t number = 0, generation = 0;
        const bool reference = parseReference(value, number, generation);
        if (reference) {
            // The same resource object was already read for an earlier page.
            if (const auto known = byObject_.find(number); known != byObject_.end())
                return known->second;
        }
        Lost found;
        // The resource dictionary itself is lost, so its number alone is recorded.
        if (const uint64_t missing = lostReference(value); missing != 0) {
            found.others.insert(missing);
        } else {
            for (const auto& [kind, entries] : dictionaryOf(value)) {
                // A whole lost category such as "/Font 12 0 R" goes to others, not to fonts.
                if (const uint64_t whole = lostReference(entries); whole != 0) {
                    found.others.insert(whole);
                    continue;
                }
                // /Font entries go to fonts and /XObject entries to drawings. Every other category
                // goes to others.
                std::set<uint64_t>& into = kind == "/Font"      ? found.fonts
                                           : kind == "/XObject" ? found.drawings
                                                                : found.others;
                for (const auto& entry : dictionaryOf(entries))
                    if (const uint64_t lostEntry = lostReference(entry.second); lostEntry != 0)
                        into.insert(lostEntry);
            }
        }
        // Inline resources are not cached. They go into the caller's scratch, and the returned
        // reference is valid only while that lives.
        if (!reference) {
            scratch = std::move(found);
            return scratch;
        }
        // A std::map keeps references to its elements valid across later inserts, so the returned
        // reference outlasts further calls.
        return byObject_[number] = std::move(found);
    }

    // The resources of the nearest page tree node above that has them.
    const Lost* inherited(const std::map<std::string, std::string>& page)
    {
        const auto first = page.find("/Parent");
        if (first == page.end())
            return nullptr;
        std::string parent = first->second;
        // At most kMaxNesting+1 levels are climbed, which also ends a /Parent cycle.
        for (int depth = 0; depth <= kMaxNesting; ++depth) {
            uint64_t number = 0, generation = 0;
            // A parent that is not a known page tree node ends the search with no resources.
            const auto node = parseReference(parent, number, generation) ? nodes_.find(number) : nodes_.end();
            if (node == nodes_.end())
                return nullptr;
            const auto& keys = node->second.keys;
            if (const auto value = keys.find("/Resources"); value != keys.end()) {
                // Cached per node, so every page inheriting from this node shares one entry.
                if (const auto known = byNode_.find(number); known != byNode_.end())
                    return &known->second;
                Lost scratch;
                const Lost& found = resourcesOf(value->second, scratch);
                // Copied into byNode_, since scratch ends with this call. A resource object read
                // here is then held in both caches.
                return &(byNode_[number] = found);
            }
            const auto next = keys.find("/Parent");
            if (next == keys.end())
                return nullptr;
            parent = next->second;
        }
        // Too deep: treated as having no resources.
        return nullptr;
    }

    ByteView t_;
    std::span<const PdfObjectHeader> headers_;
    const std::map<uint64_t, uint64_t>& objects_;
    uint64_t kept_;
    const std::map<uint64_t, PagesNode>& nodes_;
    std::function<bool(uint64_t)> present_;
    std::map<uint64_t, Lost> byObject_;
    std::map<uint64_t, Lost> byNode_;
};

} // namespace

PageLosses findPageLosses(ByteView t, std::span<const PdfObjectHeader> headers, const std::map<uint64_t, uint64_t>& objects,
                          uint64_t kept, const std::map<uint64_t, PagesNode>& nodes,
                          const std::map<uint64_t, StreamSlot>& packedObjects,
                          const std::map<uint64_t, std::string>& packedPages, const std::vector<uint64_t>& pages)
{
    PageLosses losses;
    // The predicate reads objects and packedObjects by reference; both outlive finder.
    PageLossFinder finder(t, headers, objects, kept, nodes, [&](uint64_t number) {
        return objects.count(number) != 0 || packedObjects.count(number) != 0;
    });
    for (const uint64_t page : pages)
        finder.addPage(page, losses);
    for (const auto& [number, body] : packedPages) {
        if (packedObjects.count(number) == 0)
            continue; // a newer copy is written directly
        const ByteView b(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        // Parsed from the first non-filler byte, since a packed body may begin with white space.
        const auto keys = readPdfDictionary(b, skipFiller(b, 0, b.size()), b.size());
        // Only /Type /Page bodies are pages; page tree nodes and other packed objects are skipped.
        if (const auto type = keys.find("/Type"); type != keys.end() && type->second == "/Page")
            finder.addPage(keys, losses);
    }
    return losses;
}

std::string standInFont(uint64_t number)
{
    // Helvetica is one of the standard Type1 fonts readers provide without embedded data, so text
    // that names the lost font still has a font to draw with.
    return decimal(number) +
           " 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n";
}

std::string standInObject(uint64_t number, bool drawing)
{
    // A lost drawing becomes an empty form over a one-unit box with no data. Anything else becomes
    // null, so references to it still resolve.
    return decimal(number) + (drawing ? " 0 obj\n<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\n"
                                        "stream\n\nendstream\nendobj\n"
                                      : " 0 obj\nnull\nendobj\n");
}
} // namespace data_repair::pdf
