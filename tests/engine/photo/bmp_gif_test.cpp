// BMP and GIF frame repair, judged by gifsicle, PIL and ImageMagick's identify.

#include <sstream>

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

// A 24x24 GIF from PIL whose palette holds 3B bytes and whose LZW data is noisy.
ByteBuffer makeGif(const TempDir& dir)
{
    const fs::path out = dir / "made.gif";
    const auto r = python("from PIL import Image\nimport random\nrandom.seed(7)\n"
                          "im = Image.new('P', (24, 24))\n"
                          "im.putpalette([59] * 48 + list(range(0, 240)))\n"
                          "im.putdata([random.randrange(0, 96) for _ in range(24 * 24)])\n"
                          "im.save('" + out.string() + "')\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readAll(out);
}

int pilLoads(const std::string& path)
{
    return python("from PIL import Image\nim = Image.open('" + path + "')\nim.load()\n").exitCode;
}

} // namespace

TEST(PhotoBmp, PrefixAndSizeFieldAreRepaired)
{
    TempDir dir;
    const ByteBuffer bmp = makeBmp();
    ByteBuffer damaged(10, 0x00);
    appendBytes(damaged, bmp);
    putLe32(damaged, 12, static_cast<uint32_t>(damaged.size())); // size field counts the garbage
    const auto path = dir.write("a.bmp", damaged);
    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_EQ(a.findings.size(), 2u);
    EXPECT_EQ(a.findings[0].category, HeaderDamaged);
    EXPECT_EQ(a.findings[1].category, IndexDamaged);
    const RepairResult r = repairWith(requestFor(path));
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-bmp-prefix", "repair-bmp-size"}));
    EXPECT_EQ(readAll(r.output.path), bmp);
    EXPECT_DOUBLE_EQ(r.confidence, 0.82);
    if (test_support::toolAvailable("identify")) {
        const auto id = run("identify -regard-warnings " + quote(fs::path(r.output.path)));
        EXPECT_EQ(id.exitCode, 0) << id.output;
    }
    EXPECT_EQ(pilLoads(r.output.path), 0);

    ByteBuffer zeroOffset = bmp;
    putLe32(zeroOffset, 10, 0);
    const RepairResult z = analyzeWith(requestFor(dir.write("z.bmp", zeroOffset)));
    ASSERT_EQ(z.findings.size(), 1u);
    EXPECT_EQ(z.findings[0].category, StructureInvalid);
    EXPECT_FALSE(z.findings[0].repairable);

    ByteBuffer short13 = bytesOf("BM");
    short13.resize(13, 0);
    EXPECT_EQ(analyzeWith(requestFor(dir.write("s.bmp", short13))).status.code, 27);
}

