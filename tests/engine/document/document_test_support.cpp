/*
 * Builds small, well-formed inputs in memory for the document repair tests and wraps the engine
 * calls they make. makeOle lays out a compound file with one FAT sector, one directory sector and
 * each stream in its own run of whole sectors. makePdf and onePagePdf write a PDF whose
 * cross-reference offsets match the text. wordStreams, workbookStream and powerPointStream fill a
 * stream of the requested size with a fixed header followed by letter text. The remaining helpers
 * run Python snippets, call the engine's repair or analyze on a file, and render a result as text
 * for failure messages.
 */
#include "document_test_support.h"

#include <sstream>

namespace doc_test {

using namespace data_repair;

namespace {
constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;

} // namespace

// Sector 0 holds the FAT, sector 1 the directory, and streams follow from sector 2. One FAT sector
// maps ss / 4 sectors and one directory sector holds ss / 128 entries, so at most 3 streams fit at
// 512-byte sectors and 31 at 4096-byte sectors, all within those sectors.
ByteBuffer makeOle(int version, const std::vector<std::pair<std::u16string, ByteBuffer>>& streams)
{
    const uint64_t ss = version == 4 ? 4096 : 512;
    ByteBuffer file(ss, 0);
    const uint8_t sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(sig), std::end(sig), file.begin());
    putLe16(file, 24, 0x3E);
    putLe16(file, 26, static_cast<uint16_t>(version));
    putLe16(file, 28, 0xFFFE);
    // A shift of 12 or 9 matches the 4096- or 512-byte sector size chosen above.
    putLe16(file, 30, version == 4 ? 12 : 9);
    putLe16(file, 32, 6);
    putLe32(file, 40, version == 4 ? 1 : 0);
    putLe32(file, 44, 1);    // one FAT sector
    putLe32(file, 48, 1);    // directory at sector 1
    putLe32(file, 56, 4096); // mini stream cutoff
    putLe32(file, 60, kEnd);
    putLe32(file, 68, kEnd);
    putLe32(file, 76, 0); // DIFAT[0] = sector 0
    // Only the first DIFAT slot is used; the other 108 are marked free.
    for (int i = 1; i < 109; ++i)
        putLe32(file, 76 + 4 * i, kFree);

    std::vector<uint32_t> fat(ss / 4, kFree);
    fat[0] = kFatSector;
    fat[1] = kEnd;
    ByteBuffer directory(ss, 0);
    ByteBuffer data;
    auto entry = [&](size_t index, const std::u16string& name, uint8_t type, uint32_t start, uint64_t size,
                     uint32_t right, uint32_t child) {
        const uint64_t base = index * 128;
        for (size_t i = 0; i < name.size(); ++i)
            putLe16(directory, base + 2 * i, name[i]);
        // The stored name length is in bytes and counts a terminating zero: "Root Entry" gives 2 *
        // 11 = 22.
        putLe16(directory, base + 64, static_cast<uint16_t>(2 * (name.size() + 1)));
        directory[base + 66] = type;
        directory[base + 67] = 1;
        putLe32(directory, base + 68, kFree);
        putLe32(directory, base + 72, right);
        putLe32(directory, base + 76, child);
        putLe32(directory, base + 116, start);
        putLe64(directory, base + 120, size);
    };
    // The root's child is entry 1 when there are streams; the streams are then chained from it
    // through right-sibling links.
    entry(0, u"Root Entry", 5, kEnd, 0, kFree, streams.empty() ? kFree : 1);
    uint32_t sector = 2;
    for (size_t i = 0; i < streams.size(); ++i) {
        const auto& [name, bytes] = streams[i];
        // Streams take whole sectors: for example, 1000 bytes at ss 512 need 2 sectors, so fat[2]
        // = 3 and fat[3] = kEnd, and the second sector is zero-padded.
        const uint32_t count = static_cast<uint32_t>((bytes.size() + ss - 1) / ss);
        entry(i + 1, name, 2, sector, bytes.size(), i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : kFree, kFree);
        for (uint32_t k = 0; k < count; ++k)
            fat[sector + k] = k + 1 < count ? sector + k + 1 : kEnd;
        ByteBuffer padded = bytes;
        padded.resize(count * ss, 0);
        appendBytes(data, padded);
        sector += count;
    }
    // Unused directory slots get free sibling and child links so that nothing reads them as linked
    // entries.
    for (size_t i = streams.size() + 1; i < ss / 128; ++i) {
        putLe32(directory, i * 128 + 68, kFree);
        putLe32(directory, i * 128 + 72, kFree);
        putLe32(directory, i * 128 + 76, kFree);
    }
    for (uint32_t v : fat)
        appendLe32(file, v);
    appendBytes(file, directory);
    appendBytes(file, data);
    return file;
}

