// A damaged input written back unchanged is no repair, whatever the family: the run fails and
// leaves no file; a sound input copied unchanged stays a success. Judged by olefile, qpdf and djpeg.

#include <gtest/gtest.h>

#include <functional>

#include "data_repair/dispatch_preamble.h"
#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::quote;
using test_support::readAll;
using test_support::run;
using test_support::TempDir;

namespace {

// Byte i is seed + 7·i, wrapped to a byte; because 7 is odd the sequence repeats only every 256
// bytes. For seed 0x5A it starts 0x5A, 0x61, 0x68.
ByteBuffer pattern(size_t size, uint8_t seed)
{
    ByteBuffer out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

// Puts count patterned bytes at offset at and shifts the rest back, so every later offset grows by
// count; at must not exceed the buffer's size.
ByteBuffer withInserted(ByteBuffer bytes, size_t at, size_t count)
{
    const ByteBuffer junk = pattern(count, 0x5A);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), junk.begin(), junk.end());
    return bytes;
}

// Removes the bytes from at to at + count, so later offsets shrink by count; at + count must not
// exceed the buffer's size.
ByteBuffer withCut(ByteBuffer bytes, size_t at, size_t count)
{
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
    return bytes;
}

// A 64x48 baseline JPEG made by cjpeg from a gradient.
ByteBuffer gradientJpeg(const TempDir& dir)
{
    // A binary PPM: header text, then three bytes per pixel, row by row. The largest channel
    // values are 252, 235 and 220, so every cast fits a byte.
    std::string ppm = "P6\n64 48\n255\n";
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ppm += {static_cast<char>(x * 4), static_cast<char>(y * 5), static_cast<char>((x + y) * 2)};
    const auto source = dir.write("gradient.ppm", ppm);
    const auto jpeg = dir / "gradient.jpg";
    // The source and the JPEG are both removed afterwards so that only the test's own input stays
    // in the folder, which outputsBeside later scans for leftovers.
    const auto made = run("cjpeg -quality 85 -outfile " + quote(jpeg) + " " + quote(source));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    fs::remove(source);
    ByteBuffer bytes = readAll(jpeg);
    fs::remove(jpeg);
    return bytes;
}

// The same gradient as an uncompressed TIFF made by ImageMagick (no embedded preview).
ByteBuffer gradientTiff(const TempDir& dir)
{
    const auto tiff = dir / "gradient.tif";
    const auto made = run("convert -size 64x48 gradient:red-blue -compress none " + quote(tiff));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    ByteBuffer bytes = readAll(tiff);
    fs::remove(tiff);
    return bytes;
}

// The JPEG without its quantisation table segments (FF DB).
ByteBuffer withoutQuantisationTables(const ByteBuffer& jpeg)
{
    // Keeps the two-byte start marker, then walks marker segments until start-of-scan (FF DA) or a
    // byte that is not FF. A segment's big-endian length counts its own two length bytes, so each
    // segment spans 2 + length bytes. For example, FF DB 00 43 gives length 67, and that 69-byte
    // segment is dropped. Everything from the scan on is copied unchanged.
    ByteBuffer out(jpeg.begin(), jpeg.begin() + 2);
    size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xDA) {
        const size_t length = (static_cast<size_t>(jpeg[p + 2]) << 8) | jpeg[p + 3];
        if (jpeg[p + 1] != 0xDB)
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(p),
                       jpeg.begin() + static_cast<std::ptrdiff_t>(p + 2 + length));
        p += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(p), jpeg.end());
    return out;
}

// Photo goes to the photo repair; every other kind goes to the document repair. A fresh factory is
// made for each call.
RepairResult repairWith(int32_t kind, const fs::path& input)
{
    auto factory = createFileRepairFactory();
    const RepairRequest request = test_support::requestFor(input);
    if (kind == Photo)
        return factory->createPhotoRepair()->repair(request, nullptr);
    return factory->createDocumentRepair()->repair(request, nullptr);
}

// The files in the folder besides the input.
std::vector<fs::path> outputsBeside(const fs::path& input)
{
    // Lists every other entry in the input's folder; an empty list means the repair left nothing
    // beside the input.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(input.parent_path()))
        if (entry.path() != input)
            found.push_back(entry.path());
    return found;
}

std::string oleStreams(const fs::path& file)
{
    return runPython("import sys, olefile\n"
                     "o = olefile.OleFileIO(sys.argv[1])\n"
                     "print(','.join('/'.join(e) for e in o.listdir()))",
                     {file.string()})
        .output;
}

// One damaged sample: the file name (its extension picks the family), which repair runs it, how to
// build its bytes, and how to judge a written output.
struct Case {
    std::string name;
    int32_t kind;
    std::function<ByteBuffer(const TempDir&)> make;
    // Judges a written output; empty when it holds.
    std::function<std::string(const fs::path&)> judge;
};

std::string olefileSees(const fs::path& output, const std::string& stream)
{
    // Passes when the stream name appears anywhere in olefile's comma-joined listing; otherwise
    // the listing is returned as the complaint.
    const std::string streams = oleStreams(output);
    return streams.find(stream) != std::string::npos ? "" : "olefile sees: " + streams;
}

std::string qpdfAccepts(const fs::path& output)
{
    const auto check = run("qpdf --check " + quote(output));
    return check.exitCode == 0 ? "" : check.output;
}

std::string djpegDecodes(const fs::path& output)
{
    const auto decode = run("djpeg -outfile /dev/null " + quote(output));
    // djpeg must exit with 0 and print nothing, so even a warning about corrupt data counts as a
    // failure.
    return decode.exitCode == 0 && decode.output.empty() ? "" : decode.output;
}