// A BMP whose first byte was zeroed ("BM" became 00 4D) while its header still describes the
// file gets its signature back; a "BM" pair inside the pixels is never taken for a header.
TEST(PhotoBmp, LostSignatureIsRestoredNotSoughtInThePixels)
{
    REQUIRE_TOOL("identify");
    TempDir dir;
    const fs::path made = dir / "made.bmp";
    // Pixels whose blue and green bytes read "BM" in the file, many times over.
    const auto r = python("from PIL import Image\n"
                          "im = Image.new('RGB', (40, 30))\n"
                          "im.putdata([(x % 256, 0x4D, 0x42) if x % 7 == 0 else (x % 256, 9, 200)\n"
                          "            for x in range(1200)])\n"
                          "im.save('" + made.string() + "')\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const ByteBuffer bmp = readAll(made);
    ASSERT_NE(findBytes(bmp, "BM", 2), npos);
    ByteBuffer damaged = bmp;
    damaged[0] = 0x00;
    const auto path = dir.write("zeroed.bmp", damaged);

    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_TRUE(a.status.ok);
    ASSERT_EQ(a.findings.size(), 1u);
    EXPECT_EQ(a.findings[0].category, HeaderDamaged);
    EXPECT_EQ(a.findings[0].offset, 0u);
    const RepairResult fixed = repairWith(requestFor(path));
    ASSERT_TRUE(fixed.status.ok) << fixed.status.message;
    EXPECT_EQ(actionIds(fixed), std::vector<std::string>{"restore-bmp-signature"});
    EXPECT_EQ(readAll(fixed.output.path), bmp);
    const auto id = run("identify -regard-warnings " + quote(fs::path(fixed.output.path)));
    EXPECT_EQ(id.exitCode, 0) << id.output;
    EXPECT_EQ(pilLoads(fixed.output.path), 0);

    // Header bytes that no longer describe the file: the pixels' "BM" pairs are still no header.
    ByteBuffer wrecked = damaged;
    std::fill(wrecked.begin(), wrecked.begin() + 30, 0);
    EXPECT_EQ(repairWith(requestFor(dir.write("wrecked.bmp", wrecked))).status.code, 27);
}

// A cut BMP keeps the rows that survived and is completed with zero rows to the size its header
// declares; a header claiming far more than the file holds is not filled.
TEST(PhotoBmp, CutPixelArrayIsFilledToItsDeclaredSize)
{
    TempDir dir;
    const ByteBuffer bmp = makeBmp(); // 4 rows of 12 bytes, bottom-up
    const ByteBuffer cut = sliceBytes(bmp, 0, bmp.size() - 20);
    const auto path = dir.write("cut.bmp", cut);
    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_EQ(a.findings.size(), 2u);
    EXPECT_EQ(a.findings[1].category, Truncated);
    EXPECT_FALSE(a.findings[1].repairable);
    EXPECT_EQ(a.findings[1].message, "BMP pixel data is cut short; the upper part of the picture is lost");
    EXPECT_EQ(a.findings[1].length, 20u);
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok);
    EXPECT_TRUE(hasAction(r, "fill-bmp-rows"));
    ByteBuffer expected = cut;
    expected.resize(bmp.size(), 0);
    EXPECT_EQ(readAll(r.output.path), expected);
    if (test_support::toolAvailable("identify")) {
        const auto id = run("identify -regard-warnings -format '%w %h' " + quote(fs::path(r.output.path)));
        EXPECT_EQ(id.exitCode, 0) << id.output;
        EXPECT_EQ(id.output, "4 4");
    }

    // Top-down rows (a negative height) lose their lower part.
    ByteBuffer topDown = cut;
    putLe32(topDown, 22, static_cast<uint32_t>(-4));
    const RepairResult t = analyzeWith(requestFor(dir.write("top.bmp", topDown)));
    ASSERT_EQ(t.findings.size(), 2u);
    EXPECT_EQ(t.findings[1].message, "BMP pixel data is cut short; the lower part of the picture is lost");

    // A header claiming a 60000 x 60000 picture in a few bytes: reported, never filled.
    ByteBuffer huge = cut;
    putLe32(huge, 18, 60000);
    putLe32(huge, 22, 60000);
    const auto hugePath = dir.write("huge.bmp", huge);
    const RepairResult h = repairWith(requestFor(hugePath));
    ASSERT_TRUE(h.status.ok);
    EXPECT_FALSE(hasAction(h, "fill-bmp-rows"));
    EXPECT_EQ(readAll(h.output.path).size(), huge.size());

    // A header whose rows times row size pass 2^64 and wrap to about 8 MB: no pixel array of
    // that size is claimed, so nothing is reported missing from it.
    ByteBuffer wrapped = cut;
    putLe32(wrapped, 18, 2147437329u);
    putLe32(wrapped, 22, 1073764984u);
    wrapped[28] = 64;
    wrapped[29] = 0;
    const RepairResult w = analyzeWith(requestFor(dir.write("wrapped.bmp", wrapped)));
    for (const auto& finding : w.findings)
        EXPECT_EQ(finding.message.find("BMP pixel data is cut short"), std::string::npos) << finding.length;
}

