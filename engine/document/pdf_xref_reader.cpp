/*
 * Reads a PDF's own index and checks it against the object headers a scan found. xrefDamage takes
 * the offset after the last "startxref" and hands it to chainDamage, which has readXrefChain
 * follow each section through /Prev (classic tables via readClassicTable, streams via
 * readXrefStream, hybrid tables via /XRefStm). It then checks that every entry lands on its object
 * header or its object stream slot, and that /Root is listed. One `budget`, passed by reference
 * through every call, caps decoding across the whole walk. indexObjectStreams and
 * listedInXrefStreams search the kept prefix for a name and map each hit to the object holding it.
 * fixStreamLengths compares each stream's /Length with where its "endstream" lies and yields byte
 * patches or new revisions.
 */
#include "document/pdf_xref_reader.h"

#include <algorithm>
#include <optional>

#include "data_repair/checkpoint.h"
#include "document/pdf_filters.h"

namespace data_repair::pdf {

uint64_t lastXrefStreamObject(ByteView t, const std::vector<PdfObjectHeader>& headers)
{
    // Walking back, each owning object's dictionary is read once and only up to the next object
    // header, then the walk jumps before that object: every byte is re-read a bounded number of
    // times however many "/XRef" words one dictionary holds.
    for (uint64_t end = t.size(); end > 0;) {
        const uint64_t hit = rfindBytesBefore(t, "/XRef", end);
        if (hit == npos)
            return npos;
        end = hit;
        if (fits(t, hit + 5, 1) && isRegular(t[hit + 5]))
            continue; // "/XRefStm" and the like
        // The first header past the hit; the one before it holds the hit. With headers at 100 and
        // 500 and a hit at 620, the owner is 500 and its dictionary is read up to the end of the
        // file.
        auto after = std::upper_bound(headers.begin(), headers.end(), hit,
                                      [](uint64_t pos, const PdfObjectHeader& h) { return pos < h.offset; });
        // A hit before the first header belongs to no object, and every earlier hit would lie
        // before it too, so the walk ends here.
        if (after == headers.begin())
            return npos;
        const PdfObjectHeader& owner = *std::prev(after);
        const uint64_t limit = after != headers.end() ? after->offset : t.size();
        const auto dict = readPdfDictionary(t, owner.end, limit);
        const auto type = dict.find("/Type");
        if (type != dict.end() && type->second == "/XRef")
            return owner.offset;
        // Any other "/XRef" words in this object are skipped by resuming the search before its
        // header.
        end = owner.offset;
    }
    return npos;
}

OldTrailer readOldTrailer(ByteView t, const std::vector<PdfObjectHeader>& headers, uint64_t xrefStreamOffset)
{
    OldTrailer old;
    // Only the last "trailer" keyword counts; the +7 below skips the keyword itself.
    const uint64_t trailer = rfindBytes(t, "trailer");
    old.xrefStreamOffset = xrefStreamOffset;
    std::map<std::string, std::string> fromTrailer;
    std::map<std::string, std::string> fromStream;
    if (trailer != npos)
        fromTrailer = readPdfDictionary(t, trailer + 7);
    if (old.xrefStreamOffset != npos) {
        // The stream's dictionary is read only when a scanned header starts exactly at that
        // offset; otherwise fromStream stays empty.
        const auto owner = std::find_if(headers.begin(), headers.end(),
                                        [&](const PdfObjectHeader& h) { return h.offset == old.xrefStreamOffset; });
        if (owner != headers.end())
            fromStream = readPdfDictionary(t, owner->end);
    }
    // The later of the two is the newer revision; the other fills what it lacks.
    const bool streamIsNewer = old.xrefStreamOffset != npos && (trailer == npos || old.xrefStreamOffset > trailer);
    old.keys = streamIsNewer ? fromStream : fromTrailer;
    // emplace never overwrites, so a key in the newer dictionary wins. With the stream at 9000 and
    // the trailer at 4000, the stream's /Root is kept and the trailer adds only what the stream
    // lacks.
    for (const auto& [key, value] : streamIsNewer ? fromTrailer : fromStream)
        old.keys.emplace(key, value);
    return old;
}

bool readXrefStream(ByteView b, uint64_t pos, uint64_t limit, uint64_t& budget, XrefEntries& entries,
                    std::map<std::string, std::string>& dict)
{
    // npos accepts any object number and generation.
    if (!objectHeaderAt(b, pos, npos, npos))
        return false;
    PdfStream stream;
    if (!locateStream(b, findBytes(b, "obj", pos) + 3, limit, stream))
        return false;
    const auto type = stream.dict.find("/Type");
    if (type == stream.dict.end() || type->second != "/XRef")
        return false;
    const auto w = stream.dict.find("/W");
    const std::vector<uint64_t> widths = w != stream.dict.end() ? parseNumberArray(w->second) : std::vector<uint64_t>{};
    // A field packs at most 8 bytes into a uint64_t; a ninth would shift the high bytes out.
    if (widths.size() != 3 || widths[0] > 8 || widths[1] > 8 || widths[2] > 8)
        return false;
    const uint64_t rowSize = widths[0] + widths[1] + widths[2];
    const auto size = stream.dict.find("/Size");
    const auto index = stream.dict.find("/Index");
    std::vector<uint64_t> runs = index != stream.dict.end() ? parseNumberArray(index->second) : std::vector<uint64_t>{};
    // Without /Index the stream lists one run from 0 of /Size entries; with neither key, runs
    // stays empty and the read fails below.
    if (index == stream.dict.end() && size != stream.dict.end())
        runs = {0, parseSmallNumber(size->second)};
    ByteBuffer data;
    // A zero-width row would let every run add entries without using any data.
    if (rowSize == 0 || runs.empty() || runs.size() % 2 != 0 || !decodeStream(b, stream, budget, data))
        return false;
    // Fields are big-endian: width 2 with bytes 0x01 0x2C gives 300.
    const auto field = [&](uint64_t at, uint64_t width) {
        uint64_t value = 0;
        for (uint64_t k = 0; k < width; ++k)
            value = (value << 8) | data[at + k];
        return value;
    };
    uint64_t row = 0;
    for (size_t r = 0; r < runs.size(); r += 2) {
        // `row` carries on across runs, and a run stops when the data runs out, so short data
        // yields fewer entries rather than a failure.
        for (uint64_t k = 0; k < runs[r + 1] && row + rowSize <= data.size(); ++k, row += rowSize) {
            const uint64_t number = runs[r] + k;
            // The loop's increment still advances `row`, so a skipped number keeps later rows
            // aligned.
            if (number > kPdfMaxObjectNumber)
                continue;
            XrefEntry entry;
            // A zero-width type field means every entry is type 1.
            entry.type = widths[0] == 0 ? 1 : field(row, widths[0]);
            entry.field2 = field(row + widths[0], widths[1]);
            entry.field3 = field(row + widths[0] + widths[1], widths[2]);
            // Entries record the stream object's position, so a fault found later points at the
            // stream.
            entry.at = pos;
            entries.emplace_back(number, entry);
        }
    }
    dict = std::move(stream.dict);
    return true;
}

uint64_t readClassicTable(ByteView b, uint64_t pos, XrefEntries& entries, uint64_t& trailer)
{
    uint64_t sections = 0;
    for (;;) {
        pos = skipRun(b, pos, isPdfSpace, npos);
        if (matchesAt(b, pos, "trailer")) {
            trailer = pos;
            // A table that goes straight from "xref" to "trailer" has no sections and is reported
            // as damaged at the keyword.
            return sections > 0 ? npos : pos;
        }
        uint64_t first = 0, count = 0;
        uint64_t p = readNumber(b, pos, 10, first);
        // The first number of a subsection must be followed by white space before its count.
        if (p == npos || !fits(b, p, 1) || !isPdfSpace(b[p]))
            return pos;
        p = readNumber(b, skipSpaces(b, p), 10, count);
        if (p == npos)
            return pos;
        ++sections;
        // Every entry takes bytes, so a count larger than the file ends at a parse failure.
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t entry = skipRun(b, p, isPdfSpace, npos);
            uint64_t offset = 0, generation = 0;
            p = readNumber(b, entry, 10, offset);
            // Each entry is an offset of up to 10 digits, a generation of up to 5 and "n" or "f";
            // any fault returns the entry's start.
            if (p == npos || !fits(b, p, 1) || !isPdfSpace(b[p]))
                return entry;
            p = readNumber(b, skipSpaces(b, p), 5, generation);
            if (p == npos || !fits(b, p, 1) || !isPdfSpace(b[p]))
                return entry;
            p = skipSpaces(b, p);
            if (!fits(b, p, 1) || (b[p] != 'n' && b[p] != 'f'))
                return entry;
            // Numbers above the limit are still read, keeping the walk through the table, but are
            // not stored.
            if (first + i <= kPdfMaxObjectNumber)
                entries.emplace_back(first + i, XrefEntry{b[p] == 'n' ? 1u : 0u, offset, generation, entry});
            ++p;
        }
        pos = p;
    }
}

