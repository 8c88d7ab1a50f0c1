// JPEG analysis and repair, judged by djpeg and jpeginfo.

#include <filesystem>

#include "photo/photo_formats.h"
#include "photo_fixtures.h"

using namespace data_repair;
using namespace photo_fixtures;
using test_support::TempDir;
using test_support::readAll;
using test_support::quote;
using test_support::requestFor;
using test_support::run;

namespace {

// A camera-like JPEG: SOI, an EXIF APP1 whose thumbnail sits behind `padding` bytes of other
// metadata, then the main image's own header and scan.
ByteBuffer withPaddedExifThumbnail(const ByteBuffer& jpeg, const ByteBuffer& thumbnail, uint64_t padding)
{
    ByteBuffer tiff = {'I', 'I', 0x2A, 0, 8, 0, 0, 0};
    appendLe16(tiff, 0);  // IFD0: no entries
    appendLe32(tiff, 14); // next IFD: IFD1
    appendLe16(tiff, 2);
    const uint32_t thumbAt = static_cast<uint32_t>(14 + 2 + 24 + 4 + padding);
    appendLe16(tiff, 0x0201), appendLe16(tiff, 4), appendLe32(tiff, 1), appendLe32(tiff, thumbAt);
    appendLe16(tiff, 0x0202), appendLe16(tiff, 4), appendLe32(tiff, 1),
        appendLe32(tiff, static_cast<uint32_t>(thumbnail.size()));
    appendLe32(tiff, 0);
    for (uint64_t i = 0; i < padding; ++i)
        tiff.push_back(static_cast<uint8_t>(0x20 + i % 90));
    appendBytes(tiff, thumbnail);
    ByteBuffer out = {0xFF, 0xD8, 0xFF, 0xE1};
    appendBe16(out, static_cast<uint16_t>(2 + 6 + tiff.size()));
    appendString(out, std::string("Exif\0\0", 6));
    appendBytes(out, tiff);
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Width and height as PIL reads them after decoding every pixel ("" when it cannot).
std::string pilSize(const fs::path& file)
{
    const auto r = python("from PIL import Image\nim = Image.open('" + file.string() +
                          "')\nim.load()\nprint(im.size[0], im.size[1])\n");
    std::string size = r.exitCode == 0 ? r.output : "";
    while (!size.empty() && (size.back() == '\n' || size.back() == '\r'))
        size.pop_back();
    return size;
}

// Pixels of `candidate` within a small distance of the same pixel of `original`, both decoded by
// PIL (a cut file as far as its data goes); -1 when PIL cannot read it.
long matchingPixels(const fs::path& original, const fs::path& candidate)
{
    const auto r = python("from PIL import Image, ImageFile\nImageFile.LOAD_TRUNCATED_IMAGES = True\n"
                          "def load(p):\n    im = Image.open(p)\n    im.load()\n    return im.convert('RGB')\n"
                          "a = load('" + original.string() + "').getdata()\n"
                          "b = load('" + candidate.string() + "').getdata()\n"
                          "print(sum(1 for x, y in zip(a, b) if max(abs(x[i] - y[i]) for i in range(3)) <= 8))\n");
    return r.exitCode == 0 ? std::stol(r.output) : -1;
}

// What every reader says of a JPEG: jpeginfo's check and djpeg without a warning, and PIL
// decoding it whole without leave for a cut file.
void expectDecodesEverywhere(const fs::path& file)
{
    const auto info = run("jpeginfo -c " + quote(file));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find(" OK"), std::string::npos) << info.output;
    EXPECT_EQ(run("djpeg -outfile /dev/null " + quote(file)).output, "");
    const auto pil = python("from PIL import Image\nim = Image.open('" + file.string() + "')\nim.load()\n");
    EXPECT_EQ(pil.exitCode, 0) << pil.output;
}

// Photos of w x h noise from several writers: PIL with 4:2:0, 4:4:4 and optimised tables,
// progressive, a grey one, and cjpeg with restart markers every MCU row or every few MCUs, and 2x1
// sampling. Their names, the sequential ones first.
std::vector<std::string> writePhotos(const TempDir& dir, int w, int h, int seed)
{
    const std::string d = dir.path().string() + "/";
    const auto made = python("from PIL import Image\nimport random\nrandom.seed(" + std::to_string(seed) + ")\n"
                             "w, h = " + std::to_string(w) + ", " + std::to_string(h) + "\n"
                             "im = Image.new('RGB', (w, h))\n"
                             "im.putdata([((x * 3) % 256, (x // w) % 256, random.randrange(256))\n"
                             "            for x in range(w * h)])\n"
                             "im.save('" + d + "pil.jpg', quality=90)\n"
                             "im.save('" + d + "pil444.jpg', quality=95, subsampling=0)\n"
                             "im.save('" + d + "pilopt.jpg', quality=75, optimize=True)\n"
                             "im.save('" + d + "pilprog.jpg', quality=80, progressive=True)\n"
                             "im.convert('L').save('" + d + "grey.jpg', quality=85)\n"
                             "im.save('" + d + "src.ppm')\n");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    const std::string src = quote(dir / "src.ppm");
    EXPECT_EQ(run("cjpeg -restart 1 -outfile " + quote(dir / "rst.jpg") + " " + src).exitCode, 0);
    EXPECT_EQ(run("cjpeg -restart 5B -outfile " + quote(dir / "rst5.jpg") + " " + src).exitCode, 0);
    EXPECT_EQ(run("cjpeg -sample 2x1 -outfile " + quote(dir / "s21.jpg") + " " + src).exitCode, 0);
    return {"pil.jpg", "pil444.jpg", "pilopt.jpg", "grey.jpg", "rst.jpg", "rst5.jpg", "s21.jpg", "pilprog.jpg"};
}

// Bytes of another file: a fixed pseudo-random run, as compressed data looks.
ByteBuffer foreignBytes(uint64_t size, uint32_t seed)
{
    ByteBuffer foreign(size);
    uint32_t x = seed;
    for (uint8_t& byte : foreign) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(x >> 16);
    }
    return foreign;
}

} // namespace

TEST(PhotoJpeg, IntactFileIsCopiedUnchanged)
{
    REQUIRE_TOOL("cjpeg");
    TempDir dir;
    const ByteBuffer jpeg = encodeJpeg(dir, 32, 24);
    const auto path = dir.write("a.jpeg", jpeg);
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(r.actions.empty());
    EXPECT_DOUBLE_EQ(r.confidence, 0.95);
    EXPECT_EQ(r.format, "jpg");
    EXPECT_EQ(fs::path(r.output.path).filename(), "a_repaired.jpg");
    EXPECT_EQ(readAll(r.output.path), jpeg);
    EXPECT_TRUE(r.artifacts.empty());
}

TEST(PhotoJpeg, GarbagePrefixIsTrimmed)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const ByteBuffer jpeg = encodeJpeg(dir, 32, 24);
    const auto path = dir.write("a.jpg", concat({ByteBuffer(100, 0x41), jpeg}));
    const RepairResult analysis = analyzeWith(requestFor(path));
    ASSERT_FALSE(analysis.findings.empty());
    EXPECT_EQ(analysis.findings[0].message, "garbage bytes before JPEG SOI marker");
    EXPECT_EQ(analysis.findings[0].length, 100u);
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok);
    EXPECT_EQ(actionIds(r), std::vector<std::string>{"trim-prefix"});
    EXPECT_DOUBLE_EQ(r.confidence, 0.82);
    EXPECT_EQ(readAll(r.output.path), jpeg);
    int code = -1;
    EXPECT_EQ(djpegSize(r.output.path, &code), "32 24");
    EXPECT_EQ(code, 0);
}