TEST(PhotoGif, GarbageAroundAnIntactGifIsRemoved)
{
    REQUIRE_TOOL("gifsicle");
    TempDir dir;
    const ByteBuffer gif = makeGif(dir);
    ASSERT_FALSE(gif.empty());
    ByteBuffer damaged(17, 0x3B); // trailer bytes before the header are no trailer
    appendBytes(damaged, gif);
    appendBytes(damaged, ByteBuffer(100, 0x42));
    const RepairResult r = repairWith(requestFor(dir.write("g.gif", damaged)));
    ASSERT_TRUE(r.status.ok);
    EXPECT_EQ(actionIds(r), (std::vector<std::string>{"trim-gif-tail", "trim-gif-prefix"}));
    EXPECT_EQ(readAll(r.output.path), gif);

    ByteBuffer two(40, 0x01);
    appendBytes(two, gif);
    ByteBuffer other = bytesOf("GIF87a");
    two.insert(two.begin() + 200, other.begin(), other.end());
    EXPECT_EQ(analyzeWith(requestFor(dir.write("two.gif", two))).findings.at(0).length, 40u);
}

// 3B bytes inside the colour table and the LZW data are not the trailer: a cut GIF gets its
// open data block closed and a real trailer, and nothing it still holds is cut away.
TEST(PhotoGif, TruncatedGifIsClosedAtBlockLevel)
{
    REQUIRE_TOOL("gifsicle");
    TempDir dir;
    const ByteBuffer gif = makeGif(dir);
    ASSERT_GT(gif.size(), 100u);
    const ByteBuffer cut = sliceBytes(gif, 0, gif.size() - 30);
    ASSERT_NE(findBytes(cut, ByteBuffer{0x3B}), npos); // stray 3B bytes are present
    const auto path = dir.write("cut.gif", cut);
    const RepairResult a = analyzeWith(requestFor(path));
    ASSERT_EQ(a.findings.size(), 2u);
    EXPECT_EQ(a.findings[0].category, TrailerMissing);
    // The cut fell inside the only picture's data: its lower part is lost, which no repair restores.
    EXPECT_EQ(a.findings[1].category, Truncated);
    EXPECT_FALSE(a.findings[1].repairable);
    EXPECT_EQ(a.findings[1].message, "GIF image data is cut short; the lower part of the picture is lost");
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok);
    EXPECT_TRUE(hasAction(r, "append-gif-trailer"));
    EXPECT_TRUE(hasAction(r, "reencode-cut-gif-frame"));
    EXPECT_FALSE(hasAction(r, "trim-gif-tail"));
    const ByteBuffer out = readAll(r.output.path);
    // The header and colour table (with their 3B bytes) are kept as they were.
    const uint64_t head = 13 + (3ull << ((gif.at(10) & 7) + 1));
    EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(head), out.begin()));
    EXPECT_EQ(out.back(), 0x3B);
    const auto info = run("gifsicle --info " + quote(fs::path(r.output.path)));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("1 image"), std::string::npos) << info.output;
    EXPECT_EQ(pilLoads(r.output.path), 0);
}

