#include "media/video_repairer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data_repair/detection.h"
#include "data_repair/dispatch_preamble.h"
#include "data_repair/file_after.h"
#include "data_repair/file_access.h"
#include "data_repair/format_rules.h"
#include "data_repair/output_writer.h"
#include "data_repair/iso_box.h"
#include "media/container_support.h"
#include "media/mp4_video.h"
#include "media/video_containers.h"

namespace data_repair {

namespace {

// The calls every table entry makes, whatever its container needs of the dispatch decision.
// An analysis may record in the decision what its repair needs again (the transport stream grid).
using VideoAnalyze = RepairResult (*)(const RepairRequest&, ByteView, VideoDispatch&);
using VideoRepair = RepairResult (*)(RepairResult analysis, const RepairRequest&, ByteView, const VideoDispatch&,
                                     IProgress*);

struct VideoFormat {
    VideoContainer container;
    std::string_view name;
    ExtensionSets extensions;
    bool (*start)(ByteView);      // its signature opens the file
    uint64_t (*locate)(ByteView); // its structurally checked signature further in, npos when none
    VideoAnalyze analyze;
    VideoRepair repair;
    UserFileEnd end; // where the user's recording ends when another file follows, or nullptr
};

bool flvAtStart(ByteView b) { return b.size() >= 9 && hasFlvSignature(b); }
bool asfAtStart(ByteView b) { return b.size() >= 16 && hasAsfSignature(b); }
// Transport stream packets from the first byte: the sync byte opens each of the first packets
// (188 bytes, or 192 with a 4-byte time code in front). Read from the head alone, so that a
// stream is taken without a pass over the whole file; found further in: on any phase.
bool tsPacketsAtStart(ByteView b)
{
    constexpr uint64_t kPackets = 8;
    const auto synced = [&](uint64_t packetSize, uint64_t first) {
        const uint64_t whole = b.size() >= first ? (b.size() - first) / packetSize : 0;
        if (whole < 3)
            return false;
        for (uint64_t i = 0; i < std::min(whole, kPackets); ++i)
            if (b[first + i * packetSize] != 0x47)
                return false;
        return true;
    };
    return synced(188, 0) || synced(192, 4);
}
uint64_t findTsPackets(ByteView b) { return detectTsPacketSize(b).packetSize != 0 ? 0 : npos; }
uint64_t findEbmlMagic(ByteView b) { return hasEbmlMagic(b) ? 0 : npos; }
uint64_t findPackStartCode(ByteView b) { return hasPackStartCode(b) ? 0 : npos; }
uint64_t findKlvKey(ByteView b) { return hasKlvKey(b) ? 0 : npos; }

RepairResult analyzeIso(const RepairRequest& r, ByteView b, VideoDispatch& d)
{
    return analyzeMp4(r, b, d.prefix, &d.isoLayout);
}
RepairResult repairIso(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch& d, IProgress* p)
{
    return repairMp4(std::move(a), r, b, d.prefix, p, d.isoLayout);
}
RepairResult analyzeAviAs(const RepairRequest& r, ByteView b, VideoDispatch& d)
{
    return analyzeAvi(r, b, d.aviLayout);
}
RepairResult repairAviAs(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch& d, IProgress*)
{
    return repairAvi(std::move(a), r, b, d.aviLayout);
}
RepairResult analyzeKlvAs(const RepairRequest& r, ByteView b, VideoDispatch& d)
{
    return analyzeKlv(r, b, d.klvFormat);
}
RepairResult repairKlvAs(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch& d, IProgress*)
{
    return repairKlvFrom(std::move(a), r, b, d.klvFormat);
}
// The transport stream repair walks the packet grid its analysis found, without a second search.
RepairResult analyzeTs(const RepairRequest& r, ByteView b, VideoDispatch& d)
{
    return analyzeTransportStreamGrid(r, b, d.tsGrid);
}
RepairResult repairTs(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch& d, IProgress*)
{
    return repairTransportStreamOnGrid(std::move(a), r, b, d.tsGrid);
}
// So does the program stream repair with the pack header and end code its analysis found.
RepairResult analyzePs(const RepairRequest& r, ByteView b, VideoDispatch& d)
{
    return analyzeProgramStreamLayout(r, b, d.psLayout);
}
RepairResult repairPs(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch& d, IProgress*)
{
    return repairProgramStreamOnLayout(std::move(a), r, b, d.psLayout);
}
// The containers whose calls need nothing of the decision.
template <RepairResult (*Analyze)(const RepairRequest&, ByteView)>
RepairResult analyzeAs(const RepairRequest& r, ByteView b, VideoDispatch&)
{
    return Analyze(r, b);
}
template <RepairResult (*Repair)(RepairResult, const RepairRequest&, ByteView)>
RepairResult repairAs(RepairResult a, const RepairRequest& r, ByteView b, const VideoDispatch&, IProgress*)
{
    return Repair(std::move(a), r, b);
}

using namespace extensions;

constexpr std::array<ExtensionList, 1> kIsoNames{kIsoMedia};
constexpr std::array<ExtensionList, 1> kAviNames{kAvi};
constexpr std::array<ExtensionList, 1> kFlvNames{kFlv};
constexpr std::array<ExtensionList, 1> kMatroskaNames{kMatroska};
constexpr std::array<ExtensionList, 1> kAsfNames{kAsf};
constexpr std::array<ExtensionList, 1> kTsNames{kTransportStream};
constexpr std::array<ExtensionList, 1> kPsNames{kProgramStream};
constexpr std::array<ExtensionList, 1> kKlvNames{kKlv};
constexpr std::array<ExtensionList, 1> kRawNames{kRawStream};

constexpr std::array<VideoFormat, 9> kFormats{{
    {VideoContainer::Iso, "iso-media", kIsoNames, isFtypStart, findFtypOffset, analyzeIso, repairIso, isoUserFileEnd},
    {VideoContainer::Avi, "avi", kAviNames, hasAviSignature, findHeadlessAviMovi, analyzeAviAs, repairAviAs,
     riffUserFileEnd},
    {VideoContainer::Flv, "flv", kFlvNames, flvAtStart, nullptr, analyzeAs<analyzeFlv>, repairAs<repairFlvFrom>,
     flvUserFileEnd},
    {VideoContainer::Matroska, "matroska", kMatroskaNames, hasEbmlSignature, findEbmlMagic,
     analyzeAs<analyzeMatroska>, repairAs<repairMatroskaFrom>, matroskaUserFileEnd},
    {VideoContainer::Asf, "asf", kAsfNames, asfAtStart, nullptr, analyzeAs<analyzeAsf>, repairAs<repairAsfFrom>,
     asfUserFileEnd},
    {VideoContainer::TransportStream, "transport-stream", kTsNames, tsPacketsAtStart, findTsPackets, analyzeTs,
     repairTs, transportStreamUserFileEnd},
    {VideoContainer::ProgramStream, "program-stream", kPsNames, hasMpegPackSignature, findPackStartCode,
     analyzePs, repairPs, programStreamUserFileEnd},
    {VideoContainer::Klv, "klv", kKlvNames, hasKlvSignature, findKlvKey, analyzeKlvAs, repairKlvAs, klvUserFileEnd},
    {VideoContainer::Raw, "raw-stream", kRawNames, nullptr, nullptr, analyzeAs<analyzeRawStream>,
     repairAs<repairRawStreamFrom>, rawStreamUserFileEnd},
}};
constexpr const VideoFormat* kIso = &kFormats[0];
constexpr const VideoFormat* kAviFormat = &kFormats[1];
constexpr const VideoFormat* kFlvFormat = &kFormats[2];
constexpr const VideoFormat* kMatroskaFormat = &kFormats[3];
constexpr const VideoFormat* kAsfFormat = &kFormats[4];
constexpr const VideoFormat* kTsFormat = &kFormats[5];
constexpr const VideoFormat* kPsFormat = &kFormats[6];
constexpr const VideoFormat* kKlvFormat = &kFormats[7];
constexpr const VideoFormat* kRawFormat = &kFormats[8];

// Signatures at fixed positions are near-certain and come first: a file its own signature opens
// is never searched. Only then an ftyp box after other bytes (ISO media behind a prefix), and AVI
// by a movi list whose head was wiped. The extension comes before any other search for a
// signature somewhere inside the file, and those searches count only where their structure
// checks out.
constexpr std::array<FormatRule<VideoFormat>, 22> kRules{{
    {Clue::Start, kIso},
    {Clue::Start, kAviFormat},
    {Clue::Start, kFlvFormat},
    {Clue::Start, kMatroskaFormat},
    {Clue::Start, kAsfFormat},
    {Clue::Start, kPsFormat},
    {Clue::Start, kKlvFormat},
    {Clue::Start, kTsFormat},
    {Clue::Anywhere, kIso},
    {Clue::Anywhere, kAviFormat},
    {Clue::Extension, kFlvFormat},
    {Clue::Extension, kMatroskaFormat},
    {Clue::Extension, kAsfFormat},
    {Clue::Extension, kTsFormat},
    {Clue::Extension, kPsFormat},
    {Clue::Extension, kKlvFormat},
    {Clue::Extension, kRawFormat},
    {Clue::Extension, kIso},
    {Clue::Anywhere, kTsFormat, true},
    {Clue::Anywhere, kMatroskaFormat},
    {Clue::Anywhere, kPsFormat},
    {Clue::Anywhere, kKlvFormat},
}};

const VideoFormat& formatOf(VideoContainer container)
{
    for (const VideoFormat& format : kFormats)
        if (format.container == container)
            return format;
    return *kIso;
}

// A video repair announces no "repair" stage: MP4 reports its own "rewrite" step there.
constexpr EntryPreamble kPreamble{Video, prepareVideoResult, false};

} // namespace

VideoDispatch chooseVideoContainer(const std::string& inputPath, ByteView bytes) {
    const std::string ext = lowerExtension(pathFromUtf8(inputPath));
    const FormatMatch<VideoFormat> match = firstMatch<VideoFormat>(kRules, ext, bytes);
    VideoDispatch d;
    d.container = match.format != nullptr ? match.format->container : VideoContainer::Iso; // ISO is the fallback
    if (d.container == VideoContainer::Iso)
        d.prefix = match.offset;
    if (d.container == VideoContainer::Avi && match.clue == Clue::Anywhere)
        d.aviLayout.headlessMovi = match.offset;
    if (d.container == VideoContainer::Klv)
        d.klvFormat = ext == "klv" ? "klv" : "mxf";
    return d;
}

RepairResult VideoRepairer::analyze(const RepairRequest& request, IProgress* progress) const {
    return runEntry(request, progress, kPreamble, false, [&](ByteView bytes) {
        VideoDispatch d = chooseVideoContainer(request.input.path, bytes);
        const VideoFormat& format = formatOf(d.container);
        return onUserFile(bytes, format.end, false, [&](ByteView own) { return format.analyze(request, own, d); });
    });
}

RepairResult VideoRepairer::repair(const RepairRequest& request, IProgress* progress) const {
    return runEntry(request, progress, kPreamble, true, [&](ByteView bytes) {
        VideoDispatch d = chooseVideoContainer(request.input.path, bytes);
        const VideoFormat& format = formatOf(d.container);
        return onUserFile(bytes, format.end, true, [&](ByteView own) {
            RepairResult analysis = format.analyze(request, own, d);
            if (request.mode == Analyze) return analysis;
            return format.repair(std::move(analysis), request, own, d, progress);
        });
    });
}

} // namespace data_repair
