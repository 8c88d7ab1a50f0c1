// Another file written after the user's (two files copied into one, recordings joined byte for
// byte): every format comes back as the user's file alone, says what it left out, and is never
// handed back as a sound file. Fixtures are made by Debian's tools; their decoders judge.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data_repair/engine.h"
#include "data_repair/file_after.h"
#include "test_support.h"

using namespace data_repair;
using test_support::quote;
using test_support::readAll;
using test_support::run;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Asks ffmpeg for bit-exact output on a single thread, so a fixture made twice from the same
// arguments is expected to come out with the same bytes, and the content comparisons below stay
// stable.
const std::string kBitexact = " -fflags +bitexact -flags:v +bitexact -threads 1 ";

// A picture or recording made by ffmpeg from a test source; `pattern` tells the user's file from
// the other one, `seconds` makes their lengths differ too.
bool ffmpegMakes(const fs::path& out, const std::string& pattern, const std::string& seconds,
                 const std::string& codec, const std::string& size = "64x48")
{
    // "sine" builds an audio-only source at 8000 Hz lasting `seconds`. Any other pattern is taken
    // as a video source with a size and 25 frames per second. For example, "testsrc", "1" and
    // "64x48" give "testsrc=d=1:s=64x48:r=25".
    const std::string input = pattern == "sine" ? "sine=frequency=440:sample_rate=8000:d=" + seconds
                                                : pattern + "=d=" + seconds + ":s=" + size + ":r=25";
    // Success is judged by ffmpeg's exit code alone. -nostdin keeps ffmpeg off the test's standard
    // input, and -y lets it overwrite `out`.
    return run("ffmpeg -nostdin -v error -y -f lavfi -i " + input + " " + codec + kBitexact + quote(out)).exitCode == 0;
}