// GIFs from PIL and ImageMagick (one picture and animations) cut at 50 % and 90 %: the cut frame
// is decoded as far as its data goes and encoded again whole, so PIL, ImageMagick, FFmpeg and
// gifsicle all read the result; the rows that survived are the original's.
TEST(PhotoGif, CutFrameIsEncodedAgainForEveryReader)
{
    REQUIRE_TOOL("gifsicle");
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const std::string d = dir.path().string() + "/";
    const auto made = python("from PIL import Image\nimport random\nrandom.seed(9)\n"
                             "im = Image.new('RGB', (200, 150))\n"
                             "im.putdata([(random.randrange(256), (x * 5) % 256, (x // 200) % 256)\n"
                             "            for x in range(30000)])\n"
                             "im.convert('P', palette=Image.ADAPTIVE).save('" + d + "pil.gif')\n"
                             "frames = [Image.new('P', (120, 80)) for i in range(5)]\n"
                             "for f in frames:\n"
                             "    f.putdata([random.randrange(0, 200) for _ in range(120 * 80)])\n"
                             "frames[0].save('" + d + "anim.gif', save_all=True, append_images=frames[1:])\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ASSERT_EQ(run("convert -seed 2 -size 160x120 plasma:fractal " + quote(dir / "magick.gif")).exitCode, 0);
    ASSERT_EQ(run("convert -seed 3 -size 100x100 -delay 10 plasma:red-blue plasma:green-yellow plasma:white-black " +
                  quote(dir / "magicka.gif")).exitCode,
              0);
    for (const char* name : {"pil.gif", "anim.gif", "magick.gif", "magicka.gif"}) {
        const ByteBuffer gif = readAll(dir / name);
        for (const int percent : {50, 90}) {
            const std::string cutName = std::to_string(percent) + "_" + name;
            SCOPED_TRACE(cutName);
            const auto path = dir.write(cutName, sliceBytes(gif, 0, gif.size() * percent / 100));
            const RepairResult r = repairWith(requestFor(path));
            ASSERT_TRUE(r.status.ok) << r.status.message;
            EXPECT_TRUE(hasAction(r, "reencode-cut-gif-frame"));
            const fs::path out = r.output.path;
            const auto info = run("gifsicle --info " + quote(out) + " 2>&1 >/dev/null");
            EXPECT_EQ(info.output, "");
            const auto magick = run("identify -regard-warnings " + quote(out) + " && convert " + quote(out) + " null:");
            EXPECT_EQ(magick.exitCode, 0) << magick.output;
            const auto ff = run("ffmpeg -nostdin -v error -i " + quote(out) + " -f null - 2>&1");
            EXPECT_EQ(ff.exitCode, 0) << ff.output;
            EXPECT_EQ(ff.output, "");
            // Every frame loads whole, and the frames before the cut one and the rows of the
            // cut one that survived match the original's.
            const auto judged = python("from PIL import Image\n"
                                       "def frames(path):\n"
                                       "    im = Image.open(path)\n"
                                       "    out = []\n"
                                       "    try:\n"
                                       "        while True:\n"
                                       "            im.load()\n"
                                       "            out.append(im.convert('RGB'))\n"
                                       "            im.seek(im.tell() + 1)\n"
                                       "    except EOFError:\n"
                                       "        pass\n"
                                       "    return out\n"
                                       "orig = frames('" + (dir / name).string() + "')\n"
                                       "got = frames('" + out.string() + "')\n"
                                       "assert 0 < len(got) <= len(orig), len(got)\n"
                                       "for a, b in zip(orig[:len(got) - 1], got):\n"
                                       "    assert a.tobytes() == b.tobytes()\n"
                                       "a, b = orig[len(got) - 1], got[-1]\n"
                                       "w = a.size[0] * 3\n"
                                       "assert a.tobytes()[:w] == b.tobytes()[:w], 'first row differs'\n");
            EXPECT_EQ(judged.exitCode, 0) << judged.output;
        }
    }
}

// The encoder against PIL's decoder, over more codes than the table holds (clear codes) and
// every minimum code size.
TEST(PhotoGif, LzwRoundTrip)
{
    for (const int codeSize : {2, 4, 8}) {
        SCOPED_TRACE(codeSize);
        ByteBuffer pixels(300 * 200);
        uint32_t state = 12345;
        for (size_t i = 0; i < pixels.size(); ++i) {
            state = state * 1103515245u + 12345u;
            const uint32_t value = (state >> 16) % 7 == 0 ? (state >> 8) : static_cast<uint32_t>(i / 300);
            pixels[i] = static_cast<uint8_t>(value & ((1u << codeSize) - 1));
        }
        const ByteBuffer stream = encodeGifLzw(pixels, codeSize);
        ByteBuffer back(pixels.size(), 0xEE);
        EXPECT_EQ(decodeGifLzw(stream, codeSize, back), pixels.size());
        EXPECT_EQ(back, pixels);
        // Cut in half, the front still decodes to the same pixels.
        ByteBuffer half(pixels.size(), 0);
        const uint64_t got = decodeGifLzw(sliceBytes(stream, 0, stream.size() / 2), codeSize, half);
        EXPECT_GT(got, 0u);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(got), half.begin()));
    }
}