XrefChain readXrefChain(ByteView b, const std::vector<PdfObjectHeader>& headers, uint64_t keyword, uint64_t target,
                        uint64_t origin, uint64_t& budget)
{
    XrefChain chain;
    std::set<uint64_t> visited;
    uint64_t from = keyword; // where the offset of the next section was read
    for (uint64_t offset = target; offset != npos;) {
        // An offset past the file, one already visited (a /Prev loop) or too many sections is
        // blamed on `from`, where that offset was read.
        if (offset >= b.size() - origin || !visited.insert(offset).second || visited.size() > kMaxXrefSections) {
            chain.damage = from;
            return chain;
        }
        const uint64_t at = skipSpaces(b, origin + offset);
        std::map<uint64_t, XrefEntry> section;
        std::map<std::string, std::string> dict;
        XrefEntries entries;
        if (matchesAt(b, at, "xref")) {
            uint64_t trailer = npos;
            if (const uint64_t damage = readClassicTable(b, at + 4, entries, trailer); damage != npos) {
                chain.damage = damage;
                return chain;
            }
            for (const auto& [number, entry] : entries)
                section.emplace(number, entry);
            // The dictionary after the "trailer" keyword that ended the table.
            dict = readPdfDictionary(b, trailer + 7);
            // A hybrid file's table lists the objects of its object streams in a stream of its
            // own, which fills the numbers the table leaves free.
            if (const auto stm = dict.find("/XRefStm"); stm != dict.end()) {
                const uint64_t stmOffset = parseOffset(stm->second);
                std::map<std::string, std::string> ignored;
                XrefEntries more;
                if (stmOffset >= b.size() - origin ||
                    !readXrefStream(b, skipSpaces(b, origin + stmOffset),
                                    nextHeaderAfter(headers, origin + stmOffset, b.size()), budget, more, ignored)) {
                    // An unreadable /XRefStm is blamed on the trailer that names it.
                    chain.damage = trailer;
                    return chain;
                }
                for (const auto& [number, entry] : more) {
                    // The table's entries stand except free ones, which the stream's entry for the
                    // same number replaces.
                    auto [it, inserted] = section.emplace(number, entry);
                    if (!inserted && it->second.type == 0)
                        it->second = entry;
                }
            }
        } else if (readXrefStream(b, at, nextHeaderAfter(headers, at, b.size()), budget, entries, dict)) {
            for (const auto& [number, entry] : entries)
                section.emplace(number, entry);
        } else {
            chain.damage = from;
            return chain;
        }
        // insert never overwrites, and sections are visited newest first, so each number keeps its
        // newest entry.
        for (const auto& entry : section)
            chain.entries.insert(entry);
        // Only the first section, the one "startxref" points to, supplies the trailer.
        if (visited.size() == 1)
            chain.trailer = dict;
        offset = npos;
        if (const auto prev = dict.find("/Prev"); prev != dict.end()) {
            offset = parseOffset(prev->second);
            from = at;
            // A /Prev that is not an offset is blamed on the section holding it.
            if (offset == npos) {
                chain.damage = at;
                return chain;
            }
        }
    }
    return chain;
}