// A camera JPEG cut short keeps its main image: the EXIF thumbnail's own SOS and EOI inside
// APP1 must not be taken for the end of the file.
TEST(PhotoJpeg, TruncatedExifJpegKeepsItsMainImage)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const ByteBuffer main = encodeJpeg(dir, 96, 64);
    const ByteBuffer thumb = encodeJpeg(dir, 8, 8);
    const ByteBuffer exif = withExifThumbnail(main, thumb);
    const ByteBuffer cut(exif.begin(), exif.begin() + static_cast<std::ptrdiff_t>(exif.size() * 6 / 10));
    const auto path = dir.write("camera.jpg", cut);

    const RepairResult analysis = analyzeWith(requestFor(path));
    bool eoiMissing = false, trailing = false;
    for (const Finding& f : analysis.findings) {
        eoiMissing = eoiMissing || f.message == "JPEG EOI marker is missing";
        trailing = trailing || f.message == "trailing bytes after JPEG EOI marker";
    }
    EXPECT_TRUE(eoiMissing);
    EXPECT_FALSE(trailing);

    RepairRequest request = requestFor(path);
    request.writePreview = true;
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_FALSE(hasAction(r, "trim-trailing"));
    EXPECT_TRUE(hasAction(r, "append-eoi"));
    EXPECT_TRUE(hasAction(r, "complete-scan"));
    const ByteBuffer out = readAll(r.output.path);
    ASSERT_FALSE(r.findings.empty());
    const uint64_t kept = r.findings.back().offset; // where the scan's own data stops
    EXPECT_GT(kept, cut.size() * 9 / 10);
    ASSERT_GT(out.size(), kept);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), cut.begin()));
    EXPECT_EQ(djpegSize(r.output.path), "96 64"); // the main image, not the 8x8 thumbnail
    // The thumbnail still comes out as the preview, byte for byte.
    ASSERT_EQ(r.artifacts.size(), 1u);
    EXPECT_EQ(r.artifacts[0].kind, "embedded-preview");
    EXPECT_EQ(readAll(r.artifacts[0].path), thumb);
    EXPECT_TRUE(hasAction(r, "extract-preview"));
}

// An arithmetic-coded photo is not finished block by block: its cut stream ends at its last
// restart marker.
TEST(PhotoJpeg, LostEndIsCutAtTheLastRestartMarker)
{
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    const ByteBuffer jpeg = encodeJpeg(dir, 64, 64, "-arithmetic -restart 1");
    const ByteBuffer cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 7 / 10));
    const auto path = dir.write("r.jpg", cut);
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok);
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"truncate-to-restart", "append-eoi"}));
    const ByteBuffer out = readAll(r.output.path);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[out.size() - 4], 0xFF);
    EXPECT_GE(out[out.size() - 3], 0xD0);
    EXPECT_LE(out[out.size() - 3], 0xD7);
    EXPECT_EQ(djpegSize(r.output.path), "64 64");
}

TEST(PhotoJpeg, MissingHeaderWithoutSampleAsksForOne)
{
    TempDir dir;
    const auto path = dir.write("h.jpg", ByteBuffer(64, 0x12));
    const RepairResult r = repairWith(requestFor(path));
    EXPECT_EQ(r.status.code, 20);
    EXPECT_NE(r.status.message.find("compatible normal sample is required"), std::string::npos);
    EXPECT_TRUE(r.sampleRequired);

    RepairRequest unreadable = requestFor(path);
    unreadable.sample = makeSourceInfo((dir / "absent.jpg").string());
    const RepairResult u = analyzeWith(unreadable);
    EXPECT_EQ(u.status.code, 20);
    EXPECT_EQ(u.status.message, "failed to open input file");
}

// A graft restores decoding metadata; the sample's EXIF (its date, position, serial and
// thumbnail) is not carried into the user's file, and no preview comes from it.
TEST(PhotoJpeg, GraftedSampleHeaderLeavesTheSamplesExifBehind)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const ByteBuffer original = encodeJpeg(dir, 48, 32);
    const ByteBuffer sample = withExifThumbnail(original, encodeJpeg(dir, 8, 8));
    const uint64_t sos = findMarker(original, 0xDA);
    const uint64_t scanData = sos + 2 + readBe16(original, sos + 2);
    const ByteBuffer headless(original.begin() + static_cast<std::ptrdiff_t>(scanData), original.end());
    const auto path = dir.write("lost.jpg", headless);
    RepairRequest request = requestFor(path);
    request.sample = makeSourceInfo(dir.write("sample.jpg", sample).string());
    request.writePreview = true;

    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "borrow-sample-header"));
    EXPECT_FALSE(hasAction(r, "extract-preview"));
    EXPECT_TRUE(r.artifacts.empty());
    EXPECT_TRUE(r.usedReference);
    ASSERT_EQ(r.notes.size(), 1u);
    const ByteBuffer out = readAll(r.output.path);
    EXPECT_EQ(findBytes(out, "Exif"), npos);
    EXPECT_EQ(findMarker(out, 0xE1), npos);
    EXPECT_EQ(out, original); // the same encoder's header without the APP1 is the original header
    EXPECT_EQ(djpegSize(r.output.path), "48 32");
}

TEST(PhotoJpeg, MissingHuffmanTablesAreBorrowedFromTheSample)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const ByteBuffer jpeg = encodeJpeg(dir, 32, 32);
    ByteBuffer damaged = jpeg;
    int removed = 0;
    for (uint64_t p; (p = findMarker(damaged, 0xC4)) != npos; ++removed)
        damaged = withoutSegment(damaged, p);
    ASSERT_GT(removed, 0);
    const auto path = dir.write("t.jpg", damaged);

    const RepairResult alone = repairWith(requestFor(path));
    EXPECT_TRUE(alone.sampleRequired);

    RepairRequest request = requestFor(path);
    request.sample = makeSourceInfo(dir.write("s.jpg", jpeg).string());
    request.overwrite = true;
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok);
    uint64_t amount = 0;
    ASSERT_TRUE(hasAction(r, "borrow-sample-tables", &amount));
    EXPECT_EQ(amount, static_cast<uint64_t>(removed));
    int code = -1;
    EXPECT_EQ(djpegSize(r.output.path, &code), "32 32");
    EXPECT_EQ(code, 0);

    // A sample larger than memory: the tables are taken from its head.
    const auto huge = dir.write("huge.jpg", jpeg);
    std::error_code ec;
    std::filesystem::resize_file(huge, 64ull << 30, ec);
    if (ec)
        GTEST_SKIP() << "no sparse files here: " << ec.message();
    request.sample = makeSourceInfo(huge.string());
    const RepairResult fromHuge = repairWith(request);
    ASSERT_TRUE(fromHuge.status.ok) << fromHuge.status.message;
    EXPECT_TRUE(hasAction(fromHuge, "borrow-sample-tables"));
    EXPECT_EQ(djpegSize(fromHuge.output.path), "32 32");
}

