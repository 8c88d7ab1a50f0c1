// TIFF and camera RAW: container repair, headerless IFD recovery, CR3 boxes and previews,
// judged by tiffinfo, exiftool and djpeg.

#include <fstream>
#include <cstdio>
#include <set>

#include "photo/photo_formats.h"
#include "photo_fixtures.h"

using namespace data_repair;
using namespace photo_fixtures;
using test_support::TempDir;
using test_support::quote;
using test_support::readAll;
using test_support::requestFor;
using test_support::run;

namespace {

void expectTiffinfoOk(const std::string& path)
{
    const auto r = run("tiffinfo -D " + quote(fs::path(path)) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
}

ByteBuffer box(const std::string& type, const ByteBuffer& payload)
{
    ByteBuffer b;
    appendBe32(b, static_cast<uint32_t>(8 + payload.size()));
    appendString(b, type);
    appendBytes(b, payload);
    return b;
}

} // namespace

// A TIFF cut inside its strips keeps every byte it has and is completed with zeros to the end
// of its last strip; tiffinfo then reads every strip. A directory naming a strip far beyond what
// any file here holds is reported but not filled.
TEST(PhotoTiff, CutStripsAreFilledToTheirDeclaredEnd)
{
    TempDir dir;
    for (const bool le : {true, false}) {
        const TiffLayout t = makeTiff(le, true);
        const uint64_t end = t.firstStrip + 4 * t.stripSize;
        ASSERT_EQ(t.bytes.size(), end);
        const ByteBuffer cut = sliceBytes(t.bytes, 0, end - t.stripSize - 10);
        const auto path = dir.write(le ? "le.tif" : "be.tif", concat({ByteBuffer(137, 0x42), cut}));
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        bool reported = false;
        for (const Finding& f : r.findings)
            reported = reported || (f.category == Truncated && !f.repairable && f.length == t.stripSize + 10 &&
                                    f.message == "TIFF image data is cut short; the lower part of the picture is lost");
        EXPECT_TRUE(reported);
        EXPECT_TRUE(hasAction(r, "fill-tiff-data"));
        ByteBuffer expected = cut;
        expected.resize(end, 0);
        EXPECT_EQ(readAll(r.output.path), expected);
        if (test_support::toolAvailable("tiffinfo")) {
            const auto info = test_support::run("tiffinfo -D " + test_support::quote(fs::path(r.output.path)));
            EXPECT_EQ(info.exitCode, 0) << info.output;
        }
    }

    // The last strip's byte count claims 3 GB.
    TiffLayout hostile = makeTiff(true, true);
    const uint64_t counts = findBytes(hostile.bytes, ByteBuffer{64, 0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0});
    ASSERT_NE(counts, npos);
    putLe32(hostile.bytes, counts + 12, 0xC0000000u);
    const RepairResult h = repairWith(requestFor(dir.write("hostile.tif", hostile.bytes)));
    EXPECT_FALSE(hasAction(h, "fill-tiff-data"));
    // Nothing is filled, and a damaged file written back unchanged is no repair.
    EXPECT_FALSE(h.status.ok);
    EXPECT_FALSE(h.outputWritten);
}

TEST(PhotoTiff, IntactTiffIsWrittenUnchanged)
{
    REQUIRE_TOOL("tiffinfo");
    TempDir dir;
    for (const bool le : {true, false}) {
        const TiffLayout t = makeTiff(le);
        const auto path = dir.write(le ? "le.tif" : "be.tif", t.bytes);
        expectTiffinfoOk(path.string());
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(r.actions.empty());
        EXPECT_DOUBLE_EQ(r.confidence, 0.72);
        EXPECT_EQ(r.output.kind, "repaired-raw-photo");
        EXPECT_EQ(readAll(r.output.path), t.bytes);
    }
}

// BigTIFF files (64-bit offsets) written by tiffcp: sound ones, strips or tiles, one page or two, in
// either byte order, come back byte for byte; one whose strip lies past its end is refused plainly.
TEST(PhotoTiff, SoundBigTiffIsKeptUnchanged)
{
    REQUIRE_TOOL("tiffinfo");
    REQUIRE_TOOL("tiffcp");
    TempDir dir;
    const TiffLayout classic = makeTiff(true);
    const auto source = dir.write("classic.tif", classic.bytes);
    const auto twoPages = dir.path() / "two.tif";
    ASSERT_EQ(run("tiffcp " + quote(source) + " " + quote(source) + " " + quote(twoPages) + " 2>&1").exitCode, 0);
    struct Case {
        std::string name;
        std::string options;
        fs::path from;
    };
    const std::vector<Case> cases = {{"strips-le", "-8 -L", source},      {"strips-be", "-8 -B", source},
                                     {"lzw", "-8 -c lzw", source},        {"tiles", "-8 -t -w 16 -l 16", source},
                                     {"two-pages", "-8", twoPages}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path big = dir.path() / (c.name + ".tif");
        ASSERT_EQ(run("tiffcp " + c.options + " " + quote(c.from) + " " + quote(big) + " 2>&1").exitCode, 0);
        const ByteBuffer bytes = readAll(big);
        ASSERT_TRUE(bytes.size() > 4 && (bytes[2] == 43 || bytes[3] == 43)); // a BigTIFF header
        expectTiffinfoOk(big.string());
        const RepairResult analysis = analyzeWith(requestFor(big, Analyze));
        ASSERT_TRUE(analysis.status.ok) << analysis.status.message;
        for (const Finding& f : analysis.findings)
            EXPECT_EQ(f.severity, Info) << f.message;
        const RepairResult r = repairWith(requestFor(big));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(r.actions.empty());
        EXPECT_EQ(readAll(r.output.path), bytes);
        expectTiffinfoOk(r.output.path);
    }
    // Cut at half: its image data (or its directory) lies past the end; the repair refuses plainly.
    const ByteBuffer whole = readAll(dir.path() / "strips-le.tif");
    const ByteBuffer broken(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const auto damaged = dir.write("broken.tif", broken);
    const RepairResult refused = repairWith(requestFor(damaged));
    EXPECT_FALSE(refused.status.ok);
    EXPECT_FALSE(refused.outputWritten);
}

// A TIFF, or a DNG whose structure is sound, without an embedded preview is not damaged: the
// missing preview is a note, so nothing asks for the user's attention. Where the preview was the
// last hope (no container found) it stays a warning.
TEST(PhotoTiff, MissingPreviewIsANoteForASoundFile)
{
    TempDir dir;
    for (const char* name : {"sound.tif", "sound.dng"}) {
        SCOPED_TRACE(name);
        const RepairResult a = analyzeWith(requestFor(dir.write(name, makeTiff(true).bytes)));
        ASSERT_TRUE(a.status.ok);
        ASSERT_EQ(a.findings.size(), 1u);
        EXPECT_EQ(a.findings[0].category, PreviewMissing);
        EXPECT_EQ(a.findings[0].severity, Info);
    }
    const RepairResult lost = analyzeWith(requestFor(dir.write("lost.nef", ByteBuffer(4000, 0x21))));
    ASSERT_FALSE(lost.findings.empty());
    EXPECT_EQ(lost.findings[0].category, PreviewMissing);
    EXPECT_EQ(lost.findings[0].severity, Warning);
}

TEST(PhotoTiff, GarbageBeforeANefIsTrimmedAndThePreviewSaved)
{
    REQUIRE_TOOL("djpeg");
    TempDir dir;
    const ByteBuffer preview = encodeJpeg(dir, 24, 16);
    const TiffLayout t = makeTiff(true, false, preview);
    const auto path = dir.write("cam.nef", concat({ByteBuffer(300, 0x77), t.bytes}));
    RepairRequest request = requestFor(path);
    request.writePreview = false; // the preview is saved all the same
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-prefix", "extract-raw-preview"}));
    EXPECT_EQ(r.actions[0].amount, 300u);
    EXPECT_EQ(r.actions[0].description, "removed bytes before TIFF/RAW header");
    EXPECT_DOUBLE_EQ(r.confidence, 0.84);
    EXPECT_EQ(fs::path(r.output.path).filename(), "cam_repaired.nef");
    EXPECT_EQ(readAll(r.output.path), t.bytes);
    ASSERT_EQ(r.artifacts.size(), 1u);
    EXPECT_EQ(r.artifacts[0].kind, "raw-embedded-preview");
    EXPECT_EQ(fs::path(r.artifacts[0].path).filename(), "cam_preview.jpg");
    EXPECT_EQ(readAll(r.artifacts[0].path), preview);
    EXPECT_EQ(djpegSize(r.artifacts[0].path), "24 16");
    if (test_support::toolAvailable("exiftool")) {
        const auto e = run("exiftool -validate -warning " + quote(fs::path(r.output.path)));
        EXPECT_EQ(e.exitCode, 0) << e.output;
    }
}

TEST(PhotoTiff, InvalidFirstIfdOffsetIsPointedAtTheDirectory)
{
    REQUIRE_TOOL("tiffinfo");
    TempDir dir;
    TiffLayout t = makeTiff(false, true);
    putBe32(t.bytes, 4, 0);
    const auto path = dir.write("d.dng", t.bytes);
    const RepairResult a = analyzeWith(requestFor(path));
    bool indexDamaged = false;
    for (const Finding& f : a.findings)
        indexDamaged = indexDamaged || (f.category == IndexDamaged && f.offset == 4);
    EXPECT_TRUE(indexDamaged);
    const RepairResult r = repairWith(requestFor(path));
    uint64_t amount = 0;
    ASSERT_TRUE(hasAction(r, "repair-ifd-offset", &amount));
    EXPECT_EQ(amount, 4u);
    const ByteBuffer out = readAll(r.output.path);
    EXPECT_EQ(readBe32(out, 4), 8u);
    const fs::path asTif = dir / "d_check.tif";
    fs::copy_file(r.output.path, asTif);
    expectTiffinfoOk(asTif.string());
}

// TIFFs from PIL and ImageMagick, uncompressed and LZW, whose header points past the end for
// its first directory: the repair points it at the real directory (wherever the writer put it),
// so tiffinfo and PIL read the picture; with the directory gone too it fails plainly.
TEST(PhotoTiff, FirstIfdOffsetPastTheEndFindsTheRealDirectory)
{
    REQUIRE_TOOL("tiffinfo");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string d = dir.path().string() + "/";
    const auto made = python("from PIL import Image\nimport random\nrandom.seed(4)\n"
                             "im = Image.new('RGB', (90, 70))\n"
                             "im.putdata([(random.randrange(256), x % 256, 9) for x in range(90 * 70)])\n"
                             "im.save('" + d + "pil_raw.tif')\n"
                             "im.save('" + d + "pil_lzw.tif', compression='tiff_lzw')\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const char* compress : {"None", "LZW"}) {
        const auto magick = run("convert -seed 3 -size 90x70 plasma:fractal -compress " + std::string(compress) + " " +
                                quote(dir / ("magick_" + std::string(compress) + ".tif")));
        ASSERT_EQ(magick.exitCode, 0) << magick.output;
    }
    for (const char* name : {"pil_raw.tif", "pil_lzw.tif", "magick_None.tif", "magick_LZW.tif"}) {
        SCOPED_TRACE(name);
        const ByteBuffer tiff = readAll(dir / name);
        const bool le = tiff.at(0) == 'I';
        const uint32_t real = le ? readLe32(tiff, 4) : readBe32(tiff, 4);
        ByteBuffer damaged = tiff;
        const uint32_t past = static_cast<uint32_t>(tiff.size() + 5000);
        if (le)
            putLe32(damaged, 4, past);
        else
            putBe32(damaged, 4, past);
        const auto path = dir.write(std::string("bad_") + name, damaged);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, "repair-ifd-offset"));
        const ByteBuffer out = readAll(r.output.path);
        EXPECT_EQ(le ? readLe32(out, 4) : readBe32(out, 4), real);
        expectTiffinfoOk(r.output.path);
        const auto pil = python("from PIL import Image\nim = Image.open('" + r.output.path + "')\nim.load()\n"
                                "assert im.size == (90, 70), im.size\n");
        EXPECT_EQ(pil.exitCode, 0) << pil.output;

        // The directory's entry count wiped as well: nothing a reader could open is left.
        ByteBuffer lost = damaged;
        lost.at(real) = 0;
        lost.at(real + 1) = 0;
        const RepairResult f = repairWith(requestFor(dir.write(std::string("lost_") + name, lost)));
        EXPECT_EQ(f.status.code, 24);
        EXPECT_EQ(f.status.message, "the first image directory of this TIFF/RAW file was not found");
        EXPECT_FALSE(f.outputWritten);
    }
}