bool readObjectStream(ByteView b, uint64_t afterObj, uint64_t limit, uint64_t& budget, ObjectStreamContents& out)
{
    PdfStream stream;
    if (!locateStream(b, afterObj, limit, stream))
        return false;
    const auto type = stream.dict.find("/Type");
    const auto n = stream.dict.find("/N");
    const auto first = stream.dict.find("/First");
    if (type == stream.dict.end() || type->second != "/ObjStm" || n == stream.dict.end() || first == stream.dict.end())
        return false;
    if (!decodeStream(b, stream, budget, out.data))
        return false;
    const ByteView data(out.data);
    const uint64_t count = parseSmallNumber(n->second);
    const uint64_t start = parseSmallNumber(first->second);
    // /First must lie within the decoded data; parseSmallNumber gives 0 for an unreadable value.
    if (start > data.size())
        return false;
    std::vector<uint64_t> offsets;
    uint64_t pos = 0;
    // The header is /N pairs of number and offset; skipFiller stops at `start`, so the pairs are
    // read from the header only.
    for (uint64_t k = 0; k < count; ++k) {
        uint64_t number = 0, offset = 0;
        pos = readNumber(data, skipFiller(data, pos, start), 10, number);
        if (pos == npos)
            return false;
        pos = readNumber(data, skipFiller(data, pos, start), 19, offset);
        // Offsets must stay within the data after /First and never decrease, so each body below
        // has a non-negative length.
        if (pos == npos || offset > data.size() - start || (!offsets.empty() && offset < offsets.back()))
            return false;
        out.numbers.push_back(number);
        offsets.push_back(offset);
    }
    for (size_t k = 0; k < offsets.size(); ++k)
        out.bodies.emplace_back(start + offsets[k], k + 1 < offsets.size() ? start + offsets[k + 1] : data.size());
    return true;
}