// One table of several taken out: the scan refers to a table nothing defines, which djpeg cannot
// decode. The analysis names it and asks for a sample, whose table the repair then borrows; the
// file's own other tables stay.
TEST(PhotoJpeg, ScanUsingAnUndefinedTableNeedsASample)
{
    REQUIRE_TOOL("djpeg");
    struct Case {
        uint8_t marker;
        const char* finding;
    };
    for (const Case c : {Case{0xDB, "JPEG scan uses a quantization table that no DQT segment defines"},
                         Case{0xC4, "JPEG scan uses a Huffman table that no DHT segment defines"}}) {
        TempDir dir;
        const ByteBuffer jpeg = encodeJpeg(dir, 32, 32);
        const uint64_t first = findMarker(jpeg, c.marker);
        ASSERT_NE(first, npos);
        const ByteBuffer damaged = withoutSegment(jpeg, first);
        ASSERT_NE(findMarker(damaged, c.marker), npos) << c.finding; // the other tables are still there
        const auto path = dir.write("t.jpg", damaged);
        if (c.marker == 0xDB) {
            int code = -1;
            EXPECT_EQ(djpegSize(path, &code), "") << "djpeg decodes a file without quantization table 0";
        }

        const RepairResult a = analyzeWith(requestFor(path));
        ASSERT_TRUE(a.status.ok);
        EXPECT_TRUE(a.sampleRequired) << c.finding;
        bool named = false;
        for (const Finding& f : a.findings)
            named = named || (f.message == c.finding && f.category == MetadataMissing && f.severity == Warning);
        EXPECT_TRUE(named) << c.finding;

        RepairRequest request = requestFor(path);
        request.sample = makeSourceInfo(dir.write("s.jpg", jpeg).string());
        const RepairResult r = repairWith(request);
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, "borrow-sample-tables")) << c.finding;
        int code = -1;
        EXPECT_EQ(djpegSize(r.output.path, &code), "32 32") << c.finding;
        EXPECT_EQ(code, 0) << c.finding;
    }

    // An intact file names no table as missing.
    TempDir dir;
    const RepairResult intact = analyzeWith(requestFor(dir.write("i.jpg", encodeJpeg(dir, 16, 16, "-progressive"))));
    EXPECT_TRUE(intact.findings.empty());
}

// Without a sample nothing can put lost tables back: the quick repair says so and asks for a
// sample instead of handing back the damaged file as a repaired one.
TEST(PhotoJpeg, LostTablesWithoutSampleFailPlainly)
{
    REQUIRE_TOOL("djpeg");
    struct Case {
        uint8_t marker;
        bool all; // every segment of the kind, or only the first
        const char* message;
    };
    const char* quantization = "JPEG quantization tables are missing; a compatible normal sample is required";
    const char* huffman = "JPEG Huffman tables are missing; a compatible normal sample is required";
    for (const Case c : {Case{0xDB, true, quantization}, Case{0xDB, false, quantization}, Case{0xC4, true, huffman}}) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        ByteBuffer damaged = encodeJpeg(dir, 32, 32);
        int removed = 0;
        for (uint64_t p; (removed == 0 || c.all) && (p = findMarker(damaged, c.marker)) != npos; ++removed)
            damaged = withoutSegment(damaged, p);
        ASSERT_GT(removed, 0);
        const auto path = dir.write("t.jpg", damaged);
        for (const int32_t mode : {Repair, Advanced}) {
            const RepairResult r = repairWith(requestFor(path, mode));
            EXPECT_EQ(r.status.code, 20);
            EXPECT_EQ(r.status.message, c.message);
            EXPECT_TRUE(r.sampleRequired);
            EXPECT_FALSE(r.outputWritten);
            EXPECT_FALSE(fs::exists(dir / "t_repaired.jpg"));
        }
        // An extraction writes no repaired file: it still runs.
        EXPECT_TRUE(repairWith(requestFor(path, Extract)).status.ok);
    }
}

TEST(PhotoJpeg, EmptySampleGivesAPlainNote)
{
    REQUIRE_TOOL("cjpeg");
    TempDir dir;
    const ByteBuffer jpeg = encodeJpeg(dir, 16, 16);
    const auto path = dir.write("t.jpg", withoutSegment(jpeg, findMarker(jpeg, 0xC4)));
    RepairRequest request = requestFor(path);
    request.sample = makeSourceInfo(dir.write("empty.jpg", ByteBuffer{}).string());
    const RepairResult r = repairWith(request);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_EQ(r.notes[0], "sample file is empty");
}

// SOI and EOI alone decode to nothing: the repair says so instead of writing a shell.
TEST(PhotoJpeg, NothingDecodableIsAFailure)
{
    TempDir dir;
    const auto path = dir.write("e.jpg", ByteBuffer{0xFF, 0xD8, 0xFF, 0xD9});
    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_TRUE(a.status.ok);
    EXPECT_DOUBLE_EQ(a.confidence, 0.68);
    ASSERT_EQ(a.findings.size(), 4u);
    EXPECT_EQ(a.findings[3].severity, Error);
    for (const Finding& f : a.findings)
        EXPECT_FALSE(f.repairable);
    const RepairResult r = repairWith(requestFor(path));
    EXPECT_EQ(r.status.code, 20);
    EXPECT_NE(r.status.message.find("compatible normal sample is required"), std::string::npos);
    EXPECT_FALSE(r.outputWritten);
    EXPECT_FALSE(fs::exists(dir / "e_repaired.jpg"));
}

TEST(PhotoJpeg, MarkerWalkEdgeCases)
{
    struct Case {
        ByteBuffer bytes;
        bool invalid;
        bool structure;
        uint64_t bad;
    };
    const std::vector<Case> cases = {
        {{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xD9}, false, false, npos}, // fill bytes
        {{0xFF, 0xD8, 0xFF, 0xDE, 0x00, 0x02, 0xFF, 0xD9}, true, false, 2},                 // unknown marker
        {{0xFF, 0xD8, 0xFF, 0xF0, 0x00, 0x02, 0xFF, 0xD9}, true, false, 2},
        {{0xFF, 0xD8, 0xFF, 0x00, 0xFF, 0xD9}, false, true, 2},                             // FF 00
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 0x00}, false, true, 2},                       // overlong
        {{0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xD0, 0xFF, 0xD9}, false, false, npos},             // no-length
        {{0xFF}, false, false, npos},
        {{}, false, false, npos},
    };
    // Two EOIs after the scan: the later one ends the image.
    const ByteBuffer twoEoi = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0xFF, 0xD9, 0x22, 0xFF, 0xD9, 0x33};
    EXPECT_EQ(findJpegEoi(twoEoi), 10u);
    EXPECT_EQ(findLastMarker(ByteBuffer{0xFF}, 0xD9), npos);
    for (const Case& c : cases) {
        const JpegMarkerScan s = scanJpegMarkers(c.bytes);
        EXPECT_EQ(s.invalidMarker, c.invalid);
        EXPECT_EQ(s.structureError, c.structure);
        EXPECT_EQ(s.badMarkerOffset, c.bad);
    }
}