std::string makePdf(const std::vector<std::string>& bodies, int rootNumber)
{
    // Objects are numbered from 1 in the order given, and each object's starting offset is
    // recorded for the cross-reference table.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Each entry is exactly 20 bytes (ten digits, space, five digits, space, type, space,
        // newline), as the fixed-width table needs.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // /Size counts the free entry 0 as well; rootNumber chooses which object serves as the
    // catalog.
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root " + std::to_string(rootNumber) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string onePagePdf(const std::string& text)
{
    // text is placed between the parentheses as is, so it must not hold unbalanced parentheses or
    // backslashes; /Length below is computed from this exact string.
    const std::string content = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    return makePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
                    "/Contents 4 0 R >>",
                    "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                   1);
}

namespace {

// Every seventh position is a space, and the others cycle through a to z: i = 6 gives ' ' and i =
// 7 gives 'h'.
uint8_t letter(size_t i) { return i % 7 == 6 ? ' ' : static_cast<uint8_t>('a' + i % 26); }

} // namespace

// size must exceed 1024, the offset where the text starts; the text length size - 1024 is stored
// in both the document header and the piece table.
WordStreams wordStreams(size_t size)
{
    constexpr size_t kTextAt = 1024;
    WordStreams streams{ByteBuffer(size, 0), ByteBuffer(4096, 0)};
    ByteBuffer& document = streams.document;
    putLe16(document, 0, 0xA5EC);
    putLe16(document, 2, 0x00C1);
    putLe16(document, 10, 0x0200 | 0x1000); // the table in "1Table"; characters beyond one byte allowed
    putLe16(document, 32, 14);
    putLe16(document, 62, 22);
    putLe32(document, 76, static_cast<uint32_t>(size - kTextAt));
    putLe16(document, 152, 0x5D);
    putLe32(document, 418, 0);  // the piece table at the table stream's start
    // 21 bytes: the marker byte, a 4-byte length, and the 16 bytes that length counts.
    putLe32(document, 422, 21); // its length
    for (size_t i = kTextAt; i < size; ++i)
        document[i] = letter(i);
    ByteBuffer& table = streams.table;
    table[0] = 0x02;
    putLe32(table, 1, 16);
    putLe32(table, 9, static_cast<uint32_t>(size - kTextAt));
    // With the flag bit set, this stores 2048, twice the byte position 1024 where the one-byte
    // text begins.
    putLe32(table, 15, 0x40000000 | static_cast<uint32_t>(kTextAt * 2)); // one byte a character
    return streams;
}

// size must be at least the 24 header bytes copied below; the rest is filled with letters.
ByteBuffer workbookStream(size_t size)
{
    ByteBuffer workbook(size, 0);
    const uint8_t globals[] = {0x09, 0x08, 16, 0, 0x00, 0x06, 0x05, 0, 0xBB, 0x0D, 0xCC, 0x07,
                               0x41, 0, 0, 0, 6, 0, 0, 0, 0x0A, 0, 0, 0};
    std::copy(std::begin(globals), std::end(globals), workbook.begin());
    for (size_t i = sizeof globals; i < size; ++i)
        workbook[i] = letter(i);
    return workbook;
}

ByteBuffer powerPointStream(size_t size)
{
    ByteBuffer document(size, 0);
    putLe16(document, 0, 0x000F);
    putLe16(document, 2, 0x03E8);
    // Each length field counts the bytes after its own 8-byte header, so both headers cover the
    // rest of the stream; size must be at least 16.
    putLe32(document, 4, static_cast<uint32_t>(size - 8));
    putLe16(document, 10, 0x0FA8);
    putLe32(document, 12, static_cast<uint32_t>(size - 16));
    for (size_t i = 16; i < size; ++i)
        document[i] = letter(i);
    return document;
}

std::string python()
{
    // An absolute interpreter path is preferred when present; otherwise the shell's PATH lookup is
    // relied on.
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

test_support::CommandResult runPython(const std::string& code, const std::vector<std::string>& args)
{
    // The code and each argument are quoted separately, so spaces in them stay within a single
    // argument.
    std::string line = python() + " -c " + test_support::quote(code);
    for (const auto& arg : args)
        line += " " + test_support::quote(arg);
    return test_support::run(line);
}

RepairResult repairFile(const fs::path& input, int32_t mode, bool writePreview)
{
    // A fresh engine from a new factory for each call, so no state carries over between tests.
    auto engine = createFileRepairFactory()->createDocumentRepair();
    RepairRequest request = test_support::requestFor(input, mode);
    request.writePreview = writePreview;
    return engine->repair(request, nullptr);
}

RepairResult analyzeFile(const fs::path& input)
{
    auto engine = createFileRepairFactory()->createDocumentRepair();
    return engine->analyze(test_support::requestFor(input, Analyze), nullptr);
}

// One status line, then one indented line for each finding, action and note, for failure messages.
std::string describe(const RepairResult& result)
{
    std::ostringstream out;
    out << "status " << result.status.code << " '" << result.status.message << "' format " << result.format
        << " confidence " << result.confidence << "\n";
    for (const auto& f : result.findings)
        out << "  finding " << f.category << "/" << f.severity << " " << f.message << " @" << f.offset << "+"
            << f.length << "\n";
    for (const auto& a : result.actions)
        out << "  action " << a.id << " " << a.amount << "\n";
    for (const auto& n : result.notes)
        out << "  note " << n << "\n";
    return out.str();
}

// Byte-for-byte conversions with no encoding step, so any byte value survives a round trip.
ByteBuffer bytes(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }
std::string text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace doc_test