uint64_t chainDamage(ByteView b, const std::vector<PdfObjectHeader>& headers, uint64_t keyword, uint64_t target,
                     uint64_t origin, uint64_t& budget)
{
    const XrefChain chain = readXrefChain(b, headers, keyword, target, origin, budget);
    if (chain.damage != npos)
        return chain.damage;
    std::map<uint64_t, std::optional<std::vector<uint64_t>>> streams; // object stream -> what it holds
    for (const auto& [number, entry] : chain.entries) {
        checkpointStep(number, chain.entries.size());
        if (entry.type == 1) {
            // An in-use entry must land, from origin, on a header with the same number and
            // generation.
            if (entry.field2 >= b.size() - origin || !objectHeaderAt(b, origin + entry.field2, number, entry.field3))
                return entry.at;
        } else if (entry.type == 2) {
            const auto owner = chain.entries.find(entry.field2);
            // A packed entry's stream must itself be an in-use entry of the same chain.
            if (owner == chain.entries.end() || owner->second.type != 1)
                return entry.at;
            // Each object stream is decoded once; when decoding fails its slot stays empty and
            // entries naming it are not checked.
            auto [it, inserted] = streams.try_emplace(entry.field2);
            if (inserted) {
                ObjectStreamContents contents;
                const uint64_t pos = origin + owner->second.field2;
                if (pos < b.size() && objectHeaderAt(b, pos, npos, npos) &&
                    readObjectStream(b, findBytes(b, "obj", pos) + 3, nextHeaderAfter(headers, pos, b.size()), budget,
                                     contents))
                    it->second = std::move(contents.numbers);
            }
            // The entry's index must point at its own number in the stream's header.
            if (it->second && (entry.field3 >= it->second->size() || (*it->second)[entry.field3] != number))
                return entry.at;
        }
    }
    uint64_t root = 0, generation = 0;
    const auto rootValue = chain.trailer.find("/Root");
    // A trailer without a readable /Root reference is blamed on "startxref".
    if (rootValue == chain.trailer.end() || !parseReference(rootValue->second, root, generation))
        return keyword;
    const auto rootEntry = chain.entries.find(root);
    if (rootEntry == chain.entries.end() || (rootEntry->second.type != 1 && rootEntry->second.type != 2))
        return keyword;
    return npos;
}

uint64_t xrefDamage(ByteView b, uint64_t header, const std::vector<PdfObjectHeader>& headers)
{
    const uint64_t keyword = rfindBytes(b, "startxref");
    // A file with no "startxref" has no index to judge.
    if (keyword == npos)
        return npos;
    if (!headers.empty() && headers.back().offset > keyword)
        return keyword;
    uint64_t target = 0;
    // Up to 64 spaces after the keyword, then an offset of up to 19 digits.
    if (readNumber(b, skipRun(b, keyword + 9, isPdfSpace, 64), 19, target) == npos)
        return keyword;
    uint64_t budget = decodeBudget(b.size());
    const uint64_t origin = header == npos ? 0 : header;
    const uint64_t damage = chainDamage(b, headers, keyword, target, origin, budget);
    // When counting from the header passes, or there are no bytes before it, that answer stands.
    if (damage == npos || origin == 0)
        return damage;
    // Counting from the file's start is tried second and draws on what is left of the same budget;
    // only when both fail is the header-based damage reported.
    return chainDamage(b, headers, keyword, target, 0, budget) == npos ? npos : damage;
}