// A tiny file claiming a huge picture is not completed into one: a 35-byte GIF whose frame claims
// 16384 x 16384 pixels, a 70 KB BMP whose rows claim 384 MB. Each fails plainly, writing nothing;
// a fill the file does justify stays within a fixed multiple of its size.
TEST(PhotoBmpGif, FillsAreBoundedByTheInput)
{
    TempDir dir;
    ByteBuffer gif;
    appendString(gif, "GIF89a");
    appendLe16(gif, 16384), appendLe16(gif, 16384), appendU8(gif, 0x80), appendU8(gif, 0), appendU8(gif, 0);
    appendBytes(gif, ByteBuffer{0, 0, 0, 255, 255, 255});
    appendU8(gif, 0x2C), appendLe16(gif, 0), appendLe16(gif, 0), appendLe16(gif, 16384), appendLe16(gif, 16384);
    appendU8(gif, 0), appendU8(gif, 2), appendU8(gif, 10);
    appendBytes(gif, ByteBuffer{0x84, 0x8F, 0xA9, 0xCB});
    ASSERT_EQ(gif.size(), 35u);
    const RepairResult g = repairWith(requestFor(dir.write("claim.gif", gif)));
    EXPECT_EQ(g.status.code, 25);
    EXPECT_EQ(g.status.message, "GIF picture is mostly missing: 268435456 bytes would have to be filled from a file "
                                "of 35 bytes, more than the data that survived can stand for");
    EXPECT_FALSE(g.outputWritten);
    EXPECT_FALSE(fs::exists(dir / "claim_repaired.gif"));

    ByteBuffer bmp;
    appendString(bmp, "BM");
    appendLe32(bmp, 54 + 24000u * 16000u), appendLe32(bmp, 0), appendLe32(bmp, 54);
    appendLe32(bmp, 40), appendLe32(bmp, 8000), appendLe32(bmp, 16000), appendLe16(bmp, 1), appendLe16(bmp, 24);
    appendLe32(bmp, 0), appendLe32(bmp, 24000u * 16000u), appendLe32(bmp, 2835), appendLe32(bmp, 2835);
    appendLe32(bmp, 0), appendLe32(bmp, 0);
    bmp.resize(70000, 0x5A);
    const RepairResult b = repairWith(requestFor(dir.write("claim.bmp", bmp)));
    EXPECT_EQ(b.status.code, 27);
    EXPECT_NE(b.status.message.find("BMP picture is mostly missing"), std::string::npos) << b.status.message;
    EXPECT_FALSE(b.outputWritten);
    EXPECT_FALSE(fs::exists(dir / "claim_repaired.bmp"));

    // The same BMP claiming 600 rows: 14.4 MB filled from 70 KB is within the bound.
    putLe32(bmp, 22, 600);
    const RepairResult fit = repairWith(requestFor(dir.write("fit.bmp", bmp)));
    ASSERT_TRUE(fit.status.ok) << fit.status.message;
    EXPECT_TRUE(hasAction(fit, "fill-bmp-rows"));
    EXPECT_EQ(fit.outputSize, 54u + 24000u * 600u);
    EXPECT_LE(fit.outputSize, bmp.size() * (1 + kFillPerInputByte));
}

