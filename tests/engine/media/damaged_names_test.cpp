// A box or chunk whose size runs past the end of the file is named in its finding only when its
// type is one the format defines: four printable bytes read from damaged data ("t1Mt", where
// inserted bytes moved the media under the index) are no part of the file, and the window would
// show them as one.

#include <gtest/gtest.h>

#include <string>

#include "audio_test_support.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"

using namespace data_repair;
using mp4_fixtures::box;
using test_support::concat;

namespace {

// A header whose size (8 KiB) runs past what follows it.
ByteBuffer overrunningHeader(std::string_view type)
{
    ByteBuffer out;
    appendBe32(out, 0x2000);
    appendString(out, type);
    return out;
}

// A recording with its index in front and 4 KiB inserted at 40 % of the file: the media box now
// ends 4 KiB before the end of the file, where the last 4 KiB of the media start with `type`.
ByteBuffer mp4WithInsertedBytes(std::string_view type)
{
    ByteBuffer media(16384, 0x11);
    const ByteBuffer header = overrunningHeader(type);
    std::copy(header.begin(), header.end(), media.end() - 4096);
    ByteBuffer file = concat({mp4_fixtures::ftyp(), box("moov", box("mvhd", ByteBuffer(100, 0))), box("mdat", media)});
    const auto at = file.begin() + static_cast<long>(file.size() * 4 / 10);
    file.insert(at, 4096, 0x5A);
    return file;
}

ByteBuffer m4aWithTail(std::string_view type)
{
    const ByteBuffer brands = concat({bytesOf("M4A "), {0, 0, 0, 0}, bytesOf("M4A isom")});
    return concat({box("ftyp", brands), box("moov", box("mvhd", ByteBuffer(100, 0))), box("mdat", ByteBuffer(512, 0x21)),
                   overrunningHeader(type), ByteBuffer(100, 0x5A)});
}

ByteBuffer wavChunk(std::string_view id, const ByteBuffer& payload, uint32_t declared)
{
    ByteBuffer out;
    appendString(out, id);
    appendLe32(out, declared);
    appendBytes(out, payload);
    return out;
}

ByteBuffer wavWithTail(std::string_view id)
{
    // 8 kHz mono 16-bit PCM.
    const ByteBuffer fmt = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};
    const ByteBuffer body = concat({bytesOf("WAVE"), wavChunk("fmt ", fmt, 16), wavChunk("data", ByteBuffer(400, 0), 400),
                                    wavChunk(id, ByteBuffer(10, 0x5A), 1000)});
    ByteBuffer riff = bytesOf("RIFF");
    appendLe32(riff, static_cast<uint32_t>(body.size()));
    return concat({riff, body});
}

RepairResult analyze(const test_support::TempDir& dir, const std::string& name, const ByteBuffer& bytes)
{
    const auto input = dir.write(name, bytes);
    if (name.ends_with(".mp4"))
        return VideoRepairer().analyze(test_support::requestFor(input, Analyze), nullptr);
    return audio_test::analyzeAudio(input);
}

} // namespace

TEST(DamagedNames, AnOverrunningBoxIsNamedOnlyByATypeTheFormatDefines)
{
    struct Case {
        const char* file;
        ByteBuffer bytes;
        std::string message; // the finding about the overrunning box
    };
    const Case cases[] = {
        {"inserted.mp4", mp4WithInsertedBytes("t1Mt"), "top-level atom size overran file and can be clamped"},
        {"inserted-free.mp4", mp4WithInsertedBytes("free"), "top-level atom size overran file and can be clamped: free"},
        {"tail.m4a", m4aWithTail("t1Mt"), "M4A atom size overran file and can be clamped"},
        {"tail-free.m4a", m4aWithTail("free"), "M4A atom size overran file and can be clamped: free"},
        {"tail.wav", wavWithTail("t1Mt"), "WAV chunk size overruns file and can be clamped"},
        {"tail-list.wav", wavWithTail("LIST"), "WAV chunk size overruns file and can be clamped: LIST"},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RepairResult result = analyze(dir, c.file, c.bytes);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        const Finding* found = nullptr;
        for (const Finding& finding : result.findings) {
            EXPECT_EQ(finding.message.find("t1Mt"), std::string::npos) << finding.message;
            if (finding.category == Truncated && finding.message.starts_with(c.message.substr(0, 20)))
                found = &finding;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->message, c.message);
        EXPECT_TRUE(found->repairable);
    }
}