PackedObjects indexObjectStreams(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t kept, uint64_t& budget)
{
    PackedObjects packed;
    // Objects are searched only within the kept prefix.
    const ByteView within = t.first(kept);
    size_t lastOwner = headers.size();
    for (uint64_t hit = findBytes(within, "/ObjStm", 0); hit != npos; hit = findBytes(within, "/ObjStm", hit + 7)) {
        // lastOwner makes further "/ObjStm" words in an object already handled return no owner.
        const size_t owner = objectHoldingName(within, headers, hit, 7, lastOwner);
        if (owner == headers.size())
            continue;
        const PdfObjectHeader& h = headers[owner];
        const uint64_t limit = objectLimit(headers, owner, kept);
        const auto dict = readPdfDictionary(t, h.end, limit);
        const auto type = dict.find("/Type");
        // The name alone does not qualify an object; its own dictionary must say /Type /ObjStm.
        if (type == dict.end() || type->second != "/ObjStm" || h.number > kPdfMaxObjectNumber)
            continue;
        ++packed.streams;
        ObjectStreamContents contents;
        if (!readObjectStream(t, h.end, limit, budget, contents)) {
            ++packed.undecodable;
            packed.undecodableStreams.insert(h.number);
            continue;
        }
        const ByteView data(contents.data);
        for (size_t k = 0; k < contents.numbers.size(); ++k) {
            const auto [from, to] = contents.bodies[k];
            const ByteView body = data.subspan(from, to - from);
            // An object counts as a catalog when both words appear anywhere in its body.
            const bool catalog = findBytes(body, "/Type", 0) != npos && findBytes(body, "/Catalog", 0) != npos;
            PackedObject object{contents.numbers[k], StreamSlot{h.number, k}, h.offset, catalog, false, {}, {}};
            // A body naming /Kids is kept as a page tree node even if it also names /Contents.
            if (findBytes(body, "/Kids", 0) != npos)
                object.kidsBody.assign(body.begin(), body.end());
            else if (findBytes(body, "/Contents", 0) != npos)
                object.pageBody.assign(body.begin(), body.end());
            packed.objects.push_back(std::move(object));
        }
        checkpoint(hit, kept);
    }
    return packed;
}

std::vector<PackedObject> listedInXrefStreams(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t kept,
                                              uint64_t& budget)
{
    std::map<uint64_t, PackedObject> listed;
    const ByteView within = t.first(kept);
    size_t lastOwner = headers.size();
    // Hits come in file order, so later cross-reference streams overwrite earlier entries in
    // `listed`.
    for (uint64_t hit = findBytes(within, "/XRef", 0); hit != npos; hit = findBytes(within, "/XRef", hit + 5)) {
        const size_t owner = objectHoldingName(within, headers, hit, 5, lastOwner);
        if (owner == headers.size())
            continue;
        const PdfObjectHeader& h = headers[owner];
        XrefEntries entries;
        std::map<std::string, std::string> dict;
        // readXrefStream itself rejects objects whose /Type is not /XRef.
        if (!readXrefStream(t, h.offset, objectLimit(headers, owner, kept), budget, entries, dict))
            continue;
        for (const auto& [number, entry] : entries) {
            if (entry.type == 2)
                listed[number] = PackedObject{number, StreamSlot{entry.field2, entry.field3}, h.offset, false, true, {}, {}};
            else if (entry.type == 1)
                listed.erase(number); // a later revision written directly
        }
        checkpoint(hit, kept);
    }
    std::vector<PackedObject> out;
    for (const auto& entry : listed)
        out.push_back(entry.second);
    return out;
}

uint64_t statedLength(ByteView t, const std::string& value, const std::map<uint64_t, uint64_t>& objects,
                      uint64_t kept, uint64_t& reference)
{
    // `reference` stays 0 unless the length is read from an indirect object.
    reference = 0;
    uint64_t number = 0, generation = 0;
    if (parseReference(value, number, generation)) {
        const auto object = objects.find(number);
        // The referenced object must be indexed and start before `kept`.
        if (object == objects.end() || object->second >= kept)
            return npos;
        const uint64_t obj = findBytes(t.first(kept), "obj", object->second);
        uint64_t length = 0;
        // The length is the number right after that object's "obj" keyword.
        if (obj == npos || readNumber(t, skipFiller(t, obj + 3, kept), 19, length) == npos)
            return npos;
        reference = number;
        return length;
    }
    // parseSmallNumber gives 0 for anything unreadable, so only the literal "0" is taken as a zero
    // length.
    return parseSmallNumber(value) == 0 && value != "0" ? npos : parseSmallNumber(value);
}