// A one-page PDF whose page says `words`, with a correct cross-reference table.
std::string textPdf(const std::string& words)
{
    // `words` is placed unescaped inside a PDF literal string, so callers pass text without
    // parentheses or backslashes.
    const std::string stream = "BT /F1 12 Tf 20 100 Td (" + words + ") Tj ET";
    // Objects are numbered by their position from 1: catalog, page tree, page, content stream,
    // font. The "N 0 R" references inside them depend on this order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's "N 0
        // obj" line, which is what its cross-reference entry must hold.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table starts at object 0 and has one more entry than there are objects. Its first entry
    // is the free entry for object 0, with generation 65535.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        // Each entry is exactly 20 bytes. An offset of 9 gives "0000000009 00000 n \n", and the
        // 24-byte buffer holds that plus the terminating NUL.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // /Size counts object 0 too. startxref gives the byte offset of the "xref" keyword recorded
    // above.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

const char* const kPython = "/usr/bin/python3";

// What an independent reader makes of a file; empty when it cannot read it.
std::string mediaContent(const fs::path& file)
{
    // -count_frames decodes every stream, so each line carries codec, size and the number of
    // frames actually decoded. An output that kept the appended recording's frames, or lost some
    // of its own, reads differently.
    const auto probe = run("ffprobe -v error -count_frames -show_entries stream=codec_name,width,height,nb_read_frames "
                           "-of csv=p=0 " + quote(file));
    // An empty result on failure lets the test's non-empty check reject a fixture the reader
    // cannot open.
    return probe.exitCode == 0 ? probe.output : std::string();
}

std::string pdfContent(const fs::path& file)
{
    const auto pages = run("qpdf --show-npages " + quote(file));
    const auto text = run("pdftotext -q " + quote(file) + " -");
    // The content is the page count followed by the extracted text, and it counts only when both
    // tools succeed.
    return pages.exitCode == 0 && text.exitCode == 0 ? "pages " + pages.output + text.output : std::string();
}

std::string pictureContent(const fs::path& file)
{
    // Pillow's load() decodes the whole image. The printed line holds format, size, mode and an
    // MD5 of the decoded pixels, so two files match only if they decode to the same pixels in the
    // same format.
    const auto read = run(std::string(kPython) + " -c " +
                          quote("import sys, hashlib\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nim.load()\n"
                                "print(im.format, im.size, im.mode, hashlib.md5(im.tobytes()).hexdigest())\n") +
                          " " + quote(file));
    return read.exitCode == 0 ? read.output : std::string();
}

std::string officeContent(const fs::path& file)
{
    // Lists every stream of the compound file in sorted path order, with an MD5 of each stream's
    // bytes.
    const auto read = run(std::string(kPython) + " -c " +
                          quote("import sys, hashlib, olefile\no = olefile.OleFileIO(sys.argv[1])\n"
                                "for p in sorted(o.listdir()):\n"
                                "    print('/'.join(p), hashlib.md5(o.openstream(p).read()).hexdigest())\n") +
                          " " + quote(file));
    return read.exitCode == 0 ? read.output : std::string();
}

// The text a reader takes from an RTF file: the words outside control words and the font table.
std::string rtfContent(const fs::path& file)
{
    // The assert makes the script exit nonzero, and so the content empty, unless the text starts
    // with "{\rtf" and ends with "}" once trailing line breaks are dropped. Then the font table,
    // the control words (letters, an optional signed number, an optional space) and the braces are
    // removed, so "{\b own}" reads as "own".
    const auto read = run(std::string(kPython) + " -c " +
                          quote("import sys, re\ns = open(sys.argv[1], 'rb').read().decode('latin-1')\n"
                                "assert s.startswith('{\\\\rtf') and s.rstrip('\\r\\n').endswith('}')\n"
                                "s = re.sub(r'\\{\\\\fonttbl.*?\\}\\}', '', s)\n"
                                "s = re.sub(r'\\\\[a-z]+-?[0-9]* ?', '', s)\n"
                                "print(re.sub(r'[{}]', '', s).strip())\n") +
                          " " + quote(file));
    return read.exitCode == 0 ? read.output : std::string();
}

// A small word-processing package written with Python's zipfile; `user` chooses its text.
bool packageFormat(const fs::path& out, bool user)
{
    // The package has a content-types entry, a relationship pointing at word/document.xml, and a
    // document whose single run of text is argv[2]. Entries are deflate-compressed.
    const std::string code =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('[Content_Types].xml', '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
        "z.writestr('_rels/.rels', '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>')\n"
        "z.writestr('word/document.xml', '<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats."
        "org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>' + sys.argv[2] + '</w:t></w:r></w:p></w:body>"
        "</w:document>')\n"
        "z.close()\n";
    // The two fixtures differ only in that run of text.
    return run(std::string(kPython) + " -c " + quote(code) + " " + quote(out) + " " +
               (user ? "user-words" : "other-words"))
               .exitCode == 0;
}

std::string packageContent(const fs::path& file)
{
    // testzip checks every entry's CRC, and a failed assertion empties the content. Entries are
    // then listed by sorted name with an MD5 of their uncompressed bytes.
    const auto read = run(std::string(kPython) + " -c " +
                          quote("import sys, hashlib, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                "assert z.testzip() is None\n"
                                "for n in sorted(z.namelist()):\n"
                                "    print(n, hashlib.md5(z.read(n)).hexdigest())\n") +
                          " " + quote(file));
    return read.exitCode == 0 ? read.output : std::string();
}

using Make = std::function<bool(const fs::path& out, bool user)>;
using Content = std::string (*)(const fs::path&);

// One row of the table. `make` writes the user's fixture when given true and the other one when
// given false. `content` is the independent reader both are judged by, and `kind` selects the
// repair that runs.
struct Format {
    std::string extension;
    FileKind kind;
    Make make;
    Content content;
    // Whether a second file of the same format after the user's is told apart: a transport stream
    // of the same packet size continues the packet grid, and its packets do not say where one
    // recording ends.
    bool tellsSameFormat = true;
};

// A legacy Office file as the document tests write it (ole_files.py: a Word text with its piece
// table, an Excel workbook of records, a PowerPoint deck), its words seeded.
Make oleFormat(const std::string& kind)
{
    // [=] copies `kind` into the returned function, so it outlives the argument. The script is
    // given the output path, the kind, and 1 for the user's file or 2 for the other.
    return [=](const fs::path& out, bool user) {
        return run(std::string(kPython) + " " +
                   quote(fs::path(KORVEX_SOURCE_DIR) / "tests/engine/document/ole_files.py") + " " + quote(out) + " " +
                   kind + " " + (user ? "1" : "2"))
                   .exitCode == 0;
    };
}

Make ffmpegFormat(const std::string& codec, const std::string& pattern = "testsrc")
{
    return [=](const fs::path& out, bool user) {
        // The user's file is `pattern` for 1 second; the other is smptebars, or the same sine, for
        // 2 seconds. Audio fixtures therefore differ only in length, video fixtures in pictures as
        // well.
        return ffmpegMakes(out, user ? pattern : (pattern == "sine" ? "sine" : "smptebars"), user ? "1" : "2", codec);
    };
}

// A raw H.264/HEVC stream tells where it ends only by a change of configuration (an encoder may
// write its whole opening again before every key picture): the other recording has another size.
Make rawVideoFormat(const std::string& codec)
{
    return [=](const fs::path& out, bool user) {
        // Besides the other pattern and length, the other recording is 80x64 rather than 64x48,
        // which changes its configuration.
        return ffmpegMakes(out, user ? "testsrc" : "smptebars", user ? "1" : "2", codec, user ? "64x48" : "80x64");
    };
}

Make pictureFormat(const std::string& codec)
{
    return [=](const fs::path& out, bool user) {
        // A single frame. The other picture is smptebars at 32x32, so its size differs from the
        // user's 64x48.
        return run("ffmpeg -nostdin -v error -y -f lavfi -i " + std::string(user ? "testsrc" : "smptebars") +
                   "=s=" + (user ? "64x48" : "32x32") + " -frames:v 1 " + codec + kBitexact + quote(out))
                   .exitCode == 0;
    };
}

// Runs x265 without a thread pool, with one frame thread and with no logging.
const std::string kX265 = " -x265-params pools=none:frame-threads=1:log-level=none ";

std::vector<Format> formats()
{
    return {
        {"mp4", Video, ffmpegFormat("-c:v mpeg4"), mediaContent},
        {"mov", Video, ffmpegFormat("-c:v mpeg4"), mediaContent},
        {"avi", Video, ffmpegFormat("-c:v mpeg4"), mediaContent},
        {"mkv", Video, ffmpegFormat("-c:v mpeg4"), mediaContent},
        {"webm", Video, ffmpegFormat("-c:v libvpx -deadline good -cpu-used 5"), mediaContent},
        {"flv", Video, ffmpegFormat("-c:v flv"), mediaContent},
        {"wmv", Video, ffmpegFormat("-c:v wmv2"), mediaContent},
        {"mpg", Video, ffmpegFormat("-c:v mpeg2video -f mpeg"), mediaContent},
        {"h264", Video, rawVideoFormat("-c:v libx264 -pix_fmt yuv420p -f h264"), mediaContent},
        {"hevc", Video, rawVideoFormat("-c:v libx265 -pix_fmt yuv420p -f hevc" + kX265), mediaContent},
        {"mxf", Video, ffmpegFormat("-c:v mpeg2video -f mxf"), mediaContent},
        {"ts", Video, ffmpegFormat("-c:v mpeg2video -f mpegts"), mediaContent, false},
        {"m4a", Audio, ffmpegFormat("-c:a aac", "sine"), mediaContent},
        {"ogg", Audio, ffmpegFormat("-c:a libvorbis", "sine"), mediaContent},
        {"wav", Audio, ffmpegFormat("-c:a pcm_s16le", "sine"), mediaContent},
        {"wma", Video, ffmpegFormat("-c:a wmav2", "sine"), mediaContent},
        {"mp3", Audio, ffmpegFormat("-c:a libmp3lame", "sine"), mediaContent},
        // A raw ADTS stream, like a transport stream, does not say where one recording ends.
        {"aac", Audio, ffmpegFormat("-c:a aac -f adts", "sine"), mediaContent, false},
        {"flac", Audio, ffmpegFormat("-c:a flac", "sine"), mediaContent},
        {"jpg", Photo, pictureFormat("-c:v mjpeg -pix_fmt yuvj420p"), pictureContent},
        {"png", Photo, pictureFormat("-c:v png"), pictureContent},
        {"gif", Photo, pictureFormat("-c:v gif"), pictureContent},
        {"bmp", Photo, pictureFormat("-c:v bmp"), pictureContent},
        {"tif", Photo, pictureFormat("-c:v tiff"), pictureContent},
        {"pdf", Document,
         [](const fs::path& out, bool user) {
             // The temporary stream is destroyed at the end of the statement, which flushes and
             // closes it before the existence check. Success is judged by the file existing alone.
             std::ofstream(out, std::ios::binary) << textPdf(user ? "the user's own words" : "words of the appended one");
             return fs::exists(out);
         },
         pdfContent},
        {"rtf", Document,
         [](const fs::path& out, bool user) {
             std::ofstream(out, std::ios::binary)
                 << "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 " << (user ? "the user's {\\b own} words\\}" : "words of the appended one")
                 << "\\par}\r\n";
             return fs::exists(out);
         },
         rtfContent},
        {"docx", Document, packageFormat, packageContent},
        {"doc", Document, oleFormat("doc97"), officeContent},
        {"xls", Document, oleFormat("xls8"), officeContent},
        {"ppt", Document, oleFormat("ppt97"), officeContent},
    };
}

RepairResult repairAs(FileKind kind, const fs::path& input)
{
    // Anything that is not Video, Audio or Photo goes to the document repair.
    const auto factory = createFileRepairFactory();
    const RepairRequest request = test_support::requestFor(input);
    switch (kind) {
    case Video:
        return factory->createVideoRepair()->repair(request, nullptr);
    case Audio:
        return factory->createAudioRepair()->repair(request, nullptr);
    case Photo:
        return factory->createPhotoRepair()->repair(request, nullptr);
    default:
        return factory->createDocumentRepair()->repair(request, nullptr);
    }
}

} // namespace

TEST(FileAfterTable, EveryFormatComesBackAsTheUsersFileAloneAndSaysWhatItLeftOut)
{
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("ffprobe");
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    const TempDir dir;
    // The file of another kind written after the user's: a photo, or after a photo a document.
    const fs::path photo = dir / "other-kind.jpg";
    // The other-kind photo is the "other" JPEG, smptebars at 32x32.
    ASSERT_TRUE(pictureFormat("-c:v mjpeg -pix_fmt yuvj420p")(photo, false));
    const fs::path document = dir.write("other-kind.pdf", textPdf("words of another document"));

    for (const Format& format : formats()) {
        SCOPED_TRACE(format.extension);
        const fs::path user = dir / ("user." + format.extension);
        const fs::path other = dir / ("other." + format.extension);
        ASSERT_TRUE(format.make(user, true));
        // Both fixtures must be readable and must read differently. Otherwise an output equal to
        // the other file, or to the joined file, could not be told from the user's.
        ASSERT_TRUE(format.make(other, false));
        const std::string own = format.content(user);
        ASSERT_FALSE(own.empty());
        ASSERT_NE(own, format.content(other));
        const ByteBuffer userBytes = readAll(user);

        // Photos get the PDF appended and every other format gets the JPEG, so the appended file
        // is never read by the same decoder family as the user's.
        const fs::path otherKind = format.kind == Photo ? document : photo;
        std::vector<fs::path> afters{otherKind};
        // The same-format file is tried first, and only for formats whose boundary can be told.
        if (format.tellsSameFormat)
            afters.insert(afters.begin(), other);
        for (const fs::path& after : afters) {
            SCOPED_TRACE(after.filename().string());
            const ByteBuffer afterBytes = readAll(after);
            // The input is the user's bytes followed directly by the appended file's, named for
            // example "joined-other.mp4" or "joined-other-kind.mp4".
            const fs::path joined = dir.write("joined-" + after.stem().string() + "." + format.extension,
                                              test_support::concat({userBytes, afterBytes}));
            const RepairResult result = repairAs(format.kind, joined);
            ASSERT_TRUE(result.status.ok) << result.status.message;
            ASSERT_TRUE(result.outputWritten);

            const fs::path output = pathFromUtf8(result.output.path);
            EXPECT_EQ(format.content(output), own);
            // Strictly shorter than the joined input, so something was left out even if a reader
            // would ignore trailing bytes.
            EXPECT_LT(fs::file_size(output), userBytes.size() + afterBytes.size());

            const Finding* named = nullptr;
            for (const Finding& finding : result.findings)
                if (finding.message.rfind(kFileAfterFinding, 0) == 0)
                    named = &finding;
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(named->severity, Warning);
            // The finding covers exactly the appended file. For a 1234-byte JPEG, its length is
            // 1234 and its message contains "1234 bytes".
            EXPECT_EQ(named->length, afterBytes.size());
            EXPECT_NE(named->message.find(std::to_string(afterBytes.size()) + " bytes"), std::string::npos);
            EXPECT_TRUE(test_support::hasAction(result, "leave-out-file-after"));
            // Removes this output before the next case writes its own into the same folder.
            fs::remove(output);
        }
    }
}

TEST(FileAfterTable, AnOpeningWrittenAgainBeforeEveryKeyPictureIsTheSameRecording)
{
    // x265 writes its parameter sets and its own message again before every key picture; x264
    // repeats its parameter sets when asked. Nothing follows these recordings but zeros, and the
    // whole recording comes back.
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("ffprobe");
    struct Case {
        std::string extension;
        std::string codec;
        std::string openingUnit; // the first unit of the opening: a VPS, or an SPS
    };
    // keyint=10 and min-keyint=10 force a key picture every 10 frames. Two seconds at 25 fps give
    // 50 frames, so about five openings, which is above the three the check requires.
    const std::vector<Case> cases = {
        {"hevc", "-c:v libx265 -pix_fmt yuv420p -f hevc -x265-params pools=none:frame-threads=1:log-level=none:keyint=10:min-keyint=10",
         std::string("\x00\x00\x01\x40\x01", 5)},
        {"h264", "-c:v libx264 -pix_fmt yuv420p -f h264 -threads 1 -x264-params keyint=10:min-keyint=10:repeat-headers=1",
         std::string("\x00\x00\x01\x67", 4)},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const fs::path user = dir / ("keyed." + c.extension);
        ASSERT_TRUE(ffmpegMakes(user, "testsrc", "2", c.codec));
        const ByteBuffer bytes = readAll(user);
        const std::string text(bytes.begin(), bytes.end());
        size_t openings = 0;
        // Counts every occurrence of the opening unit's bytes, searching again one byte past each
        // hit.
        for (size_t at = text.find(c.openingUnit); at != std::string::npos; at = text.find(c.openingUnit, at + 1))
            ++openings;
        ASSERT_GE(openings, 3u) << "the fixture must repeat its opening";

        ByteBuffer padded = bytes;
        // 64 << 10 is 65536 zero bytes after the recording.
        padded.resize(bytes.size() + (64 << 10), 0);
        const fs::path input = dir.write("padded." + c.extension, padded);
        const RepairResult result = repairAs(Video, input);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_FALSE(test_support::hasAction(result, "leave-out-file-after"));
        for (const Finding& finding : result.findings)
            EXPECT_NE(finding.message.rfind(kFileAfterFinding, 0), 0u) << finding.message;
        // The repair may write no output here. When it does, the output must decode exactly like
        // the unpadded recording.
        if (result.outputWritten) {
            EXPECT_EQ(mediaContent(pathFromUtf8(result.output.path)), mediaContent(user));
        }
    }
}