TEST(PhotoJpeg, ExtractModeWritesOnlyThePreview)
{
    REQUIRE_TOOL("cjpeg");
    TempDir dir;
    const ByteBuffer thumb = encodeJpeg(dir, 8, 8);
    const auto path = dir.write("x.jpg", withExifThumbnail(encodeJpeg(dir, 32, 32), thumb));
    RepairRequest request = requestFor(path, Extract);
    request.writePreview = true;
    request.outputPath = (dir / "elsewhere" / "chosen.jpg").string();
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok);
    EXPECT_FALSE(r.outputWritten);
    ASSERT_EQ(r.artifacts.size(), 1u);
    EXPECT_EQ(fs::path(r.artifacts[0].path).filename(), "x_preview.jpg");
    EXPECT_EQ(readAll(r.artifacts[0].path), thumb);
    EXPECT_FALSE(fs::exists(dir / "x_repaired.jpg"));
}

// A segment whose length is a few bytes short does not hide the tables and scan after it: the
// walk picks up at the next marker, reports that segment, and the file that djpeg decodes is
// repaired, not refused.
TEST(PhotoJpeg, MisstatedSegmentLengthIsSteppedOver)
{
    REQUIRE_TOOL("cjpeg");
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    const ByteBuffer intact = encodeJpeg(dir, 40, 24);
    ASSERT_EQ(readBe16(intact, 2), 0xFFE0u);
    // Decoded pixels as djpeg writes them (its warnings go elsewhere).
    const auto pixelsOf = [&](const fs::path& jpeg) {
        const fs::path ppm = dir / (jpeg.stem().string() + ".ppm");
        test_support::run("djpeg -pnm -outfile " + test_support::quote(ppm) + " " + test_support::quote(jpeg));
        return fs::exists(ppm) ? readAll(ppm) : ByteBuffer{};
    };
    const ByteBuffer pixels = pixelsOf(dir.write("ok.jpg", intact));
    ASSERT_FALSE(pixels.empty());

    ByteBuffer shortApp0 = intact;
    putBe16(shortApp0, 4, static_cast<uint16_t>(readBe16(intact, 4) - 2));
    // A comment after APP0 whose length stops inside its text.
    const uint64_t afterApp0 = 4 + readBe16(intact, 4);
    const std::string text = "scanned by hand";
    ByteBuffer comment = {0xFF, 0xFE};
    appendBe16(comment, static_cast<uint16_t>(2 + text.size() - 3));
    appendString(comment, text);
    ByteBuffer shortComment = sliceBytes(intact, 0, afterApp0);
    appendBytes(shortComment, comment);
    appendRange(shortComment, intact, afterApp0, intact.size() - afterApp0);

    const struct {
        const char* name;
        ByteBuffer bytes;
        uint64_t segment;
    } cases[] = {{"app0.jpg", shortApp0, 2}, {"com.jpg", shortComment, afterApp0}};
    for (const auto& c : cases) {
        const auto path = dir.write(c.name, c.bytes);
        const JpegMarkerScan s = scanJpegMarkers(c.bytes);
        EXPECT_TRUE(s.structureError) << c.name;
        EXPECT_EQ(s.badMarkerOffset, c.segment) << c.name;
        EXPECT_TRUE(s.hasQuantTables && s.hasHuffmanTables && s.hasFrameHeader) << c.name;
        EXPECT_NE(s.sosOffset, npos) << c.name;

        const RepairResult a = analyzeWith(requestFor(path));
        ASSERT_EQ(a.findings.size(), 1u) << c.name;
        EXPECT_EQ(a.findings[0].category, StructureInvalid);
        EXPECT_EQ(a.findings[0].offset, c.segment);
        EXPECT_TRUE(a.findings[0].repairable) << c.name;
        EXPECT_FALSE(a.sampleRequired) << c.name;

        // The length is set to reach the next marker: every reader takes the file without a word.
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << c.name << ": " << r.status.message;
        ASSERT_TRUE(r.outputWritten);
        EXPECT_EQ(actionIds(r), std::vector<std::string>{"fix-segment-length"}) << c.name;
        const ByteBuffer out = readAll(r.output.path);
        EXPECT_EQ(out.size(), c.bytes.size()) << c.name;
        EXPECT_NE(out, c.bytes) << c.name;
        EXPECT_TRUE(pixelsOf(r.output.path) == pixels) << c.name;
        EXPECT_EQ(run("djpeg -outfile /dev/null " + quote(r.output.path)).output, "") << c.name;
        EXPECT_EQ(run("jpeginfo -c " + quote(r.output.path)).exitCode, 0) << c.name;
    }

    // Stray bytes after a quantisation table of the right length: the table is read by its
    // content, so stretching its length over them would make the file unreadable. Whatever the
    // repair does, it hands back no file that decodes worse than the damaged one.
    uint64_t dqt = 2;
    while (dqt + 4 <= intact.size() && readBe16(intact, dqt) != 0xFFDB)
        dqt += 2 + readBe16(intact, dqt + 2);
    ASSERT_LT(dqt + 4, intact.size());
    const uint64_t afterDqt = dqt + 2 + readBe16(intact, dqt + 2);
    ByteBuffer stray = sliceBytes(intact, 0, afterDqt);
    appendBytes(stray, {0x12, 0x34, 0x56});
    appendRange(stray, intact, afterDqt, intact.size() - afterDqt);
    const auto strayPath = dir.write("stray.jpg", stray);
    ASSERT_TRUE(pixelsOf(strayPath) == pixels); // djpeg reads the damaged file, warning of the bytes
    const RepairResult r = repairWith(requestFor(strayPath));
    if (r.status.ok && r.outputWritten) {
        const std::vector<std::string> ids = actionIds(r);
        EXPECT_TRUE(pixelsOf(r.output.path) == pixels) << r.status.message;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "fix-segment-length"), 0);
    }
}

// 4 KiB zeroed in the middle of a photo's scan: djpeg decodes it with "Corrupt JPEG data", so the
// analysis must not call it undamaged. Healthy photos from the same writers name nothing.
TEST(PhotoJpeg, ZeroedStretchInTheScanIsNamed)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("cjpeg");
    TempDir dir;
    for (const std::string& name : writePhotos(dir, 600, 400, 2)) {
        SCOPED_TRACE(name);
        const fs::path healthy = dir / name;
        ASSERT_EQ(run("djpeg -outfile /dev/null " + quote(healthy)).output, "");
        EXPECT_TRUE(analyzeWith(requestFor(healthy)).findings.empty());
        if (name == "pilprog.jpg")
            continue; // progressive scans are not followed

        ByteBuffer damaged = readAll(healthy);
        const uint64_t middle = damaged.size() / 2;
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(middle),
                  damaged.begin() + static_cast<std::ptrdiff_t>(middle + 4096), 0);
        const auto path = dir.write("zeroed_" + name, damaged);
        const auto judge = run("djpeg -outfile /dev/null " + quote(path));
        ASSERT_NE(judge.output.find("Corrupt JPEG data"), std::string::npos) << judge.output;

        const RepairResult a = analyzeWith(requestFor(path));
        ASSERT_TRUE(a.status.ok);
        const Finding* named = nullptr;
        for (const Finding& f : a.findings)
            if (f.category == StructureInvalid && f.severity >= Warning)
                named = &f;
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(std::string(named->message).rfind("JPEG scan data", 0), 0u) << named->message;
        // It names the zeroed stretch itself, not the place the decoding stumbles over later.
        EXPECT_LE(named->offset, middle);
        EXPECT_GE(named->offset + 8, middle); // a zero byte of the data itself may adjoin it
        EXPECT_GE(named->length, 4096u);
        EXPECT_LE(named->offset + named->length, middle + 4096 + 8);
        EXPECT_LT(a.confidence, 1.0);
    }
}

