// The index claims of ISO base media files, judged from the tables' own headers: each table's entry
// count against the bytes its box holds, and the samples all tracks index against the file's size.
// The boxes are read by the engine's ISO box reader over the file mapped read-only.

#include "app/media_index_claims.h"

#include "data_repair/file_access.h"
#include "data_repair/iso_box.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <bit>
#include <string_view>

namespace olm::repair {

namespace {

constexpr int kMaxBoxDepth = 16;
// FFmpeg keeps one index entry (24 bytes) per sample: a check indexes at most one sample for every
// four bytes of the file, and this many more for tiny files.
constexpr quint64 kSampleAllowance = 65536;
constexpr qint64 kTableHeadBytes = 32;

bool isContainer(std::string_view type)
{
    for (const std::string_view container : {"moov", "trak", "mdia", "minf", "stbl", "edts", "moof", "traf", "mfra"})
        if (type == container)
            return true;
    return false;
}

class ClaimsWalk {
public:
    ClaimsWalk(const QString& path, qint64 size, const ValidationControl& control) : size_(size), control_(control)
    {
        std::string error;
        input_ = data_repair::openInputFile(path.toStdString(), &error);
    }

    IndexClaims run()
    {
        if (input_.bytes().empty())
            return IndexClaims::Fit; // FFmpeg meets the same error and fails the check
        size_ = qint64(input_.bytes().size());
        walk(0, quint64(size_), 0);
        if (broken_ || indexedSamples_ > quint64(size_))
            return IndexClaims::Broken;
        if (tracks_ > kMaxCheckedTracks || indexedSamples_ > quint64(size_) / 4 + kSampleAllowance
            || repeatedSamples_ > quint64(size_) / 4 + kSampleAllowance)
            return IndexClaims::TooMany;
        return IndexClaims::Fit;
    }

private:
    // What one track's tables say, judged when the track ends.
    struct Track {
        bool sound = false;
        quint64 constantSize = 0;
        quint64 samples = 0;
        bool unitDurations = false; // one time-to-sample entry of duration 1
        quint64 largestChunk = 0;   // the most samples the sample-to-chunk table puts in one chunk
        quint64 edits = 0;          // FFmpeg indexes the samples again for every edit
    };

    QByteArray readAt(quint64 offset, qint64 length)
    {
        const data_repair::ByteView bytes = input_.bytes();
        if (offset > bytes.size())
            return {};
        const quint64 available = std::min<quint64>(quint64(length), bytes.size() - offset);
        return QByteArray(reinterpret_cast<const char*>(bytes.data() + offset), qsizetype(available));
    }

    void walk(quint64 start, quint64 end, int depth)
    {
        // A box cut by the end of its parent is read as far as it goes, as FFmpeg does.
        data_repair::forEachIsoBox(input_.bytes(), start, end, [&](const data_repair::IsoBox& box) {
            if (broken_ || control_.isCancelled())
                return false;
            if (box.type == "trak") {
                ++tracks_;
                track_ = Track();
                if (depth < kMaxBoxDepth)
                    walk(box.payloadStart(), box.end(), depth + 1);
                endTrack();
            } else if (isContainer(box.type)) {
                if (depth < kMaxBoxDepth)
                    walk(box.payloadStart(), box.end(), depth + 1);
            } else {
                readTable(box.type, box.payloadStart(), box.end() - box.payloadStart());
            }
            return true;
        });
    }

    // Whether `count` entries of `entryBytes` each fit in what the box has left after `used` bytes.
    void need(quint64 count, quint64 entryBytes, quint64 used, quint64 length)
    {
        if (used > length || (entryBytes > 0 && count > (length - used) / entryBytes))
            broken_ = true;
    }