ByteBuffer word()
{
    // A Word-like compound file of three streams, the same bytes each call, so the damaged copies
    // in the test below differ from it only by the cut or insertion.
    const WordStreams streams = wordStreams(9000);
    return makeOle(3, {{u"WordDocument", streams.document}, {u"1Table", streams.table}, {u"Data", pattern(8192, 9)}});
}
ByteBuffer workbook() { return makeOle(3, {{u"Workbook", workbookStream(9000)}, {u"Data", pattern(8192, 3)}}); }
ByteBuffer slides() { return makeOle(4, {{u"PowerPoint Document", powerPointStream(20000)}, {u"Data", pattern(8192, 5)}}); }

} // namespace

TEST(UnchangedCopy, DamagedInputsAreRepairedOrFailPlainly)
{
    // Each sample is damaged in a way its family's tool notices; the test accepts either a real
    // repair or a plain failure, never a copy of the damage.
    const std::vector<Case> cases = {
        {"inserted.doc", Document, [](const TempDir&) { return withInserted(word(), 512, 4096); },
         [](const fs::path& out) { return olefileSees(out, "WordDocument"); }},
        {"cut.xls", Document, [](const TempDir&) { return withCut(workbook(), 512, 4096); },
         [](const fs::path& out) { return olefileSees(out, "Workbook"); }},
        {"inserted.ppt", Document, [](const TempDir&) { return withInserted(slides(), 4096, 4096); },
         [](const fs::path& out) { return olefileSees(out, "PowerPoint Document"); }},
        {"cut.ppt", Document, [](const TempDir&) { return withCut(slides(), 4096, 4096); },
         [](const fs::path& out) { return olefileSees(out, "PowerPoint Document"); }},
        {"junk-after-end.pdf", Document,
         [](const TempDir&) { return bytes(onePagePdf() + std::string(2048, 'J')); }, qpdfAccepts},
        {"no-tables.jpg", Photo, [](const TempDir& dir) { return withoutQuantisationTables(gradientJpeg(dir)); },
         djpegDecodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ByteBuffer damaged = c.make(dir);
        const auto input = dir.write(c.name, damaged);
        const RepairResult result = repairWith(c.kind, input);
        // On success the output must differ from the damaged bytes and satisfy the judge; on
        // failure nothing may be written, no path returned, no file left beside the input, and the
        // message must not be empty.
        if (result.status.ok) {
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_NE(readAll(result.output.path), damaged) << "an unchanged copy was called repaired";
            EXPECT_EQ(c.judge(result.output.path), "") << describe(result);
        } else {
            EXPECT_FALSE(result.outputWritten);
            EXPECT_TRUE(result.output.path.empty());
            EXPECT_TRUE(outputsBeside(input).empty()) << "a failed repair left a file behind";
            EXPECT_FALSE(result.status.message.empty());
        }
        // In both branches the input file itself must still hold exactly the damaged bytes.
        EXPECT_EQ(readAll(input), damaged);
    }
}

TEST(UnchangedCopy, NothingRepairedSaysSoAndNamesTheSample)
{
    TempDir dir;
    // The same damage as the first .doc case, but here it must fail, with code 46 and the
    // nothing-repaired message.
    const ByteBuffer damaged = withInserted(word(), 512, 4096);
    const auto doc = dir.write("report.doc", damaged);
    const RepairResult result = repairWith(Document, doc);
    ASSERT_FALSE(result.status.ok) << describe(result);
    EXPECT_EQ(result.status.code, 46);
    EXPECT_EQ(result.status.message, kErrNothingRepaired);
    EXPECT_TRUE(outputsBeside(doc).empty());

    // A JPEG whose tables are gone needs them from a photo of the same camera.
    TempDir photos;
    // A separate folder from dir, so that the check below sees only what the photo repair might
    // leave beside the JPEG. gradientJpeg already removed its own work files.
    const auto jpeg = photos.write("photo.jpg", withoutQuantisationTables(gradientJpeg(photos)));
    const RepairResult photo = repairWith(Photo, jpeg);
    EXPECT_FALSE(photo.status.ok) << describe(photo);
    EXPECT_EQ(photo.status.code, 20);
    // The photo road refuses it itself, naming the sample it needs.
    EXPECT_NE(photo.status.message.find("sample is required"), std::string::npos) << photo.status.message;
    EXPECT_FALSE(photo.outputWritten);
    EXPECT_TRUE(outputsBeside(jpeg).empty());
}

TEST(UnchangedCopy, SoundInputsCopiedUnchangedStaySuccesses)
{
    TempDir dir;
    const std::vector<std::tuple<std::string, int32_t, ByteBuffer>> sound = {
        {"sound.doc", Document, word()},
        {"sound.ppt", Document, slides()},
        {"sound.pdf", Document, bytes(onePagePdf())},
        {"sound.txt", Document, bytes("plain text\nwith two lines\n")},
        {"sound.jpg", Photo, gradientJpeg(dir)},
        {"sound.tif", Photo, gradientTiff(dir)},
    };
    // All samples share one folder, so each repair's output stays there for the later runs; only
    // the output's bytes are compared, not the folder's contents.
    for (const auto& [name, kind, content] : sound) {
        SCOPED_TRACE(name);
        const auto input = dir.write(name, content);
        const RepairResult result = repairWith(kind, input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        ASSERT_TRUE(result.outputWritten);
        EXPECT_EQ(readAll(result.output.path), content);
    }
}