// The first sector of a camera JPEG zeroed: the first SOI left is the EXIF thumbnail's, which is
// never handed back as the photo. The main image keeps its own header when that is still there;
// when it is gone too, the repair says so and names the sample that would bring it back.
TEST(PhotoJpeg, ZeroedStartNeverGivesBackTheThumbnail)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    const ByteBuffer main = encodeJpeg(dir, 160, 120);
    const ByteBuffer thumb = encodeJpeg(dir, 40, 30);
    const ByteBuffer camera = withPaddedExifThumbnail(main, thumb, 1024);
    const uint64_t thumbAt = findBytes(camera, ByteView(thumb));
    ASSERT_GT(thumbAt, 512u);
    ByteBuffer zeroed = camera;
    std::fill(zeroed.begin(), zeroed.begin() + 512, 0);
    const auto path = dir.write("camera.jpg", zeroed);

    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_TRUE(a.status.ok);
    ASSERT_FALSE(a.findings.empty());
    EXPECT_EQ(a.findings[0].category, HeaderDamaged);
    EXPECT_NE(a.findings[0].message.find("embedded thumbnail"), std::string::npos) << a.findings[0].message;

    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "trim-damaged-start"));
    EXPECT_EQ(djpegSize(r.output.path), "160 120");
    EXPECT_EQ(pilSize(r.output.path), "160 120");
    EXPECT_EQ(run("jpeginfo -c " + quote(r.output.path)).exitCode, 0);
    EXPECT_EQ(readAll(r.output.path), main); // the encoder's own file: SOI, then its header and scan

    // The main image's header zeroed as well: nothing but the thumbnail would come back.
    ByteBuffer headless = zeroed;
    const uint64_t mainAt = thumbAt + thumb.size();
    const uint64_t sos = findMarker(headless, 0xDA, mainAt);
    ASSERT_NE(sos, npos);
    const uint64_t scanData = sos + 2 + readBe16(headless, sos + 2);
    std::fill(headless.begin() + static_cast<std::ptrdiff_t>(mainAt),
              headless.begin() + static_cast<std::ptrdiff_t>(scanData), 0);
    const auto lost = dir.write("lost.jpg", headless);
    for (const int32_t mode : {Repair, Advanced}) {
        const RepairResult refused = repairWith(requestFor(lost, mode));
        EXPECT_EQ(refused.status.code, 20);
        EXPECT_NE(refused.status.message.find("compatible normal sample is required"), std::string::npos)
            << refused.status.message;
        EXPECT_TRUE(refused.sampleRequired);
        EXPECT_FALSE(refused.outputWritten);
        EXPECT_FALSE(fs::exists(dir / "lost_repaired.jpg"));
    }
    const RepairResult lostAnalysis = analyzeWith(requestFor(lost));
    EXPECT_TRUE(lostAnalysis.sampleRequired);

    // A photo followed by a second picture of its own (as multi-picture files store it) is still
    // the main image when bytes come before it.
    const auto twoPictures = dir.write("mpo.jpg", concat({ByteBuffer(100, 0x41), main, thumb}));
    const RepairResult first = repairWith(requestFor(twoPictures));
    ASSERT_TRUE(first.status.ok) << first.status.message;
    EXPECT_FALSE(hasAction(first, "trim-damaged-start"));
    EXPECT_EQ(djpegSize(first.output.path), "160 120");

    // A sample from the same camera gives the header back: the picture is the main one's size.
    RepairRequest withSample = requestFor(lost, Advanced);
    withSample.sample = makeSourceInfo(dir.write("sample.jpg", camera).string());
    const RepairResult grafted = repairWith(withSample);
    ASSERT_TRUE(grafted.status.ok) << grafted.status.message;
    EXPECT_TRUE(hasAction(grafted, "borrow-sample-header"));
    EXPECT_EQ(djpegSize(grafted.output.path), "160 120");
}

// A photo cut short: the scan is finished with flat blocks (restart markers in place) and closed,
// so that jpeginfo, djpeg and PIL all take it without a word, and every pixel that decoded before
// still does.
TEST(PhotoJpeg, CutScanIsCompletedForEveryReader)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("cjpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    for (const std::string& name : writePhotos(dir, 330, 250, 5)) { // partial MCUs at the right and bottom
        if (name == "pilprog.jpg")
            continue; // below
        SCOPED_TRACE(name);
        const fs::path original = dir / name;
        const ByteBuffer whole = readAll(original);
        for (const int percent : {66, 93}) {
            SCOPED_TRACE(percent);
            const ByteBuffer cut = sliceBytes(whole, 0, whole.size() * percent / 100);
            const auto path = dir.write("cut" + std::to_string(percent) + "_" + name, cut);
            const RepairResult r = repairWith(requestFor(path));
            ASSERT_TRUE(r.status.ok) << r.status.message;
            EXPECT_TRUE(hasAction(r, "complete-scan"));
            EXPECT_TRUE(hasAction(r, "append-eoi"));
            bool lowerPartLost = false;
            for (const Finding& f : r.findings)
                lowerPartLost = lowerPartLost || (f.category == Truncated && f.message.find("lower part of the "
                                                                                            "picture is lost") != npos);
            EXPECT_TRUE(lowerPartLost);
            // The output is the cut file's own bytes up to where its data stops, then the completion.
            const ByteBuffer out = readAll(r.output.path);
            const uint64_t kept = r.findings.back().offset;
            ASSERT_LE(kept, cut.size());
            ASSERT_GT(out.size(), kept);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), cut.begin()));
            expectDecodesEverywhere(r.output.path);
            EXPECT_EQ(djpegSize(r.output.path), "330 250");
            EXPECT_GE(matchingPixels(original, r.output.path), matchingPixels(original, path));
        }
    }

    // Bytes before the SOI as well: the prefix goes and the scan is finished all the same.
    {
        const ByteBuffer whole = readAll(dir / "pil.jpg");
        const ByteBuffer half = sliceBytes(whole, 0, whole.size() / 2);
        const auto path = dir.write("prefixed.jpg", concat({ByteBuffer(100, 0x41), half}));
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-prefix", "complete-scan", "append-eoi"}));
        expectDecodesEverywhere(r.output.path);
        const long before = matchingPixels(dir / "pil.jpg", dir.write("half.jpg", half)); // PIL reads no prefix
        EXPECT_GT(before, 0);
        EXPECT_GE(matchingPixels(dir / "pil.jpg", r.output.path), before);
    }
}