namespace {

// PIL's frames of a GIF, each composited as PIL shows it, read as far as PIL gets; the number of
// pixels of `candidate` equal to those of `original`, frame by frame (-1 when PIL cannot open it).
const char* kGifPixelsEqual = "from PIL import Image, ImageFile\n"
                              "import sys\n"
                              "ImageFile.LOAD_TRUNCATED_IMAGES = True\n"
                              "def frames(path):\n"
                              "    out = []\n"
                              "    try:\n"
                              "        im = Image.open(path)\n"
                              "    except Exception:\n"
                              "        return None\n"
                              "    while True:\n"
                              "        try:\n"
                              "            im.seek(len(out))\n"
                              "        except Exception:\n"
                              "            return out\n"
                              "        try:\n"
                              "            im.load()\n"
                              "        except Exception:\n"
                              "            pass\n"
                              "        out.append(list(im.convert('RGBA').getdata()))\n"
                              "def same(orig, path):\n"
                              "    got = frames(path)\n"
                              "    if got is None:\n"
                              "        return -1\n"
                              "    return sum(sum(1 for a, b in zip(f, g) if a == b) for f, g in zip(orig, got))\n";

// Pixels equal to the original's in the damaged file and in the repaired one, as PIL shows them.
std::pair<long, long> gifPixelsKept(const fs::path& original, const fs::path& damaged, const std::string& repaired)
{
    const auto r = python(std::string(kGifPixelsEqual) + "orig = frames('" + original.string() + "')\n" +
                          "print(same(orig, '" + damaged.string() + "'), same(orig, '" + repaired + "'))\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    long a = -2, b = -2;
    std::istringstream(r.output) >> a >> b;
    return {a, b};
}

} // namespace

// A GIF whose line feeds were turned into CR LF: the block structure goes astray. Where that
// happens before the first image nothing a reader opens can be written, and the repair fails
// plainly; otherwise the output opens and keeps every pixel PIL got from the damaged file.
TEST(PhotoGif, LineEndingConversionIsRepairedOrFailsPlainly)
{
    REQUIRE_TOOL("gifsicle");
    TempDir dir;
    const std::string d = dir.path().string() + "/";
    const auto made = python("from PIL import Image\nimport random\nrandom.seed(9)\n"
                             "im = Image.new('RGB', (200, 150))\n"
                             "im.putdata([(random.randrange(256), (x * 5) % 256, (x // 200) % 256)\n"
                             "            for x in range(30000)])\n"
                             "im.convert('P', palette=Image.ADAPTIVE).save('" + d + "one.gif')\n"
                             "frames = [Image.new('P', (120, 80)) for i in range(5)]\n"
                             "for f in frames:\n"
                             "    f.putdata([random.randrange(0, 200) for _ in range(120 * 80)])\n"
                             "frames[0].save('" + d + "anim.gif', save_all=True, append_images=frames[1:])\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const std::string name : {"one.gif", "anim.gif"}) {
        SCOPED_TRACE(name);
        ByteBuffer crlf;
        for (const uint8_t c : readAll(dir / name)) {
            if (c == '\n')
                crlf.push_back('\r');
            crlf.push_back(c);
        }
        const fs::path damaged = dir.write("crlf_" + name, crlf);
        const RepairResult r = repairWith(requestFor(damaged));
        if (name == "anim.gif") {
            // The conversion hit the extensions before the first frame.
            EXPECT_EQ(r.status.code, 25);
            EXPECT_EQ(r.status.message, "GIF block structure is damaged before its first image: no picture survives");
            EXPECT_FALSE(r.outputWritten);
            EXPECT_FALSE(fs::exists(dir / "crlf_anim_repaired.gif"));
            continue;
        }
        ASSERT_TRUE(r.status.ok) << r.status.message;
        const auto info = run("gifsicle --info " + quote(fs::path(r.output.path)) + " 2>&1 >/dev/null");
        EXPECT_EQ(info.output, "");
        const auto [before, after] = gifPixelsKept(dir / name, damaged, r.output.path);
        EXPECT_GT(before, 0);
        EXPECT_GE(after, before);
    }
}

// An animation whose frames draw only what changed (the rest transparent) cut inside its last
// frame: the part of that frame the data no longer holds is transparent, so the picture before
// it shows through as readers show it from the cut file, and no pixel PIL got is lost.
TEST(PhotoGif, CutTransparentFrameShowsThePictureBeforeIt)
{
    REQUIRE_TOOL("gifsicle");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const fs::path original = dir / "anim.gif";
    const auto made = run("convert -seed 4 -size 160x120 -delay 10 plasma:red-blue "
                          "\\( +clone -fill white -draw 'circle 80 60 80 90' \\) "
                          "\\( +clone -fill black -draw 'rectangle 10 10 70 50' \\) "
                          "\\( +clone -fill yellow -draw 'circle 120 90 150 110' \\) "
                          "-layers optimize-transparency " + quote(original));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer gif = readAll(original);
    // The last image's LZW data: from its code size byte to its block terminator.
    uint64_t pos = 13 + ((gif[10] & 0x80) ? 3ull << ((gif[10] & 7) + 1) : 0);
    uint64_t dataStart = 0, dataEnd = 0;
    while (pos < gif.size() && gif[pos] != 0x3B) {
        if (gif[pos] == 0x21) {
            pos += 2;
        } else {
            const uint8_t flags = gif[pos + 9];
            pos += 10 + ((flags & 0x80) ? 3ull << ((flags & 7) + 1) : 0);
            dataStart = ++pos;
        }
        while (gif[pos] != 0)
            pos += 1 + gif[pos];
        dataEnd = ++pos;
    }
    ASSERT_GT(dataEnd, dataStart + 100);
    for (const int percent : {10, 30, 60}) {
        SCOPED_TRACE(percent);
        const fs::path cut = dir.write("cut" + std::to_string(percent) + ".gif",
                                       sliceBytes(gif, 0, dataStart + (dataEnd - dataStart) * percent / 100));
        const RepairResult r = repairWith(requestFor(cut));
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, "reencode-cut-gif-frame"));
        const auto info = run("gifsicle --info " + quote(fs::path(r.output.path)) + " 2>&1 >/dev/null");
        EXPECT_EQ(info.output, "");
        const auto [before, after] = gifPixelsKept(original, cut, r.output.path);
        EXPECT_GT(before, 0);
        EXPECT_GE(after, before);
    }
}