TEST(PhotoTiff, HeaderlessTiffIsRebuiltFromItsDirectory)
{
    REQUIRE_TOOL("tiffinfo");
    TempDir dir;
    for (const bool le : {true, false}) {
        const TiffLayout t = makeTiff(le);
        const uint64_t lost = t.firstStrip + t.stripSize + 10; // header, first strip and a bit more
        const ByteBuffer damaged = sliceBytes(t.bytes, lost, t.bytes.size());
        const auto path = dir.write(le ? "h_le.tif" : "h_be.tif", damaged);
        const RepairResult a = analyzeWith(requestFor(path));
        ASSERT_TRUE(a.status.ok);
        bool found = false;
        for (const Finding& f : a.findings)
            found = found || (f.confidence == 0.94 && f.length == lost);
        EXPECT_TRUE(found);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok);
        uint64_t amount = 0;
        ASSERT_TRUE(hasAction(r, "rebuild-tiff-header-from-ifd", &amount));
        EXPECT_EQ(amount, lost);
        ASSERT_EQ(r.notes.size(), 1u);
        const ByteBuffer out = readAll(r.output.path);
        ASSERT_EQ(out.size(), t.bytes.size());
        EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(lost), out.end(),
                               t.bytes.begin() + static_cast<std::ptrdiff_t>(lost)));
        EXPECT_EQ(sliceBytes(out, 0, 8), sliceBytes(t.bytes, 0, 8));
        expectTiffinfoOk(r.output.path);
    }
}

// Many IFD-like records that all point at the same huge strip arrays: the search is bounded
// in total work, so this returns instead of running for hours.
TEST(PhotoTiff, HostileHeaderlessSearchEnds)
{
    TempDir dir;
    const uint32_t arrayCount = 200000;
    ByteBuffer b(16, 0);
    const uint32_t prefix = 64;
    const uint32_t offsetsAt = static_cast<uint32_t>(b.size());
    for (uint32_t i = 0; i < arrayCount; ++i)
        appendLe32(b, prefix + 16 + i * 4);
    const uint32_t countsAt = static_cast<uint32_t>(b.size());
    for (uint32_t i = 0; i < arrayCount; ++i)
        appendLe32(b, i == arrayCount - 1 ? 0 : 1); // the very last count fails, after all the reading
    for (int record = 0; record < 2000; ++record) {
        appendLe16(b, 9);
        const uint16_t tags[] = {256, 257, 258, 259, 262, 273, 277, 278, 279};
        for (const uint16_t tag : tags) {
            appendLe16(b, tag);
            const bool array = tag == 273 || tag == 279;
            appendLe16(b, array ? 4 : 3);
            appendLe32(b, array ? arrayCount : 1);
            appendLe32(b, tag == 273 ? offsetsAt + prefix : tag == 279 ? countsAt + prefix : 16);
        }
        appendLe32(b, 0);
    }
    const auto path = dir.write("hostile.tif", b);
    const RepairResult r = analyzeWith(requestFor(path));
    EXPECT_EQ(r.status.code, 24);
}

// A few hundred bytes whose only IFD points 64 MiB further on: the offsets fit the data, but
// nothing in the file stands for the prefix they imply, so no zero-filled 64 MiB file is made.
TEST(PhotoTiff, HeaderlessPrefixNeedsEvidenceInTheFile)
{
    TempDir dir;
    const uint32_t claimed = (64u << 20) - 1024;
    for (const bool stripInPrefix : {false, true}) {
        // IFD at 0 (ends at 114), out-of-line data from 122: bits, [offsets, counts,] the strip.
        ByteBuffer b;
        const uint32_t bitsAt = 122;
        const uint32_t arraysAt = bitsAt + 6;
        const uint32_t stripAt = stripInPrefix ? arraysAt + 16 : arraysAt;
        appendLe16(b, 9);
        auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
            appendLe16(b, tag), appendLe16(b, type), appendLe32(b, count), appendLe32(b, value);
        };
        entry(256, 3, 1, 4), entry(257, 3, 1, 4), entry(258, 3, 3, claimed + bitsAt);
        entry(259, 3, 1, 1), entry(262, 3, 1, 2);
        // With a strip in the prefix, that one strip alone claims to fill all of it.
        entry(273, 4, stripInPrefix ? 2 : 1, claimed + (stripInPrefix ? arraysAt : stripAt));
        entry(277, 3, 1, 3), entry(278, 4, 1, 4);
        entry(279, 4, stripInPrefix ? 2 : 1, stripInPrefix ? claimed + arraysAt + 8 : 48);
        appendLe32(b, 0);
        b.resize(bitsAt, 0);
        appendLe16(b, 8), appendLe16(b, 8), appendLe16(b, 8);
        if (stripInPrefix) {
            appendLe32(b, 8), appendLe32(b, claimed + stripAt);
            appendLe32(b, claimed - 8), appendLe32(b, 48);
        }
        b.resize(stripAt + 48, 0x80);
        const auto path = dir.write(stripInPrefix ? "claim_strip.tif" : "claim.tif", b);
        const RepairResult a = analyzeWith(requestFor(path));
        EXPECT_EQ(a.status.code, 24) << stripInPrefix;
        const RepairResult r = repairWith(requestFor(path));
        EXPECT_EQ(r.status.code, 24) << stripInPrefix;
        EXPECT_FALSE(r.outputWritten);
        EXPECT_FALSE(hasAction(r, "rebuild-tiff-header-from-ifd"));
    }
}