// Progressive photos (PIL's and cjpeg's scan scripts, with and without restart markers) cut at
// several points, in first and refining scans: the scan the cut falls in is finished with empty
// blocks (or left out when not a block of it came whole), so that jpeginfo, djpeg and PIL read
// the output without a word, where closing the cut file with an end marker alone makes djpeg and
// jpeginfo warn. What the cut file showed stays.
TEST(PhotoJpeg, CutProgressiveScanIsFinishedForEveryReader)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("cjpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    writePhotos(dir, 330, 250, 5);
    const std::string src = quote(dir / "src.ppm");
    ASSERT_EQ(run("cjpeg -progressive -outfile " + quote(dir / "cprog.jpg") + " " + src).exitCode, 0);
    ASSERT_EQ(run("cjpeg -progressive -restart 2 -outfile " + quote(dir / "cprogrst.jpg") + " " + src).exitCode, 0);
    ASSERT_EQ(run("cjpeg -progressive -grayscale -outfile " + quote(dir / "cproggrey.jpg") + " " + src).exitCode, 0);
    for (const char* name : {"pilprog.jpg", "cprog.jpg", "cprogrst.jpg", "cproggrey.jpg"}) {
        const ByteBuffer whole = readAll(dir / name);
        for (const int percent : {10, 33, 66, 90}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(percent) + " %");
            const ByteBuffer cut = sliceBytes(whole, 0, whole.size() * percent / 100);
            const auto path = dir.write("cut" + std::to_string(percent) + "_" + name, cut);
            const RepairResult r = repairWith(requestFor(path));
            ASSERT_TRUE(r.status.ok) << r.status.message;
            const std::vector<std::string> ids = actionIds(r);
            ASSERT_EQ(ids.size(), 2u);
            EXPECT_TRUE(ids[0] == "complete-scan" || ids[0] == "drop-cut-scan") << ids[0];
            EXPECT_EQ(ids[1], "append-eoi");
            const ByteBuffer out = readAll(r.output.path);
            const uint64_t kept = r.findings.back().offset;
            ASSERT_LE(kept, cut.size());
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), cut.begin()));
            expectDecodesEverywhere(r.output.path);
            EXPECT_EQ(djpegSize(r.output.path), "330 250");
            // (The block the cut fell in may come out a little differently.)
            EXPECT_GE(matchingPixels(dir / name, r.output.path), matchingPixels(dir / name, path) - 330 * 250 / 100);
        }
    }

    // Bytes before the SOI as well: the prefix goes and the scan is finished all the same.
    const ByteBuffer whole = readAll(dir / "pilprog.jpg");
    const auto path = dir.write("prefixed.jpg", concat({ByteBuffer(100, 0x41), sliceBytes(whole, 0, whole.size() / 2)}));
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-prefix", "complete-scan", "append-eoi"}));
    expectDecodesEverywhere(r.output.path);
    EXPECT_EQ(djpegSize(r.output.path), "330 250");
}

// 64 KiB of another file's bytes inside a photo's scan (no restart markers to pick up after
// them): the scan is cut where its data stops decoding and finished like a cut file, instead of
// the damaged file being refused as unchanged.
TEST(PhotoJpeg, ForeignDataInTheScanIsCutAway)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    writePhotos(dir, 330, 250, 5);
    for (const char* name : {"pil.jpg", "pilopt.jpg", "grey.jpg"}) {
        SCOPED_TRACE(name);
        const fs::path original = dir / name;
        const ByteBuffer whole = readAll(original);
        ByteBuffer foreign(64 * 1024);
        uint32_t x = 12345;
        for (uint8_t& byte : foreign) {
            x = x * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(x >> 16);
        }
        const uint64_t at = whole.size() / 2;
        const ByteBuffer damaged =
            concat({sliceBytes(whole, 0, at), foreign, sliceBytes(whole, at, whole.size() - at)});
        const auto path = dir.write(std::string("foreign_") + name, damaged);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, "cut-undecodable-scan"));
        EXPECT_TRUE(hasAction(r, "complete-scan"));
        bool lowerPartLost = false;
        for (const Finding& f : r.findings)
            lowerPartLost = lowerPartLost || f.message.find("lower part of the picture is lost") != std::string::npos;
        EXPECT_TRUE(lowerPartLost);
        expectDecodesEverywhere(r.output.path);
        EXPECT_EQ(djpegSize(r.output.path), "330 250");
        const long before = matchingPixels(original, path);
        EXPECT_GT(before, 0);
        EXPECT_GE(matchingPixels(original, r.output.path), before);
    }
}

// Foreign bytes inside the scan of photos with restart markers (every MCU row, every 5 MCUs):
// libjpeg stops on a marker in them and fails the file. The scan picks up again at the first
// restart marker after them whose data decodes whole to the end, so only the blocks between are
// filled; with a second run of foreign bytes further on, nothing decodes whole to the end, and the
// scan is cut at the first run and finished like a cut file.
TEST(PhotoJpeg, ForeignDataInARestartScanIsSteppedOver)
{
    REQUIRE_TOOL("cjpeg");
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    writePhotos(dir, 330, 250, 5);
    const long pixels = 330 * 250;
    for (const char* name : {"rst.jpg", "rst5.jpg"}) {
        const fs::path original = dir / name;
        const ByteBuffer whole = readAll(original);
        const ByteBuffer foreign = foreignBytes(64 * 1024, 12345);
        for (const uint64_t at : {whole.size() / 3, whole.size() / 2}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(at));
            const ByteBuffer damaged =
                concat({sliceBytes(whole, 0, at), foreign, sliceBytes(whole, at, whole.size() - at)});
            const auto path = dir.write("foreign_" + std::to_string(at) + "_" + name, damaged);
            const RepairResult r = repairWith(requestFor(path));
            ASSERT_TRUE(r.status.ok) << r.status.message;
            EXPECT_EQ(actionIds(r), (std::vector<std::string>{"drop-undecodable-scan-data", "complete-scan"}));
            expectDecodesEverywhere(r.output.path);
            EXPECT_EQ(djpegSize(r.output.path), "330 250");
            // The data before the foreign bytes and the original's from the restart marker after
            // them on; at most a few intervals are flat.
            const ByteBuffer out = readAll(r.output.path);
            EXPECT_LT(out.size(), whole.size() + 64);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(at / 2), whole.begin()));
            EXPECT_TRUE(std::equal(out.end() - static_cast<std::ptrdiff_t>(whole.size() / 4), out.end(),
                                   whole.end() - static_cast<std::ptrdiff_t>(whole.size() / 4)));
            EXPECT_GE(matchingPixels(original, r.output.path), pixels * 9 / 10);
        }

        // A second run further on: cut at the first.
        SCOPED_TRACE(std::string(name) + " twice");
        const uint64_t first = whole.size() / 3, second = whole.size() * 2 / 3;
        const ByteBuffer twice = concat({sliceBytes(whole, 0, first), foreign, sliceBytes(whole, first, second - first),
                                         foreignBytes(4096, 777), sliceBytes(whole, second, whole.size() - second)});
        const auto path = dir.write(std::string("twice_") + name, twice);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_EQ(actionIds(r), (std::vector<std::string>{"cut-undecodable-scan", "complete-scan", "append-eoi"}));
        expectDecodesEverywhere(r.output.path);
        EXPECT_EQ(djpegSize(r.output.path), "330 250");
        EXPECT_GE(matchingPixels(original, r.output.path), pixels / 5);
        EXPECT_GE(matchingPixels(original, r.output.path), matchingPixels(original, path));
    }
}