// A large plain frame compresses far: cut just before its end, the frame is larger than the file
// could stand for, yet the pixels that would be filled are few, so it is encoded again whole.
TEST(PhotoGif, CutFrameIsJudgedByThePixelsItLacks)
{
    TempDir dir;
    const uint16_t side = 4096;
    const ByteBuffer stream = encodeGifLzw(ByteBuffer(static_cast<size_t>(side) * side, 1), 2);
    ByteBuffer gif;
    appendString(gif, "GIF89a");
    appendLe16(gif, side), appendLe16(gif, side), appendU8(gif, 0x80), appendU8(gif, 0), appendU8(gif, 0);
    appendBytes(gif, ByteBuffer{0, 0, 0, 255, 255, 255});
    appendU8(gif, 0x2C), appendLe16(gif, 0), appendLe16(gif, 0), appendLe16(gif, side), appendLe16(gif, side);
    appendU8(gif, 0), appendU8(gif, 2);
    for (uint64_t p = 0; p < stream.size(); p += 255) {
        const uint64_t piece = std::min<uint64_t>(255, stream.size() - p);
        appendU8(gif, static_cast<uint8_t>(piece));
        appendRange(gif, stream, p, piece);
    }
    const ByteBuffer cut = sliceBytes(gif, 0, gif.size() - 40);
    ASSERT_GT(static_cast<uint64_t>(side) * side, cut.size() * kFillPerInputByte);
    const auto path = dir.write("plain.gif", cut);
    const RepairResult r = repairWith(requestFor(path));
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(hasAction(r, "reencode-cut-gif-frame"));
    EXPECT_EQ(python("from PIL import Image\nim = Image.open('" + r.output.path +
                     "')\nim.load()\nassert im.size == (4096, 4096)\n")
                  .exitCode,
              0);
}