// Intact RAF and CRW files keep their headers: the TIFF header of their embedded EXIF is not
// the container's start.
TEST(PhotoRaw, IntactRafAndCrwAreKeptWhole)
{
    REQUIRE_TOOL("cjpeg");
    TempDir dir;
    const ByteBuffer preview = withExifThumbnail(encodeJpeg(dir, 32, 24), encodeJpeg(dir, 8, 8));
    ByteBuffer raf = bytesOf("FUJIFILMCCD-RAW 0201FF383501");
    raf.resize(0x94, 0);
    putBe32(raf, 0x54, 0x94);
    putBe32(raf, 0x58, static_cast<uint32_t>(preview.size()));
    appendBytes(raf, preview);
    appendBytes(raf, ByteBuffer(500, 0x5A));

    ByteBuffer crw = {'I', 'I', 0x1A, 0, 0, 0};
    appendString(crw, "HEAPCCDR");
    crw.resize(0x40, 0);
    appendBytes(crw, preview);
    appendBytes(crw, ByteBuffer(300, 0x11));

    for (const auto& [name, bytes] : {std::pair<std::string, ByteBuffer>{"f.raf", raf}, {"c.crw", crw}}) {
        const auto path = dir.write(name, bytes);
        const RepairResult a = analyzeWith(requestFor(path));
        ASSERT_TRUE(a.status.ok);
        ASSERT_EQ(a.findings.size(), 1u) << name << ": " << a.findings.back().message;
        EXPECT_EQ(a.findings[0].category, PreviewFound);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok);
        EXPECT_FALSE(hasAction(r, "trim-prefix")) << name;
        EXPECT_EQ(readAll(r.output.path), bytes) << name;
        ASSERT_EQ(r.artifacts.size(), 1u);
        EXPECT_EQ(readAll(r.artifacts[0].path), preview);
    }

    // Garbage in front of a CRW: the cut keeps its byte order mark and header length.
    const auto shifted = dir.write("g.crw", concat({ByteBuffer(50, 0x33), crw}));
    const RepairResult g = repairWith(requestFor(shifted));
    uint64_t amount = 0;
    ASSERT_TRUE(hasAction(g, "trim-prefix", &amount));
    EXPECT_EQ(amount, 50u);
    EXPECT_EQ(readAll(g.output.path), crw);
}

// Chance FF D8 FF triples before the preview and FF D9 pairs after it: the preview is the
// walkable JPEG, ending at its own EOI.
TEST(PhotoRaw, PreviewSearchSkipsFalseStartsAndStopsAtItsOwnEnd)
{
    REQUIRE_TOOL("exiftool");
    TempDir dir;
    const ByteBuffer preview = encodeJpeg(dir, 40, 30);
    ByteBuffer raw = bytesOf("no header here");
    for (int i = 0; i < 20; ++i)
        appendBytes(raw, ByteBuffer{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x01, 0x02});
    appendBytes(raw, preview);
    for (int i = 0; i < 20; ++i)
        appendBytes(raw, ByteBuffer{0x10, 0xFF, 0xD9, 0x20});
    const auto path = dir.write("p.raf", raw);
    RepairRequest request = requestFor(path, Extract);
    const RepairResult r = repairWith(request);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"preserve-preview-source", "extract-raw-preview"}));
    EXPECT_FALSE(r.outputWritten);
    EXPECT_TRUE(r.previewWritten);
    EXPECT_EQ(r.output.kind, "raw-embedded-preview");
    EXPECT_EQ(readAll(r.output.path), preview);
    EXPECT_FALSE(fs::exists(dir / "p_repaired.raf"));
    const auto e = run("exiftool -s3 -ImageSize " + quote(fs::path(r.output.path)));
    EXPECT_NE(e.output.find("40x30"), std::string::npos) << e.output;
}

TEST(PhotoRaw, NothingRecoverableFails)
{
    TempDir dir;
    const RepairResult r = repairWith(requestFor(dir.write("n.nef", ByteBuffer(4000, 0x21))));
    EXPECT_EQ(r.status.code, 24);
    EXPECT_DOUBLE_EQ(r.confidence, 0.2);
    ASSERT_EQ(r.findings.size(), 2u);
    EXPECT_EQ(r.findings[1].severity, Error);
    EXPECT_FALSE(r.findings[1].repairable);
    // Mode Extract on a RAW without preview: no output at all.
    const RepairResult x = repairWith(requestFor(dir.write("t.dng", makeTiff(true).bytes), Extract));
    ASSERT_TRUE(x.status.ok);
    EXPECT_FALSE(x.outputWritten);
    EXPECT_TRUE(x.output.path.empty());
}

TEST(PhotoCr3, BoxWalkRepairs)
{
    TempDir dir;
    const ByteBuffer ftyp = box("ftyp", bytesOf("crx \0\0\0\1crx isom"));
    const ByteBuffer moov = box("moov", ByteBuffer(40, 0x01));
    const ByteBuffer mdat = box("mdat", ByteBuffer(400, 0x02));
    const ByteBuffer cr3 = concat({ftyp, moov, mdat});

    struct Case {
        std::string name;
        ByteBuffer input;
        std::vector<std::string> actions;
        ByteBuffer expected;
    };
    ByteBuffer clamped = sliceBytes(cr3, 0, cr3.size() - 100);
    ByteBuffer clampedExpected = clamped;
    putBe32(clampedExpected, ftyp.size() + moov.size(), 308);
    ByteBuffer big = concat({ftyp, moov});
    appendBe32(big, 1);
    appendString(big, "mdat");
    appendBe64(big, 0xFFFFFFFFFFFFFFF0ull); // a size that would wrap the walk's arithmetic
    appendBytes(big, ByteBuffer(64, 3));
    ByteBuffer small = concat({ftyp, moov});
    appendBe32(small, 5);
    appendString(small, "junk");
    appendBytes(small, ByteBuffer(20, 0));
    // Box types are never examined: a type outside printable ASCII is copied like any other.
    const ByteBuffer binaryType = concat({ftyp, moov, ByteBuffer{0, 0, 0, 12, 0x00, 0x7F, 0xFF, 0x01, 9, 9, 9, 9}});
    const std::vector<Case> cases = {
        {"prefix", concat({ByteBuffer(512, 0x09), cr3}), {"trim-prefix"}, cr3},
        {"binary-type", binaryType, {}, binaryType},
        {"clamp", clamped, {"clamp-box-size"}, clampedExpected},
        {"big", big, {}, big},
        {"small", small, {"drop-invalid-box"}, concat({ftyp, moov})},
        {"tail", concat({cr3, ByteBuffer{1, 2, 3}}), {}, cr3},
    };
    for (const Case& c : cases) {
        const RepairResult r = repairWith(requestFor(dir.write(c.name + ".cr3", c.input)));
        ASSERT_TRUE(r.status.ok) << c.name << ": " << r.status.message;
        EXPECT_EQ(actionIds(r), c.actions) << c.name;
        EXPECT_EQ(readAll(r.output.path), c.expected) << c.name;
    }
    // The clamp reports how far the declared size overran the file.
    EXPECT_EQ(repairWith(requestFor(dir / "clamp.cr3")).actions.at(0).amount, 100u);
    const RepairResult trim = repairWith(requestFor(dir / "prefix.cr3"));
    EXPECT_EQ(trim.actions.at(0).amount, 512u);
    EXPECT_EQ(trim.actions.at(0).description, "removed bytes before CR3 ISO-BMFF ftyp box");
}