// A photo recovered with bytes before its SOI and an APP0 length 2 short: the prefix goes and the
// length is set to reach the next marker, so that djpeg reads the file without a warning and PIL,
// whose marker walk stops at the stray bytes, reads it at all.
TEST(PhotoJpeg, MisstatedSegmentLengthAfterAPrefixIsSteppedOver)
{
    REQUIRE_TOOL("cjpeg");
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    const ByteBuffer intact = encodeJpeg(dir, 40, 24);
    ASSERT_EQ(readBe16(intact, 2), 0xFFE0u);
    ByteBuffer shortApp0 = intact;
    putBe16(shortApp0, 4, static_cast<uint16_t>(readBe16(intact, 4) - 2));
    const ByteBuffer prefix = foreignBytes(100, 99);
    ASSERT_EQ(findMarker(prefix, 0xD8), npos);
    const auto path = dir.write("prefixed.jpg", concat({prefix, shortApp0}));

    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-prefix", "fix-segment-length"}));
    EXPECT_TRUE(readAll(r.output.path) == intact);
    expectDecodesEverywhere(r.output.path);

    // Cut short as well: the scan is finished the same way behind the mended header.
    const auto cutPath =
        dir.write("prefixed_cut.jpg", concat({prefix, sliceBytes(shortApp0, 0, intact.size() * 3 / 4)}));
    const RepairResult cut = repairWith(requestFor(cutPath));
    ASSERT_TRUE(cut.status.ok) << cut.status.message;
    EXPECT_EQ(actionIds(cut),
              (std::vector<std::string>{"trim-prefix", "fix-segment-length", "complete-scan", "append-eoi"}));
    expectDecodesEverywhere(cut.output.path);
    EXPECT_EQ(djpegSize(cut.output.path), "40 24");
}

// A tiny grey JPEG whose frame claims 16384 x 16384 pixels with a byte of scan left: finishing
// the picture with flat blocks would turn some hundred bytes into megabytes, more than the data
// that survived can stand for, so the file is not grown into such a picture.
TEST(PhotoJpeg, TinyScanOfAHugeFrameIsNotFilledOut)
{
    TempDir dir;
    const auto made = python("from PIL import Image\nImage.new('L', (16, 16), 128).save('" +
                             (dir / "grey.jpg").string() + "', quality=85)\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ByteBuffer jpeg = readAll(dir / "grey.jpg");
    const uint64_t sof = findMarker(jpeg, 0xC0);
    const uint64_t sos = findMarker(jpeg, 0xDA);
    ASSERT_NE(sof, npos);
    ASSERT_NE(sos, npos);
    putBe16(jpeg, sof + 5, 16384);
    putBe16(jpeg, sof + 7, 16384);
    const uint64_t scanData = sos + 2 + readBe16(jpeg, sos + 2);
    const ByteBuffer cut = sliceBytes(jpeg, 0, scanData + 1);
    ASSERT_LT(cut.size(), 1024u);
    const auto path = dir.write("huge.jpg", cut);
    const RepairResult r = repairWith(requestFor(path));
    EXPECT_FALSE(hasAction(r, "complete-scan"));
    if (r.outputWritten) {
        EXPECT_LE(fs::file_size(r.output.path), cut.size() + 16);
    }

    // The same as a progressive photo cut in one of its last scans: neither filled out nor read
    // block by block through its earlier scans.
    const auto progressive = python("from PIL import Image\nImage.new('L', (16, 16), 128).save('" +
                                    (dir / "prog.jpg").string() + "', quality=85, progressive=True)\n");
    ASSERT_EQ(progressive.exitCode, 0) << progressive.output;
    ByteBuffer prog = readAll(dir / "prog.jpg");
    const uint64_t sof2 = findMarker(prog, 0xC2);
    ASSERT_NE(sof2, npos);
    putBe16(prog, sof2 + 5, 16384);
    putBe16(prog, sof2 + 7, 16384);
    const ByteBuffer progCut = sliceBytes(prog, 0, prog.size() - 4);
    const auto progPath = dir.write("hugeprog.jpg", progCut);
    const RepairResult p = repairWith(requestFor(progPath));
    EXPECT_FALSE(hasAction(p, "complete-scan"));
    if (p.outputWritten) {
        EXPECT_LE(fs::file_size(p.output.path), progCut.size() + 16);
    }
}

// A photo with a few damaged bytes before its SOI and other data after its end (a motion photo's
// video, carving slack) larger than the picture: still the main image, trimmed and kept.
TEST(PhotoJpeg, DataAppendedAfterALargePhotoLeavesItTheMainImage)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const auto made = python("from PIL import Image\nimport random\nrandom.seed(3)\n"
                             "im = Image.new('RGB', (300, 300))\n"
                             "im.putdata([tuple(random.randrange(256) for _ in range(3)) for _ in range(90000)])\n"
                             "im.save('" + (dir / "photo.jpg").string() + "', quality=95)\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer photo = readAll(dir / "photo.jpg");
    ASSERT_GT(photo.size(), 0xFFFFu);
    ByteBuffer video;
    appendString(video, std::string("\0\0\0\x18" "ftypmp42", 12));
    for (uint64_t i = 0; video.size() < photo.size() + 4096; ++i)
        video.push_back(static_cast<uint8_t>(0x20 + (i * 7) % 90));
    const auto path = dir.write("motion.jpg", concat({ByteBuffer{0x12, 0x34}, photo, video}));
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "trim-prefix"));
    EXPECT_FALSE(hasAction(r, "trim-damaged-start"));
    int code = -1;
    EXPECT_EQ(djpegSize(r.output.path, &code), "300 300");
    EXPECT_EQ(code, 0);
}