    void readTable(std::string_view type, quint64 payload, quint64 length)
    {
        static constexpr std::string_view kTables[] = {"stts", "ctts", "stss", "stps", "stsc", "stco", "co64", "stsz",
                                                       "stz2", "elst", "sbgp", "trun", "tfra", "hdlr"};
        if (std::find(std::begin(kTables), std::end(kTables), type) == std::end(kTables))
            return;
        const QByteArray head = readAt(payload, std::min<quint64>(length, kTableHeadBytes));
        const auto u32 = [&](int at) -> quint64 {
            return head.size() >= at + 4 ? qFromBigEndian<quint32>(head.constData() + at) : 0;
        };
        if (head.size() < 8) {
            return; // too short to claim anything
        }
        const int version = static_cast<unsigned char>(head.at(0));
        const quint32 flags = quint32(u32(0)) & 0xFFFFFF;
        if (type == "hdlr") {
            // QuickTime has a second hdlr (the data handler's) after the media's own.
            track_.sound = track_.sound || (head.size() >= 12 && head.mid(8, 4) == "soun");
        } else if (type == "stts") {
            need(u32(4), 8, 8, length);
            track_.unitDurations = u32(4) == 1 && u32(12) == 1;
        } else if (type == "ctts") {
            need(u32(4), 8, 8, length);
        } else if (type == "stss" || type == "stps" || type == "stco") {
            need(u32(4), 4, 8, length);
        } else if (type == "stsc") {
            need(u32(4), 12, 8, length);
            const quint64 entries = std::min<quint64>(u32(4), length >= 8 ? (length - 8) / 12 : 0);
            const data_repair::ByteView bytes = input_.bytes();
            for (quint64 i = 0; i < entries; ++i)
                track_.largestChunk = std::max<quint64>(track_.largestChunk, qFromBigEndian<quint32>(bytes.data() + payload + 8 + i * 12 + 4));
        } else if (type == "co64") {
            need(u32(4), 8, 8, length);
        } else if (type == "stsz") {
            const quint64 constant = u32(4);
            const quint64 count = u32(8);
            if (constant == 0)
                need(count, 4, 12, length);
            track_.constantSize = constant;
            track_.samples += count;
        } else if (type == "stz2") {
            const quint64 fieldBits = head.size() >= 8 ? static_cast<unsigned char>(head.at(7)) : 0;
            const quint64 count = u32(8);
            if (fieldBits != 4 && fieldBits != 8 && fieldBits != 16)
                broken_ = true;
            else if (12 > length || (count * fieldBits + 7) / 8 > length - 12)
                broken_ = true;
            track_.samples += count;
        } else if (type == "elst") {
            need(u32(4), version == 1 ? 20 : 12, 8, length);
            track_.edits += u32(4);
        } else if (type == "sbgp") {
            const int at = version == 1 ? 12 : 8;
            need(u32(at), 8, quint64(at) + 4, length);
        } else if (type == "trun") {
            const quint64 count = u32(4);
            const quint64 used = 8 + ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
            need(count, 4 * quint64(std::popcount(flags & 0xF00)), used, length);
            indexedSamples_ += count; // every fragment sample has an index entry
        } else if (type == "tfra") {
            const quint32 sizes = quint32(u32(8));
            const quint64 entry = (version == 1 ? 16 : 8) + ((sizes >> 4) & 3) + ((sizes >> 2) & 3) + (sizes & 3) + 3;
            need(u32(12), entry, 16, length);
        }
    }

    void endTrack()
    {
        // Samples of a constant size: one chunk of them must fit in the file.
        if (track_.constantSize != 0 && track_.largestChunk > quint64(size_) / track_.constantSize)
            broken_ = true;
        // Uncompressed sound of constant sample size is indexed a chunk at a time; its sample count
        // counts audio frames, not bytes (compressed QuickTime sound states one byte per frame).
        if (track_.constantSize != 0 && track_.sound && track_.unitDurations)
            return;
        if (track_.constantSize != 0 && track_.samples > quint64(size_) / track_.constantSize)
            broken_ = true; // the samples' bytes cannot be in this file
        indexedSamples_ += track_.samples;
        // Every edit indexes the track's samples again.
        const quint64 edits = std::max<quint64>(track_.edits, 1);
        const quint64 limit = std::numeric_limits<quint64>::max() / 2;
        const quint64 repeated = track_.samples > limit / edits ? limit : track_.samples * edits;
        repeatedSamples_ = std::min(limit, repeatedSamples_ + repeated);
    }

    data_repair::InputFile input_;
    qint64 size_;
    const ValidationControl& control_;
    Track track_;
    quint64 indexedSamples_ = 0;
    quint64 repeatedSamples_ = 0; // with the repeats of edit lists
    int tracks_ = 0;
    bool broken_ = false;
};

} // namespace

IndexClaims readIsoIndexClaims(const QString& path, qint64 size, const ValidationControl& control)
{
    if (size <= 0)
        return IndexClaims::Fit;
    ClaimsWalk walk(path, size, control);
    return walk.run();
}

} // namespace olm::repair