// Damage a reader sees in a TIFF is seen by the analysis too: a first directory cut in its arrays, hit
// by a zeroed sector, overwritten by a foreign run or with a flipped bit in an entry no longer
// passes as a directory, and a strip moved far past the end claiming 1 GiB cannot be filled.
// With no other directory to take, each fails plainly instead of coming back unchanged as a
// success; the damaged inputs are ones PIL cannot identify or libtiff cannot read.
TEST(PhotoTiff, DamagedDirectoryOrStripsFailPlainly)
{
    REQUIRE_TOOL("tiffinfo");
    REQUIRE_TOOL("convert");
    TempDir dir;
    // ImageMagick writes one strip per row and puts the directory, then its arrays, at the end.
    const auto magick = run("convert -seed 3 -size 160x120 plasma:fractal -compress None -define "
                            "tiff:rows-per-strip=1 " + quote(dir / "m.tif"));
    ASSERT_EQ(magick.exitCode, 0) << magick.output;
    const ByteBuffer tiff = readAll(dir / "m.tif");
    ASSERT_EQ(tiff.at(0), 'I');
    const uint64_t ifd = readLe32(tiff, 4);
    ASSERT_GT(ifd, tiff.size() * 9 / 10);
    uint64_t offsets = 0;
    for (uint64_t i = 0; i < readLe16(tiff, ifd); ++i)
        if (readLe16(tiff, ifd + 2 + 12 * i) == 273)
            offsets = readLe32(tiff, ifd + 2 + 12 * i + 8);
    ASSERT_GT(offsets, ifd);

    ByteBuffer zeroed = tiff;
    std::fill_n(zeroed.begin() + static_cast<std::ptrdiff_t>(ifd / 4096 * 4096),
                std::min<uint64_t>(4096, tiff.size() - ifd / 4096 * 4096), 0);
    ByteBuffer foreign = tiff;
    const std::string text = "a foreign run of bytes over the directory ";
    for (uint64_t i = 0; i < 300; ++i)
        foreign[ifd + i] = static_cast<uint8_t>(text[i % text.size()]);
    ByteBuffer flipped = tiff;
    flipped[ifd + 2 + 12 * 2 + 3] ^= 0x80; // the third entry's field type
    // A small TIFF whose third strip was moved 1 GiB on and claims 1 GiB.
    TiffLayout small = makeTiff(true, true);
    const uint64_t smallIfd = readLe32(small.bytes, 4);
    for (uint64_t i = 0; i < readLe16(small.bytes, smallIfd); ++i) {
        const uint64_t at = smallIfd + 2 + 12 * i;
        if (readLe16(small.bytes, at) == 273 || readLe16(small.bytes, at) == 279)
            putLe32(small.bytes, readLe32(small.bytes, at + 8) + 8, 0x40000000);
    }
    const ByteBuffer& farStrip = small.bytes;
    const std::string lostDirectory = "the first image directory of this TIFF file is damaged and no other was found";
    const struct {
        const char* name;
        ByteBuffer bytes;
        std::string message;
    } cases[] = {
        // Cut after the directory's entries, inside the arrays that follow them.
        {"cut.tif", sliceBytes(tiff, 0, ifd + 6 + 12 * readLe16(tiff, ifd) + 200), lostDirectory},
        {"zeroed.tif", zeroed, lostDirectory},
        {"foreign.tif", foreign, lostDirectory},
        {"flipped.tif", flipped, lostDirectory},
        {"far.tif", farStrip, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write(c.name, c.bytes);
        // What a reader makes of the damaged file: PIL does not identify it, or libtiff fails.
        const auto pil = python("from PIL import Image\nImage.open('" + path.string() + "')\n");
        const auto info = run("tiffinfo -D " + quote(path) + " 2>&1");
        EXPECT_TRUE(pil.exitCode != 0 || info.exitCode != 0) << pil.output << info.output;
        const RepairResult r = repairWith(requestFor(path));
        EXPECT_EQ(r.status.code, 24);
        if (!c.message.empty())
            EXPECT_EQ(r.status.message, c.message);
        else
            EXPECT_EQ(r.status.message.rfind("TIFF image data lies past the end of the file: ", 0), 0u)
                << r.status.message;
        EXPECT_FALSE(r.outputWritten);
        EXPECT_FALSE(fs::exists(dir / (fs::path(c.name).stem().string() + "_repaired.tif")));
    }
}

// A strip whose offset a flipped bit moved far past the end of the file is pointed at zeros of its
// own length appended to the file: libtiff reads every strip, and PIL gets every row it got
// before, the other strips as they were.
TEST(PhotoTiff, StripMovedPastTheEndIsPointedAtZeros)
{
    REQUIRE_TOOL("tiffinfo");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const fs::path original = dir / "m.tif";
    for (const char* order : {"LSB", "MSB"}) {
        SCOPED_TRACE(order);
        const auto magick = run(std::string("convert -seed 3 -size 160x120 plasma:fractal -depth 8 -compress None "
                                            "-define tiff:rows-per-strip=1 -endian ") + order + " " + quote(original));
        ASSERT_EQ(magick.exitCode, 0) << magick.output;
        const ByteBuffer tiff = readAll(original);
        const bool le = tiff.at(0) == 'I';
        const uint64_t ifd = le ? readLe32(tiff, 4) : readBe32(tiff, 4);
        uint64_t offsets = 0;
        for (uint64_t i = 0; i < readU16Ordered(tiff, ifd, le); ++i)
            if (readU16Ordered(tiff, ifd + 2 + 12 * i, le) == 273)
                offsets = readU32Ordered(tiff, ifd + 2 + 12 * i + 8, le);
        ASSERT_GT(offsets, 0u);
        ByteBuffer damaged = tiff;
        damaged[offsets + 4 * 60 + (le ? 3 : 0)] ^= 0x40; // strip 60 moved 1 GiB on
        const fs::path path = dir.write(std::string("far_") + order + ".tif", damaged);
        ASSERT_NE(run("tiffinfo -D " + quote(path) + " 2>&1").exitCode, 0);
        const RepairResult r = repairWith(requestFor(path));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        uint64_t added = 0;
        ASSERT_TRUE(hasAction(r, "relocate-lost-tiff-strips", &added));
        EXPECT_EQ(added, 480u);
        EXPECT_EQ(r.outputSize, tiff.size() + 480);
        expectTiffinfoOk(r.output.path);
        // Row 60 is lost; every other row is the original's.
        const auto judged = python("from PIL import Image\n"
                                   "a = Image.open('" + original.string() + "').convert('RGB')\n"
                                   "b = Image.open('" + r.output.path + "')\n"
                                   "b.load()\n"
                                   "b = b.convert('RGB')\n"
                                   "bad = [y for y in range(120) if any(a.getpixel((x, y)) != b.getpixel((x, y)) for x in range(160))]\n"
                                   "assert bad in ([], [60]), bad\n");
        EXPECT_EQ(judged.exitCode, 0) << judged.output;
    }
}

namespace {

// PIL's TIFFs of a 128x96 picture in six strips of 16 rows (grey, 16-bit grey, RGB and RGBA; LZW,
// Deflate and PackBits), written as NAME.tif, and copies whose third strip is damaged inside:
// NAME_zero.tif with a 512-byte run zeroed, NAME_flip.tif with one bit flipped, each the first
// such damage from a quarter (a third) into the strip on that PIL fails to load. Lists them in
// damaged.txt, one line "NAME KIND" each (libtiff prints its complaints on the standard output).
const char* kDamagedStrips = R"(import io, random, sys
from PIL import Image
random.seed(5)
w, h, rps = 128, 96, 16
def picture(mode):
    px = []
    for y in range(h):
        for x in range(w):
            v = (x * 3 + y * 5 + random.randrange(24)) % 256
            if mode == 'L': px.append(v)
            elif mode == 'I;16': px.append(v * 257 + random.randrange(256))
            elif mode == 'RGB': px.append((v, (x * 7) % 256, (y * 2 + random.randrange(8)) % 256))
            else: px.append((v, (x * 7) % 256, (y * 2) % 256, 255 - v))
    im = Image.new(mode, (w, h)); im.putdata(px); return im
def fails(b):
    try:
        Image.open(io.BytesIO(b)).load(); return False
    except Exception: return True
out = sys.argv[1]
listed = open(out + '/damaged.txt', 'w')
for mode, bpp in (('RGB', 3), ('L', 1), ('I;16', 2), ('RGBA', 4)):
    im = picture(mode)
    for comp in ('tiff_lzw', 'tiff_adobe_deflate', 'packbits'):
        name = '%s_%s' % (mode.replace(';', ''), comp)
        buf = io.BytesIO(); im.save(buf, 'TIFF', compression=comp, strip_size=w * bpp * rps)
        sound = buf.getvalue()
        t = Image.open(io.BytesIO(sound)); offs, cnts = t.tag_v2[273], t.tag_v2[279]
        assert t.tag_v2[278] == rps and len(offs) == h // rps, (name, t.tag_v2[278])
        open('%s/%s.tif' % (out, name), 'wb').write(sound)
        o, c = offs[2], cnts[2]
        found = {}
        for start in range(o + c // 4, o + c - 512, 64):
            d = bytearray(sound); d[start:start + 512] = bytes(512)
            if fails(bytes(d)): found['zero'] = d; break
        for i in range(c // 3, c):
            d = bytearray(sound); d[o + i] ^= 1 << (i % 8)
            if fails(bytes(d)): found['flip'] = d; break
        for kind, d in found.items():
            open('%s/%s_%s.tif' % (out, name, kind), 'wb').write(d)
            listed.write('%s %s\n' % (name, kind))
)";

// Each sound NAME.tif in `dir` comes back byte for byte as it was, with no action taken.
void expectSoundFilesUnchanged(const fs::path& dir, const std::set<std::string>& names)
{
    for (const std::string& sound : names) {
        SCOPED_TRACE(sound);
        const fs::path input = dir / (sound + ".tif");
        const RepairResult r = repairWith(requestFor(input));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(r.actions.empty());
        EXPECT_EQ(readAll(r.output.path), readAll(input));
    }
}

// One character a row of the repaired picture as PIL loads it whole, written to the third
// argument: '=' the original's row, '0' all zero, 'x' anything else.
const char* kRowsJudged = R"(import sys
from PIL import Image
a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2]); b.load()
assert a.size == b.size and a.mode == b.mode, (a.size, b.size, a.mode, b.mode)
w, h = a.size
rows = ''
for y in range(h):
    ra = list(a.crop((0, y, w, y + 1)).getdata()); rb = list(b.crop((0, y, w, y + 1)).getdata())
    zero = all(v == 0 or v == (0,) * len(v) if isinstance(v, tuple) else v == 0 for v in rb)
    rows += '=' if ra == rb else ('0' if zero else 'x')
open(sys.argv[3], 'w').write(rows)
)";