StreamLengths fixStreamLengths(ByteView t, std::span<const PdfObjectHeader> headers,
                               const std::map<uint64_t, uint64_t>& objects, uint64_t kept)
{
    StreamLengths out;
    // Headers come in ascending order, so each search for "stream" starts at or after the last
    // one.
    NextWord streams(t, "stream", kept);
    for (size_t i = 0; i < headers.size(); ++i) {
        const PdfObjectHeader& h = headers[i];
        const uint64_t limit = std::min(kept, i + 1 < headers.size() ? headers[i + 1].offset : kept);
        const uint64_t keyword = streams.atOrAfter(h.end);
        // With no "stream" after this header, none follows any later header either.
        if (keyword == npos)
            break;
        // A "stream" past this object's limit belongs to a later object; the object must also be
        // the indexed one at this offset.
        if (keyword >= limit || objects.count(h.number) == 0 || objects.at(h.number) != h.offset)
            continue;
        const uint64_t open = skipFiller(t, h.end, limit);
        // The dictionary must close within the window and "stream" must follow it with only filler
        // between.
        const uint64_t close = skipValue(t, open, std::min(limit, open + kDictionaryWindow), 0);
        if (close == npos || !matchesAt(t, open, "<<") || skipFiller(t, close, limit) != keyword)
            continue;
        // Data starts after the end of line that follows the keyword: CRLF, or a single LF or CR.
        uint64_t data = keyword + 6;
        if (matchesAt(t, data, "\r\n"))
            data += 2;
        else if (data < limit && (t[data] == '\n' || t[data] == '\r'))
            ++data;
        const auto keys = readPdfDictionary(t, open, limit);
        const auto value = keys.find("/Length");
        if (value == keys.end())
            continue;
        uint64_t reference = 0;
        const uint64_t stated = statedLength(t, value->second, objects, kept, reference);
        // A stated length whose end reaches "endstream" needs no change.
        if (stated != npos && stated <= limit - data && matchesAt(t, skipSpaces(t, data + stated), "endstream"))
            continue;
        const uint64_t end = findBytes(t.first(limit), "endstream", data);
        if (end == npos)
            continue;
        uint64_t length = end - data;
        // The end of line before "endstream" is not data: data at 1000, "endstream" at 1052 and
        // CRLF at 1050 give a length of 50.
        if (length > 0 && t[end - 1] == '\n')
            length -= (length > 1 && t[end - 2] == '\r') ? 2 : 1;
        else if (length > 0 && t[end - 1] == '\r')
            --length;
        const std::string digits = decimal(length);
        if (reference != 0) {
            // The referenced number object gets a new revision holding the new length, with
            // generation 0.
            out.revised[reference] = decimal(reference) + " 0 obj\n" + digits + "\nendobj\n";
            ++out.fixed;
            continue;
        }
        // The direct number: the value after the key "/Length" in this dictionary.
        uint64_t key = findBytes(t.first(close), "/Length", open);
        // A key such as "/LengthX" is skipped; only a whole "/Length" name counts.
        while (key != npos && fits(t, key + 7, 1) && isRegular(t[key + 7]))
            key = findBytes(t.first(close), "/Length", key + 7);
        if (key == npos)
            continue;
        const uint64_t number = skipFiller(t, key + 7, close);
        const uint64_t numberEnd = skipRun(t, number, isDigit, 19);
        const uint64_t room = skipRun(t, numberEnd, isPdfSpace, 64);
        // The new digits must fit where the old digits and the spaces after them stood, and they
        // may not fill all of that room right up to a regular character, which would join it into
        // one token.
        if (numberEnd == number || digits.size() > room - number || (room < close && isRegular(t[room]) && digits.size() == room - number))
            continue;
        // Spaces pad the new digits to the old width, so no byte in the file moves.
        out.patches.emplace_back(number, digits + std::string(room - number - digits.size(), ' '));
        ++out.fixed;
    }
    return out;
}

} // namespace data_repair::pdf