// A photo whose first sector is zeroed keeps its own scan header and data: a sample whose frame
// size, sampling, component layout, coding or restart interval differs from what that data was
// coded with is refused, saying which; a sample taken with the same settings gives the photo back.
// A photo whose first 4 KiB came from another photo: the header walk breaks where the two meet.
// The metadata before that seam (EXIF with its date, camera and size, ICC profile) is the other
// photo's when it gives another size than the frame the photo keeps: it is left out and named,
// and every pixel of the photo stays. The photo's own EXIF with a misstated length gives the
// photo's own size: it stays. Where the other photo's metadata is the longer, its length runs past
// the photo's header, which is found inside it.
TEST(PhotoJpeg, MetadataOfAnotherPhotoInTheStartIsLeftOut)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    // A camera-like photo: EXIF (make, model, date, pixel size and a maker note of `note` bytes,
    // so that it runs past 4 KiB), then an ICC profile, then the picture.
    const auto photo = [&](const std::string& name, int w, int h, int seed, int note) {
        const auto made = python(
            "import random, struct\nfrom PIL import Image\n"
            "w, h, seed, note = " + std::to_string(w) + ", " + std::to_string(h) + ", " + std::to_string(seed) + ", " +
            std::to_string(note) + "\n"
            "rng = random.Random(seed)\n"
            "texts = [(0x010F, b'Maker%d\\0' % seed), (0x0110, b'Model%d\\0' % seed), (0x0132, b'20%02d:01:02 03:04:05\\0' % seed)]\n"
            "data = 8 + 2 + 12 * 4 + 4\n"
            "entries, blob = b'', b''\n"
            "for tag, text in texts:\n"
            "    entries += struct.pack('<HHII', tag, 2, len(text), data + len(blob)); blob += text\n"
            "exif = data + len(blob)\n"
            "entries += struct.pack('<HHII', 0x8769, 4, 1, exif)\n"
            "tiff = b'II*\\0' + struct.pack('<IH', 8, 4) + entries + b'\\0\\0\\0\\0' + blob + struct.pack('<H', 3)\n"
            "tiff += struct.pack('<HHII', 0xA002, 4, 1, w) + struct.pack('<HHII', 0xA003, 4, 1, h)\n"
            "tiff += struct.pack('<HHII', 0x927C, 7, note, exif + 2 + 36 + 4) + b'\\0\\0\\0\\0' + rng.randbytes(note)\n"
            "im = Image.new('RGB', (w, h))\n"
            "im.putdata([((x * 3 + seed) % 256, (x // w * 2) % 256, rng.randrange(256)) for x in range(w * h)])\n"
            "im.save('" + (dir / name).string() + "', quality=90, exif=b'Exif\\0\\0' + tiff, icc_profile=b'icc' + rng.randbytes(600))\n");
        EXPECT_EQ(made.exitCode, 0) << made.output;
        return readAll(dir / name);
    };
    const ByteBuffer own = photo("own.jpg", 320, 240, 1, 9000);
    const ByteBuffer other = photo("other.jpg", 400, 300, 2, 6000);
    // Its metadata longer than the photo's: its length runs past the photo's own header.
    const ByteBuffer longer = photo("longer.jpg", 400, 300, 2, 12000);
    ASSERT_GT(own.size(), 4096u);
    // What PIL reads of a photo's metadata: make, model, date and the ICC profile's size.
    const auto metadata = [&](const fs::path& file) {
        const auto r = python("from PIL import Image\nim = Image.open('" + file.string() + "')\n"
                              "e = im.getexif()\nprint(e.get(0x010F), e.get(0x0110), e.get(0x0132), len(im.info.get('icc_profile') or b''))\n");
        return r.output;
    };
    ByteBuffer mixed = own;
    std::copy(other.begin(), other.begin() + 4096, mixed.begin());
    ByteBuffer longerMixed = own;
    std::copy(longer.begin(), longer.begin() + 4096, longerMixed.begin());
    ByteBuffer misstated = own;
    putBe16(misstated, 22, static_cast<uint16_t>(readBe16(own, 22) - 100)); // the EXIF segment's length
    ASSERT_EQ(readBe16(own, 20), 0xFFE1u);
    const struct {
        const char* name;
        ByteBuffer bytes;
        bool othersMetadata;
    } cases[] = {{"other_start.jpg", mixed, true},
                 {"longer_other_start.jpg", longerMixed, true},
                 {"misstated_exif.jpg", misstated, false}};
    const auto original = dir / "own.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write(c.name, c.bytes);
        const RepairResult analysis = analyzeWith(requestFor(path));
        const auto named = std::find_if(analysis.findings.begin(), analysis.findings.end(), [](const Finding& f) {
            return f.message.starts_with("JPEG metadata in the damaged start describes another picture (JFIF, EXIF)");
        });
        EXPECT_EQ(named != analysis.findings.end(), c.othersMetadata);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok && r.outputWritten) << r.status.message;
        EXPECT_EQ(hasAction(r, "drop-foreign-metadata"), c.othersMetadata);
        EXPECT_EQ(matchingPixels(original, r.output.path), 320 * 240);
        expectDecodesEverywhere(r.output.path);
        const std::string kept = metadata(r.output.path);
        EXPECT_EQ(kept.find("Maker2"), std::string::npos) << kept;
        if (c.othersMetadata) {
            // The photo's own ICC profile stood after the seam: it stays.
            EXPECT_EQ(kept, "None None None 603\n");
            const bool noted = std::any_of(r.notes.begin(), r.notes.end(), [](const std::string& n) {
                return n.starts_with("metadata that describes another picture was left out (JFIF, EXIF)") &&
                       n.find("400 x 300 pixels where the picture has 320 x 240") != std::string::npos;
            });
            EXPECT_TRUE(noted);
        } else {
            EXPECT_EQ(kept, metadata(original));
        }
    }
}

TEST(PhotoJpeg, SampleThatDoesNotFitTheScanDataIsRefused)
{
    REQUIRE_TOOL("djpeg");
    REQUIRE_TOOL("jpeginfo");
    TempDir dir;
    TempDir samples;
    TempDir larger;
    ASSERT_EQ(writePhotos(dir, 480, 360, 1).front(), "pil.jpg");
    writePhotos(samples, 480, 360, 2);
    writePhotos(larger, 500, 450, 3);
    const fs::path original = dir / "pil.jpg";
    ByteBuffer zeroed = readAll(original);
    ASSERT_GT(findMarker(zeroed, 0xDA), 512u);
    std::fill(zeroed.begin(), zeroed.begin() + 512, 0);
    const auto path = dir.write("zeroed.jpg", zeroed);

    struct Case {
        fs::path sample;
        const char* says;
    };
    const Case refused[] = {
        {larger / "pil.jpg", "its frame of 500 x 450 pixels holds 928 MCUs where the photo's scan data holds 690"},
        {samples / "pil444.jpg", "its chroma sampling (1x1) differs from the photo's scan data (2x2)"},
        {samples / "s21.jpg", "its chroma sampling (2x1) differs from the photo's scan data (2x2)"},
        {samples / "grey.jpg", "its picture has 1 colour components where the photo's scan data has 3"},
        {samples / "pilprog.jpg", "its coding (progressive or sequential) differs from the photo's"},
        {samples / "rst.jpg", "its restart interval of 30 MCUs differs from the photo's scan data (0)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.sample.string());
        RepairRequest request = requestFor(path, Advanced);
        request.sample = makeSourceInfo(c.sample.string());
        const RepairResult r = repairWith(request);
        EXPECT_FALSE(r.status.ok);
        EXPECT_EQ(r.status.code, 20);
        EXPECT_EQ(r.status.message, std::string("the sample does not fit this photo: ") + c.says +
                                        "; a sample taken with the same camera and settings is needed");
        EXPECT_TRUE(r.sampleRequired);
        EXPECT_FALSE(r.outputWritten);
        EXPECT_FALSE(fs::exists(dir / "zeroed_repaired.jpg"));
    }

    // The same settings: the photo comes back whole, as every reader sees it.
    RepairRequest request = requestFor(path, Advanced);
    request.sample = makeSourceInfo((samples / "pil.jpg").string());
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "borrow-sample-header"));
    expectDecodesEverywhere(r.output.path);
    EXPECT_EQ(pilSize(r.output.path), "480 360");
    EXPECT_EQ(matchingPixels(original, r.output.path), 480 * 360);

    // Cut as well: the data ends early, which a sample of the same settings still fits.
    const auto cut = dir.write("cut.jpg", sliceBytes(zeroed, 0, zeroed.size() * 7 / 10));
    RepairRequest cutRequest = requestFor(cut, Advanced);
    cutRequest.sample = makeSourceInfo((samples / "pil.jpg").string());
    const RepairResult cutResult = repairWith(cutRequest);
    ASSERT_TRUE(cutResult.status.ok) << cutResult.status.message;
    EXPECT_EQ(pilSize(cutResult.output.path), "480 360");
    EXPECT_GT(matchingPixels(original, cutResult.output.path), 480 * 360 / 2);
}