// The rows a "TIFF image data is damaged; rows N to M could not be read" finding names (one range),
// {-1, -1} for any other message.
std::pair<int, int> rowsNamedLost(const std::string& message)
{
    const std::string head = "TIFF image data is damaged; ", tail = " could not be read";
    if (message.size() < head.size() + tail.size() || message.rfind(head, 0) != 0 ||
        message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
        return {-1, -1};
    const std::string rows = message.substr(head.size(), message.size() - head.size() - tail.size());
    int from = -1, to = -1;
    char more = 0;
    if (std::sscanf(rows.c_str(), "rows %d to %d%c", &from, &to, &more) == 2)
        return {from, to};
    if (std::sscanf(rows.c_str(), "row %d%c", &from, &more) == 1)
        return {from, from};
    return {-1, -1};
}

test_support::CommandResult pythonFile(const fs::path& dir, const std::string& name, const std::string& script,
                                       const std::string& arguments)
{
    const fs::path file = dir / name;
    std::ofstream(file) << script;
    return run("/usr/bin/python3 " + quote(file) + " " + arguments + " 2>&1");
}

} // namespace

// Strips that are where the directory says, with their coded data damaged inside so that PIL
// fails on the file: the repair keeps every other strip's bytes and the damaged strip's rows that
// decode, fills the rest flat, encodes that strip again and names the rows lost. PIL loads the
// result whole with every row outside the damaged strip the original's; the sound files come back
// unchanged.
TEST(PhotoTiff, DamagedStripDataKeepsTheRowsThatDecode)
{
    TempDir dir;
    const auto made = pythonFile(dir.path(), "make.py", kDamagedStrips, quote(dir.path()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::ifstream lines(dir / "damaged.txt");
    std::string name, kind;
    std::set<std::string> names;
    int damaged = 0;
    while (lines >> name >> kind) {
        SCOPED_TRACE(name + " " + kind);
        ++damaged;
        names.insert(name);
        const fs::path input = dir / (name + "_" + kind + ".tif");
        const RepairResult a = analyzeWith(requestFor(input));
        ASSERT_TRUE(a.status.ok) << a.status.message;
        const Finding* lost = nullptr;
        for (const Finding& f : a.findings)
            if (f.category == StructureInvalid)
                lost = &f;
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(lost->severity, Warning);
        const RepairResult r = repairWith(requestFor(input));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        ASSERT_TRUE(r.outputWritten);
        EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips"));
        EXPECT_DOUBLE_EQ(r.confidence, 0.84);
        if (test_support::toolAvailable("tiffinfo"))
            expectTiffinfoOk(r.output.path);
        // The damaged strip holds rows 32 to 47: the finding names the rows from the damage to its
        // end, or, where every row inflated and the stream's checksum failed after them, the strip's.
        int firstLost = 48;
        if (lost->message != "TIFF image data is damaged; rows 32 to 47 decode, but their strip data fails its checksum") {
            const auto [from, to] = rowsNamedLost(lost->message);
            EXPECT_EQ(to, 47) << lost->message;
            firstLost = from;
        }
        EXPECT_GE(firstLost, 32);
        const auto judged = pythonFile(dir.path(), "judge.py", kRowsJudged,
                                       quote(dir / (name + ".tif")) + " " + quote(r.output.path) + " " +
                                           quote(dir / "rows.txt"));
        ASSERT_EQ(judged.exitCode, 0) << judged.output;
        const ByteBuffer judgedRows = readAll(dir / "rows.txt");
        const std::string rows(judgedRows.begin(), judgedRows.end());
        ASSERT_EQ(rows.size(), 96u);
        EXPECT_EQ(rows.substr(0, 32), std::string(32, '=')) << rows;
        EXPECT_EQ(rows.substr(48), std::string(48, '=')) << rows;
        EXPECT_EQ(rows.substr(firstLost, 48 - firstLost), std::string(48 - firstLost, '0')) << rows;
        // LZW writers extend every string the table holds: the first code that does not marks the
        // damage, and the rows kept end before it.
        if (name.find("lzw") != std::string::npos) {
            EXPECT_EQ(rows.find('x'), std::string::npos) << rows;
        }
    }
    EXPECT_GE(damaged, 16);
    ASSERT_EQ(names.size(), 12u);
    expectSoundFilesUnchanged(dir.path(), names);
}

// A strip whose offset was damaged so that it starts inside the next strip: mending it in place
// would write over that strip, which decodes. The other strips' bytes are never written over.
TEST(PhotoTiff, StripMovedIntoTheNextIsNotWrittenOverIt)
{
    TempDir dir;
    const char* script = R"(import io, struct, sys
from PIL import Image
w, h, rps = 64, 96, 16
im = Image.new('L', (w, h)); im.putdata([(x * 3 + y * 7 + (x * y) % 13) % 256 for y in range(h) for x in range(w)])
buf = io.BytesIO(); im.save(buf, 'TIFF', compression='tiff_lzw', strip_size=w * rps)
b = bytearray(buf.getvalue())
t = Image.open(io.BytesIO(bytes(b))); offs, cnts = list(t.tag_v2[273]), t.tag_v2[279]
table = b''.join(struct.pack('<I', o) for o in offs)
at = bytes(b).find(table); assert at > 0
b[at + 8:at + 12] = struct.pack('<I', offs[3] - 1)
open(sys.argv[1] + '/moved.tif', 'wb').write(b)
open(sys.argv[1] + '/next.txt', 'w').write('%d %d' % (offs[3], cnts[3]))
)";
    const auto made = pythonFile(dir.path(), "make.py", script, quote(dir.path()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::ifstream next(dir / "next.txt");
    uint64_t at = 0, count = 0;
    ASSERT_TRUE(next >> at >> count);
    const ByteBuffer input = readAll(dir / "moved.tif");
    const RepairResult r = repairWith(requestFor(dir / "moved.tif"));
    if (r.outputWritten) {
        const ByteBuffer output = readAll(r.output.path);
        ASSERT_GE(output.size(), at + count);
        EXPECT_TRUE(std::equal(input.begin() + static_cast<std::ptrdiff_t>(at),
                               input.begin() + static_cast<std::ptrdiff_t>(at + count),
                               output.begin() + static_cast<std::ptrdiff_t>(at)));
    }
}

// A strip of which no row decodes in a picture of one strip leaves nothing to keep: the repair
// fails plainly, and writes nothing.
TEST(PhotoTiff, StripDataDamagedFromItsFirstByteFailsPlainly)
{
    TempDir dir;
    for (const char* compression : {"tiff_lzw", "tiff_adobe_deflate"}) {
        SCOPED_TRACE(compression);
        const fs::path path = dir / (std::string(compression) + ".tif");
        const auto made = python("from PIL import Image\n"
                                 "im = Image.new('L', (64, 48))\n"
                                 "im.putdata([(x * 5 + x * x) % 256 for x in range(64 * 48)])\n"
                                 "im.save('" + path.string() + "', compression='" + compression + "')\n"
                                 "t = Image.open('" + path.string() + "')\n"
                                 "assert len(t.tag_v2[273]) == 1\n"
                                 "print(t.tag_v2[273][0])\n");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        ByteBuffer tiff = readAll(path);
        const uint64_t strip = std::stoull(made.output);
        tiff.at(strip) = 0xFF;
        tiff.at(strip + 1) = 0xFF;
        const fs::path damaged = dir.write(std::string("bad_") + compression + ".tif", tiff);
        EXPECT_NE(python("from PIL import Image\nImage.open('" + damaged.string() + "').load()\n").exitCode, 0);
        const RepairResult r = repairWith(requestFor(damaged));
        EXPECT_EQ(r.status.code, 24);
        EXPECT_EQ(r.status.message, "TIFF image data is damaged: no row of the picture could be read");
        EXPECT_FALSE(r.outputWritten);
        EXPECT_FALSE(fs::exists(dir / (std::string("bad_") + compression + "_repaired.tif")));
    }
}

namespace {

// A 128x96 picture written by PIL (grey, RGB, and 1-bit in strips of 16 rows) and laid out again
// by libtiff's tiffcp: in tiles of 32x32 (grey and RGB), in planes of strips of 16 rows and in
// planes of tiles (RGB); LZW, Deflate and PackBits. Each is written as NAME.tif, with a copy whose
// chunk K (a strip or a tile, counted as in its offset table) is damaged inside, as NAME_zero.tif:
// a run of up to 256 bytes zeroed, the first from a quarter into the chunk on that PIL fails to
// load, or where none does (Deflate data can inflate to a full chunk of other bytes), the first
// such bit flipped from a third into it. damaged.txt lists
// "NAME X0 Y0 X1 Y1 PLANAR": the box of the picture the damaged chunk covers, and whether the file
// is planar (its chunk then holds one sample of each pixel).
const char* kDamagedChunks = R"(import io, random, subprocess, sys
from PIL import Image
random.seed(9)
w, h = 128, 96
def fails(b):
    try:
        Image.open(io.BytesIO(b)).load(); return False
    except Exception: return True
def picture(mode):
    px = []
    for y in range(h):
        for x in range(w):
            v = (x * 3 + y * 5 + random.randrange(24)) % 256
            if mode == 'L': px.append(v)
            elif mode == '1': px.append(255 if (x // 3 + y // 2 + random.randrange(2)) % 3 else 0)
            else: px.append((v, (x * 7) % 256, (y * 2 + random.randrange(8)) % 256))
    im = Image.new(mode if mode != '1' else 'L', (w, h)); im.putdata(px)
    return im.convert('1', dither=Image.Dither.NONE) if mode == '1' else im
out = sys.argv[1]
listed = open(out + '/damaged.txt', 'w')
cases = []
for mode in ('L', 'RGB'):
    for comp in ('lzw', 'zip', 'packbits'):
        cases.append(('%s_tiles_%s' % (mode, comp), mode, ['-t', '-w', '32', '-l', '32', '-c', comp], 5, (32, 32, 64, 64), 0))
for comp in ('lzw', 'zip'):
    cases.append(('RGB_planes_%s' % comp, 'RGB', ['-p', 'separate', '-r', '16', '-c', comp], 2 * 6 + 2, (0, 32, w, 48), 1))
    cases.append(('RGB_tiledplanes_%s' % comp, 'RGB', ['-p', 'separate', '-t', '-w', '32', '-l', '32', '-c', comp], 2 * 12 + 5, (32, 32, 64, 64), 1))
for comp in ('tiff_lzw', 'packbits'):
    cases.append(('bilevel_%s' % comp, '1', comp, 2, (0, 32, w, 48), 0))
for name, mode, how, k, box, planar in cases:
    path = '%s/%s.tif' % (out, name)
    if isinstance(how, list):
        picture(mode).save(out + '/plain.tif')
        subprocess.run(['tiffcp'] + how + [out + '/plain.tif', path], check=True)
    else:
        picture(mode).save(path, compression=how, strip_size=w // 8 * 16)
    sound = open(path, 'rb').read()
    t = Image.open(io.BytesIO(sound)); tags = t.tag_v2
    offs, cnts = (tags[324], tags[325]) if 324 in tags else (tags[273], tags[279])
    o, c = offs[k], cnts[k]
    run = min(256, c // 4)
    damaged = None
    for start in range(o + c // 4, o + c - run, 8):
        d = bytearray(sound); d[start:start + run] = bytes(run)
        if fails(bytes(d)): damaged = d; break
    for i in range(c // 3, c) if damaged is None else ():
        d = bytearray(sound); d[o + i] ^= 1 << (i % 8)
        if fails(bytes(d)): damaged = d; break
    if damaged is not None:
        open('%s/%s_zero.tif' % (out, name), 'wb').write(damaged)
        listed.write('%s %d %d %d %d %d\n' % ((name,) + box + (planar,)))
)";

// Compares the repaired picture with the original: every pixel outside the box X0 Y0 X1 Y1 (the
// arguments after the two files) must be the original's; for each row of the box, one character
// is written to the last argument: '=' the original's, '0' all zero, 'x' anything else.
const char* kBoxJudged = R"(import sys
from PIL import Image
a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2]); b.load()
x0, y0, x1, y1 = map(int, sys.argv[3:7])
assert a.size == b.size and a.mode == b.mode, (a.size, b.size, a.mode, b.mode)
w, h = a.size
pa, pb = a.load(), b.load()
for y in range(h):
    for x in range(w):
        if not (x0 <= x < x1 and y0 <= y < y1):
            assert pa[x, y] == pb[x, y], (x, y, pa[x, y], pb[x, y])
rows = ''
for y in range(y0, y1):
    ra = [pa[x, y] for x in range(x0, x1)]; rb = [pb[x, y] for x in range(x0, x1)]
    zero = all(v == 0 or v == (0,) * len(v) if isinstance(v, tuple) else v == 0 for v in rb)
    rows += '=' if ra == rb else ('0' if zero else 'x')
open(sys.argv[7], 'w').write(rows)
)";

} // namespace

// Tiles are strips standing side by side, and the strips of a planar file hold one sample of each
// pixel: a tile or strip whose coded data is damaged inside keeps the rows that decode, the rest of
// it is filled flat and it is encoded again; every other one stays as it was. So too for pictures
// of one bit a pixel. PIL loads the result whole, with every pixel outside the damaged chunk the
// original's, and libtiff reads every chunk; the finding names the rows (or the rows of which a
// part) lost. The sound files come back unchanged.
TEST(PhotoTiff, DamagedTileOrPlaneDataKeepsTheRowsThatDecode)
{
    if (!test_support::toolAvailable("tiffcp"))
        GTEST_SKIP() << "tiffcp is not installed";
    TempDir dir;
    const auto made = pythonFile(dir.path(), "make.py", kDamagedChunks, quote(dir.path()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::ifstream lines(dir / "damaged.txt");
    std::string name;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, planar = 0;
    std::set<std::string> names;
    while (lines >> name >> x0 >> y0 >> x1 >> y1 >> planar) {
        SCOPED_TRACE(name);
        names.insert(name);
        const fs::path input = dir / (name + "_zero.tif");
        const RepairResult r = repairWith(requestFor(input));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        ASSERT_TRUE(r.outputWritten);
        EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips"));
        // The finding names the rows from the damage to the chunk's foot, or, where every row
        // inflated and the stream's checksum failed after them, the chunk's; a chunk narrower than
        // the picture, or holding one sample a pixel, loses parts of its rows.
        const bool part = planar != 0 || x1 - x0 < 128;
        const std::string head = std::string("TIFF image data is damaged; ") + (part ? "parts of " : "");
        const Finding* lost = nullptr;
        for (const Finding& f : r.findings)
            if (f.category == StructureInvalid)
                lost = &f;
        ASSERT_NE(lost, nullptr);
        ASSERT_EQ(lost->message.rfind(head, 0), 0u) << lost->message;
        const std::string rowsNamed = "rows " + std::to_string(y0) + " to " + std::to_string(y1 - 1);
        int firstLost = y1;
        if (lost->message.find(rowsNamed + " decode, but their") == std::string::npos) {
            const auto [from, to] = rowsNamedLost("TIFF image data is damaged; " + lost->message.substr(head.size()));
            EXPECT_EQ(to, y1 - 1) << lost->message;
            EXPECT_GE(from, y0) << lost->message;
            firstLost = std::max(from, y0);
        }
        expectTiffinfoOk(r.output.path);
        const auto judged = pythonFile(dir.path(), "judge.py", kBoxJudged,
                                       quote(dir / (name + ".tif")) + " " + quote(r.output.path) + " " +
                                           std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                                           " " + std::to_string(y1) + " " + quote(dir / "rows.txt"));
        ASSERT_EQ(judged.exitCode, 0) << judged.output;
        const ByteBuffer judgedRows = readAll(dir / "rows.txt");
        const std::string rows(judgedRows.begin(), judgedRows.end());
        ASSERT_EQ(rows.size(), static_cast<size_t>(y1 - y0));
        const size_t kept = static_cast<size_t>(firstLost - y0);
        // A plane's rows lost keep the other samples of their pixels.
        if (planar == 0) {
            EXPECT_EQ(rows.substr(kept), std::string(rows.size() - kept, '0')) << rows;
        }
        // LZW writers extend every string the table holds: the rows kept end before the damage.
        if (name.find("lzw") != std::string::npos) {
            EXPECT_EQ(rows.substr(0, kept), std::string(kept, '=')) << rows;
        }
    }
    EXPECT_EQ(names.size(), 12u);
    expectSoundFilesUnchanged(dir.path(), names);
}

// A three-page LZW TIFF written by PIL (pages of 64x48 in strips of 16 rows) whose second page's
// second strip, and in a second copy also the first page's last strip, is damaged inside: every
// page is checked, not the first alone. Each damaged strip keeps the rows that decode and the rest
// is filled; PIL reads every page of the result, the pages and rows outside the damage the
// original's; the finding names the page.
TEST(PhotoTiff, DamagedStripOnALaterPageKeepsTheRowsThatDecode)
{
    TempDir dir;
    const char* script = R"(import io, random, sys
from PIL import Image
random.seed(3)
w, h = 64, 48
pages = []
for p in range(3):
    im = Image.new('L', (w, h)); im.putdata([(x * (p + 2) + y * 5 + random.randrange(32)) % 256 for y in range(h) for x in range(w)])
    pages.append(im)
buf = io.BytesIO()
pages[0].save(buf, 'TIFF', save_all=True, append_images=pages[1:], compression='tiff_lzw', strip_size=w * 16)
sound = buf.getvalue()
open(sys.argv[1] + '/pages.tif', 'wb').write(sound)
def fails(b, page):
    try:
        im = Image.open(io.BytesIO(b)); im.seek(page); im.load(); return False
    except Exception: return True
def strip(b, page, k):
    im = Image.open(io.BytesIO(b)); im.seek(page); return im.tag_v2[273][k], im.tag_v2[279][k]
def damage(b, page, k):
    o, c = strip(b, page, k)
    for start in range(o + c // 4, o + c - 64, 4):
        d = bytearray(b); d[start:start + 64] = bytes(64)
        if fails(bytes(d), page): return bytes(d)
    raise SystemExit('no damage found')
second = damage(sound, 1, 1)
open(sys.argv[1] + '/second.tif', 'wb').write(second)
open(sys.argv[1] + '/both.tif', 'wb').write(damage(second, 0, 2))
)";
    const auto made = pythonFile(dir.path(), "make.py", script, quote(dir.path()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // One line a page of the result: a character a row, as the rows judge writes them.
    const char* judge = R"(import sys
from PIL import Image
a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2])
out = []
for page in range(3):
    a.seek(page); b.seek(page); b.load()
    w, h = a.size
    rows = ''
    for y in range(h):
        ra = list(a.crop((0, y, w, y + 1)).getdata()); rb = list(b.crop((0, y, w, y + 1)).getdata())
        rows += '=' if ra == rb else ('0' if all(v == 0 for v in rb) else 'x')
    out.append(rows)
try:
    b.seek(3); out.append('more')
except EOFError: pass
open(sys.argv[3], 'w').write('\n'.join(out))
)";
    struct Case {
        const char* file;
        const char* pagesDamaged; // how the finding's words start
        std::vector<std::pair<int, int>> strips; // (page, first row of the damaged strip)
    };
    for (const Case& c : {Case{"second.tif", "on page 2, rows ", {{1, 16}}},
                          Case{"both.tif", "rows ", {{0, 32}, {1, 16}}}}) {
        SCOPED_TRACE(c.file);
        const RepairResult r = repairWith(requestFor(dir / c.file));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips"));
        const Finding* lost = nullptr;
        for (const Finding& f : r.findings)
            if (f.category == StructureInvalid)
                lost = &f;
        ASSERT_NE(lost, nullptr);
        const std::string head = std::string("TIFF image data is damaged; ") + c.pagesDamaged;
        EXPECT_EQ(lost->message.rfind(head, 0), 0u) << lost->message;
        EXPECT_EQ(c.strips.size() > 1, lost->message.find(" could not be read; on page 2, rows ") != std::string::npos) << lost->message;
        if (test_support::toolAvailable("tiffinfo"))
            expectTiffinfoOk(r.output.path);
        const auto judged = pythonFile(dir.path(), "judge.py", judge,
                                       quote(dir / "pages.tif") + " " + quote(r.output.path) + " " + quote(dir / "rows.txt"));
        ASSERT_EQ(judged.exitCode, 0) << judged.output;
        std::ifstream rowsFile(dir / "rows.txt");
        std::vector<std::string> pages;
        for (std::string line; std::getline(rowsFile, line);)
            pages.push_back(line);
        ASSERT_EQ(pages.size(), 3u);
        for (int page = 0; page < 3; ++page) {
            std::string expected(48, '=');
            for (const auto& [damagedPage, top] : c.strips) {
                if (damagedPage != page)
                    continue;
                // The rows from the damage to the strip's foot are filled; LZW marks where it starts.
                const size_t firstLost = pages[page].find('0', static_cast<size_t>(top));
                ASSERT_NE(firstLost, std::string::npos) << pages[page];
                ASSERT_LT(firstLost, static_cast<size_t>(top + 16)) << pages[page];
                std::fill(expected.begin() + static_cast<std::ptrdiff_t>(firstLost), expected.begin() + top + 16, '0');
            }
            EXPECT_EQ(pages[page], expected) << "page " << page + 1;
        }
    }
}

// A second page whose strip was pointed into the first page's strip data: mending that page's strip
// in place would write over the first page. Pages from one that shares bytes with an earlier page
// are left as they are, so the first page's bytes stay the original's.
TEST(PhotoTiff, ALaterPageSharingBytesWithAnEarlierOneIsNotWrittenOver)
{
    TempDir dir;
    const char* script = R"(import io, struct, sys
from PIL import Image
w, h = 64, 48
pages = []
for p in range(2):
    im = Image.new('L', (w, h)); im.putdata([(x * (p + 3) + y * 7 + (x * y) % 11) % 256 for y in range(h) for x in range(w)])
    pages.append(im)
buf = io.BytesIO()
pages[0].save(buf, 'TIFF', save_all=True, append_images=pages[1:], compression='tiff_lzw', strip_size=w * 16)
b = bytearray(buf.getvalue())
t = Image.open(io.BytesIO(bytes(b))); first = t.tag_v2[273], t.tag_v2[279]
t.seek(1); offs = list(t.tag_v2[273])
table = b''.join(struct.pack('<I', o) for o in offs)
at = bytes(b).find(table); assert at > 0
b[at + 4:at + 8] = struct.pack('<I', first[0][2] + 3)
open(sys.argv[1] + '/shared.tif', 'wb').write(b)
open(sys.argv[1] + '/first.txt', 'w').write('%d %d' % (first[0][2], first[1][2]))
)";
    const auto made = pythonFile(dir.path(), "make.py", script, quote(dir.path()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::ifstream first(dir / "first.txt");
    uint64_t at = 0, count = 0;
    ASSERT_TRUE(first >> at >> count);
    const ByteBuffer input = readAll(dir / "shared.tif");
    const RepairResult r = repairWith(requestFor(dir / "shared.tif"));
    if (r.outputWritten) {
        const ByteBuffer output = readAll(r.output.path);
        ASSERT_GE(output.size(), at + count);
        EXPECT_TRUE(std::equal(input.begin() + static_cast<std::ptrdiff_t>(at),
                               input.begin() + static_cast<std::ptrdiff_t>(at + count),
                               output.begin() + static_cast<std::ptrdiff_t>(at)));
    }
}

// Two one-bit pages of 10000x10000 pixels: each is within the picture bound, the two together are
// not. A strip damaged on the second page is mended, not refused as a picture mostly missing.
TEST(PhotoTiff, LargePagesAreEachHeldToThePictureBoundAlone)
{
    TempDir dir;
    const char* script = R"(import io, sys
from PIL import Image, ImageDraw
Image.MAX_IMAGE_PIXELS = None
pages = []
for p in range(2):
    im = Image.new('1', (10000, 10000), 1)
    d = ImageDraw.Draw(im)
    for k in range(0, 10000, 500):
        d.line((0, k, 9999, (k * 7 + p * 300) % 10000), fill=0, width=3)
    pages.append(im)
buf = io.BytesIO()
pages[0].save(buf, 'TIFF', save_all=True, append_images=pages[1:], compression='packbits', strip_size=1250 * 256)
b = bytearray(buf.getvalue())
im = Image.open(io.BytesIO(bytes(b))); im.seek(1); offs, cnts = im.tag_v2[273], im.tag_v2[279]
o, c = offs[len(offs) // 2], cnts[len(offs) // 2]
b[o + c // 3:o + c // 3 + 64] = bytes(64)
open(sys.argv[1], 'wb').write(b)
)";
    const auto made = pythonFile(dir.path(), "make.py", script, quote(dir / "large.tif"));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const RepairResult r = repairWith(requestFor(dir / "large.tif"));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips"));
    bool named = false;
    for (const Finding& f : r.findings)
        named = named || f.message.rfind("TIFF image data is damaged; on page 2, rows ", 0) == 0;
    EXPECT_TRUE(named);
    if (test_support::toolAvailable("tiffinfo"))
        expectTiffinfoOk(r.output.path);
}

namespace {

// deflateTiff(rows, rps, level): an 8-bit grey TIFF of `rows` (bytes objects), its directory first
// (as scanners write it), then its strip arrays, then Deflate strips of `rps` rows each.
const char* kDeflateTiff = R"(import struct, zlib
def deflateTiff(rows, rps, level):
    w, h = len(rows[0]), len(rows)
    strips = [zlib.compress(b''.join(rows[y:y + rps]), level) for y in range(0, h, rps)]
    n = len(strips)
    entries = [(256, w), (257, h), (258, 8), (259, 8), (262, 1), (273, None), (277, 1), (278, rps), (279, None)]
    offsAt = 8 + 2 + 12 * len(entries) + 4
    countsAt = offsAt + 4 * n
    offsets = [countsAt + 4 * n + sum(len(s) for s in strips[:k]) for k in range(n)]
    out = b'II*\0' + struct.pack('<IH', 8, len(entries))
    for tag, value in entries:
        if value is None: out += struct.pack('<HHII', tag, 4, n, offsAt if tag == 273 else countsAt)
        else: out += struct.pack('<HHIHH', tag, 3, 1, value, 0)
    out += struct.pack('<I', 0) + struct.pack('<%dI' % n, *offsets)
    return out + struct.pack('<%dI' % n, *[len(s) for s in strips]) + b''.join(strips), offsets, strips
)";

} // namespace

// A Deflate TIFF cut at 99 %, inside its last strip: completed with zeros alone, that strip no
// longer inflates and PIL fails on the copy. The strip is encoded again with the rows that inflate
// and the rest filled, so PIL loads the result whole, every row before the cut the original's.
TEST(PhotoTiff, CutDeflateStripIsEncodedAgain)
{
    TempDir dir;
    const auto made = python(std::string(kDeflateTiff) +
                             "import random\n"
                             "random.seed(11)\n"
                             "rows = [bytes((x * 3 + y * 7 + random.randrange(16)) % 256 for x in range(96)) for y in range(64)]\n"
                             "out = deflateTiff(rows, 8, 6)[0]\n"
                             "open('" + (dir / "whole.tif").string() + "', 'wb').write(out)\n"
                             "open('" + (dir / "cut.tif").string() + "', 'wb').write(out[:len(out) * 99 // 100])\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const RepairResult r = repairWith(requestFor(dir / "cut.tif"));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "fill-tiff-data"));
    EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips"));
    // The cut leaves the last strip (rows 56 to 63) its first rows at most.
    std::pair<int, int> named{-1, -1};
    for (const Finding& f : r.findings)
        if (f.category == StructureInvalid)
            named = rowsNamedLost(f.message);
    EXPECT_GE(named.first, 56);
    EXPECT_EQ(named.second, 63);
    const auto judged = pythonFile(dir.path(), "judge.py", kRowsJudged,
                                   quote(dir / "whole.tif") + " " + quote(r.output.path) + " " + quote(dir / "rows.txt"));
    ASSERT_EQ(judged.exitCode, 0) << judged.output;
    const ByteBuffer judgedRows = readAll(dir / "rows.txt");
    const std::string rows(judgedRows.begin(), judgedRows.end());
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows.substr(0, 56), std::string(56, '=')) << rows;
    EXPECT_EQ(rows.find('x'), std::string::npos) << rows;
}

// A Deflate strip whose every row inflates but whose stream then fails its checksum: PIL fails on
// the file, so the strip is encoded again from the rows as they inflate. Written by a stronger
// compressor than the repair's, it no longer fits its place and goes at the end of the file; PIL
// and libtiff read the result, every row the original's.
TEST(PhotoTiff, StripFailingOnlyItsChecksumKeepsItsRows)
{
    TempDir dir;
    const auto made = python(std::string(kDeflateTiff) +
                             "import random, zlib\n"
                             "random.seed(0)\n"
                             "tokens = [bytes(random.randrange(4) for _ in range(6)) for _ in range(64)]\n"
                             "data = b''.join(random.choice(tokens) for _ in range(2 * 16384 // 6 + 1))\n"
                             "rows = [data[y * 256:(y + 1) * 256] for y in range(128)]\n"
                             "assert len(zlib.compress(b''.join(rows[:64]), 6)) > len(zlib.compress(b''.join(rows[:64]), 9))\n"
                             "out, offsets, strips = deflateTiff(rows, 64, 9)\n"
                             "open('" + (dir / "whole.tif").string() + "', 'wb').write(out)\n"
                             "bad = bytearray(out)\n"
                             "bad[offsets[0] + len(strips[0]) - 1] ^= 0x01\n"
                             "open('" + (dir / "check.tif").string() + "', 'wb').write(bad)\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(python("from PIL import Image\nImage.open('" + (dir / "check.tif").string() + "').load()\n").exitCode, 0);
    const RepairResult r = repairWith(requestFor(dir / "check.tif"));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    uint64_t lost = 1;
    EXPECT_TRUE(hasAction(r, "rebuild-damaged-tiff-strips", &lost));
    EXPECT_EQ(lost, 0u);
    bool named = false;
    for (const Finding& f : r.findings)
        named = named || f.message == "TIFF image data is damaged; rows 0 to 63 decode, but their strip data fails its checksum";
    EXPECT_TRUE(named);
    EXPECT_GT(r.outputSize, fs::file_size(dir / "check.tif"));
    if (test_support::toolAvailable("tiffinfo"))
        expectTiffinfoOk(r.output.path);
    const auto judged = pythonFile(dir.path(), "judge.py", kRowsJudged,
                                   quote(dir / "whole.tif") + " " + quote(r.output.path) + " " + quote(dir / "rows.txt"));
    ASSERT_EQ(judged.exitCode, 0) << judged.output;
    const ByteBuffer rows = readAll(dir / "rows.txt");
    EXPECT_EQ(std::string(rows.begin(), rows.end()), std::string(128, '='));
}
