#include <gtest/gtest.h>

#include <string>

#include "media/iso_track.h"
#include "test_support.h"

using namespace data_repair;
using test_support::concat;

namespace {

ByteBuffer box(std::string_view type, const ByteBuffer& payload) {
    ByteBuffer out;
    appendBe32(out, static_cast<uint32_t>(8 + payload.size()));
    appendString(out, type);
    appendBytes(out, payload);
    return out;
}

// A moov with one trak holding `mdiaChildren` in its mdia; the box after the moov ("free",
// holding "XXXX") is what a reader that runs past a cut box would take.
ByteBuffer moovWithMdia(const ByteBuffer& mdiaChildren) {
    return concat({box("moov", box("trak", box("mdia", mdiaChildren))), box("free", bytesOf("XXXX"))});
}

IsoBox firstTrak(const ByteBuffer& bytes) {
    return parseIsoBox(bytes, 8, bytes.size());
}

} // namespace

// The handler type sits 8 payload bytes into the hdlr, the first sample entry's type 12 into the
// stsd; a box cut before them names none, whatever follows it.
TEST(IsoTrack, HandlerAndSampleEntryStayInsideTheirBoxes) {
    const auto hdlr = [](size_t payloadBytes) {
        ByteBuffer payload = concat({ByteBuffer(8, 0), bytesOf("vide"), ByteBuffer(12, 0)});
        payload.resize(payloadBytes);
        return box("hdlr", payload);
    };
    const auto stbl = [](size_t payloadBytes) {
        ByteBuffer payload = concat({ByteBuffer(4, 0), ByteBuffer{0, 0, 0, 1}, ByteBuffer{0, 0, 0, 16},
                                     bytesOf("avc1"), ByteBuffer(8, 0)});
        payload.resize(payloadBytes);
        return box("minf", box("stbl", box("stsd", payload)));
    };
    struct Case {
        const char* name;
        size_t handlerBytes, stsdBytes;
        std::string handler, entry;
    };
    const Case cases[] = {
        {"whole", 32, 24, "vide", "avc1"},
        {"fields end with their boxes", 12, 16, "vide", "avc1"},
        {"cut inside the fields", 10, 14, "", ""},
        {"cut before the fields", 8, 12, "", ""},
        {"only version and flags", 4, 4, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stsd and hdlr are each the last box of their parents, so a cut one is followed by
        // the bytes of the box after the moov.
        const ByteBuffer entry = moovWithMdia(stbl(c.stsdBytes));
        EXPECT_EQ(isoSampleEntryType(entry, firstTrak(entry)), c.entry);
        const ByteBuffer handler = moovWithMdia(hdlr(c.handlerBytes));
        EXPECT_EQ(isoHandlerType(handler, firstTrak(handler)), c.handler);
    }
    const ByteBuffer none = moovWithMdia(ByteBuffer{});
    EXPECT_EQ(isoHandlerType(none, firstTrak(none)), "");
    EXPECT_EQ(isoSampleEntryType(none, firstTrak(none)), "");
}

// A duration is written where the header's version puts it, and never past the copied box into
// the box after it.
TEST(IsoTrack, DurationPatchStaysInsideTheBox) {
    const auto header = [](std::string_view type, uint8_t version, size_t payloadBytes) {
        ByteBuffer payload{version, 0, 0, 0};
        payload.resize(payloadBytes, 0x11);
        return box(type, payload);
    };
    struct Case {
        const char* name;
        std::string type;
        uint8_t version;
        size_t payloadBytes;
        uint64_t at;     // box offset of the duration, npos when nothing may be written
        unsigned width;
    };
    const Case cases[] = {
        {"mvhd version 0", "mvhd", 0, 100, 24, 4},
        {"mvhd version 1", "mvhd", 1, 112, 32, 8},
        {"mdhd version 1 field ends with the box", "mdhd", 1, 32, 32, 8},
        {"tkhd version 0", "tkhd", 0, 84, 28, 4},
        {"tkhd version 1", "tkhd", 1, 96, 36, 8},
        {"tkhd version 1 cut inside the field", "tkhd", 1, 32, npos, 0},
        {"mdhd version 1 cut inside the field", "mdhd", 1, 28, npos, 0},
        {"mvhd version 0 cut before the field", "mvhd", 0, 16, npos, 0},
        {"another box", "free", 0, 100, npos, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteBuffer copied = header(c.type, c.version, c.payloadBytes);
        const ByteBuffer next = box("free", bytesOf("XXXXXXXX"));
        ByteBuffer out = concat({ByteBuffer{0xEE, 0xEE}, copied, next});
        const ByteBuffer before = out;
        patchIsoDuration(out, 2, copied.size(), 0x0102030405ull);
        ByteBuffer expected = before;
        if (c.at != npos) {
            if (c.width == 8)
                putBe64(expected, 2 + c.at, 0x0102030405ull);
            else
                putBe32(expected, 2 + c.at, 0xFFFFFFFFu); // saturated
        }
        EXPECT_EQ(out, expected);
    }
}

// The first time-to-sample entry gives a track's frame duration only when the whole entry lies
// inside the stts, also behind a 64-bit box header.
TEST(IsoTrack, FirstSampleDeltaStaysInsideTheStts) {
    const auto stts = [](bool largeHeader, uint32_t entries, size_t entryBytes) {
        ByteBuffer payload(4, 0);
        appendBe32(payload, entries);
        ByteBuffer entry;
        appendBe32(entry, 30);
        appendBe32(entry, 1001);
        entry.resize(entryBytes);
        appendBytes(payload, entry);
        if (!largeHeader)
            return box("stts", payload);
        ByteBuffer out;
        appendBe32(out, 1);
        appendString(out, "stts");
        appendBe64(out, 16 + payload.size());
        appendBytes(out, payload);
        return out;
    };
    struct Case {
        const char* name;
        bool largeHeader;
        uint32_t entries;
        size_t entryBytes;
        uint32_t expected;
    };
    const Case cases[] = {
        {"whole entry", false, 1, 8, 1001},
        {"whole entry, 64-bit header", true, 1, 8, 1001},
        {"entry cut short", false, 1, 4, 0},
        {"entry cut short, 64-bit header", true, 1, 0, 0},
        {"no entries", false, 0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteBuffer bytes = moovWithMdia(box("minf", box("stbl", stts(c.largeHeader, c.entries, c.entryBytes))));
        EXPECT_EQ(isoFirstSampleDelta(bytes, firstTrak(bytes)), c.expected);
    }
}

// The NAL length size sits 4 payload bytes into an avcC and 21 into an hvcC; a configuration box
// too short to hold it names none, whatever bytes follow it in the sample entry.
TEST(IsoTrack, NalLengthSizeStaysInsideTheConfigurationBox) {
    const auto track = [](const char* entryType, const char* configType, size_t configBytes) {
        ByteBuffer config(configBytes, 0);
        if (configBytes > 0)
            config.back() = 0xFD; // the last payload byte: length size 2 where it is the field
        ByteBuffer entry = concat({box(configType, config), ByteBuffer(40, 0x03)});
        ByteBuffer sampleEntry;
        appendBe32(sampleEntry, static_cast<uint32_t>(8 + entry.size()));
        appendString(sampleEntry, entryType);
        appendBytes(sampleEntry, entry);
        ByteBuffer stsd = concat({ByteBuffer(4, 0), ByteBuffer{0, 0, 0, 1}, sampleEntry});
        return moovWithMdia(box("minf", box("stbl", box("stsd", stsd))));
    };
    struct Case {
        const char* name;
        const char* entry;
        const char* config;
        size_t configBytes;
        uint32_t expected;
    };
    const Case cases[] = {
        {"avcC holding the field", "avc1", "avcC", 5, 2},
        {"avcC cut before it", "avc1", "avcC", 4, 0},
        {"hvcC holding the field", "hvc1", "hvcC", 22, 2},
        {"hvcC cut before it", "hvc1", "hvcC", 21, 0},
        {"hvcC of a few bytes", "hev1", "hvcC", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteBuffer bytes = track(c.entry, c.config, c.configBytes);
        EXPECT_EQ(isoNalLengthSize(bytes, firstTrak(bytes), c.entry), c.expected);
    }
}
