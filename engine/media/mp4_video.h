#pragma once

// The video engine's own containers: ISO base media (MP4, MOV, 3GP ...) and AVI, and the
// dispatch that decides which container a buffer holds.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/iso_box.h"
#include "data_repair/byte_buffer.h"
#include "data_repair/repair_interfaces.h"
#include "media/iso_chunk_tables.h"
#include "media/media_decoding.h"
#include "media/video_containers.h"

namespace data_repair {

class OutputPieces;

enum class VideoContainer { Iso, Avi, Flv, Matroska, Asf, TransportStream, ProgramStream, Klv, Raw };

// A file laid out anew for an AVI whose head was wiped: each piece is either new bytes or, when
// `bytes` is empty, the stretch [from, from + length) of the input.
struct AviPiece {
    ByteBuffer bytes;
    uint64_t from = 0;
    uint64_t length = 0;
};

// How an AVI whose RIFF header and stream headers (hdrl) were wiped is written again: the headers
// rebuilt from stream headers the damage left or from a sample recording, then the movi list and
// the index that survive.
struct AviHeadRebuild {
    std::string problem;        // empty when the head can be rebuilt; else why not, as the failure's text
    bool fromSample = false;    // the stream headers came from the sample
    uint64_t streams = 0;
    uint64_t headSize = 0;      // the RIFF header and hdrl list written
    uint64_t indexDropped = 0;  // idx1 entries left out: they point past the media data kept
    std::vector<AviPiece> pieces;
};

// What the AVI analysis found and its repair needs: the size the first RIFF should declare and
// whether an idx1 chunk is there; for a file whose head was wiped, where its movi list is and how
// the head is rebuilt.
struct AviLayout {
    uint32_t riffSize = 0;
    bool hasIdx1 = false;
    uint64_t headlessMovi = npos; // the "LIST" of the movi list of a file that lost its RIFF header
    AviHeadRebuild rebuild;
};

// What the top level of an ISO file holds, gathered without keeping a list of every box.
struct Mp4Layout {
    IsoBox ftyp;
    IsoBox moov;
    IsoBox mdat;
    IsoBox clamped;             // the top-level box that overran the file (at most one: the last)
    bool moovInsideMdat = false; // moov taken from inside an over-sized mdat
    uint64_t mdatCount = 0;
    bool fragmented = false;    // holds "moof" boxes
    bool ftypTypeDamaged = false; // the ftyp is the first box, its type bytes damaged
};
struct VideoDispatch {
    VideoContainer container = VideoContainer::Iso;
    uint64_t prefix = 0;          // bytes before the ftyp box (ISO only)
    std::string klvFormat = "mxf"; // default format name of a KLV file
    TsLayout tsGrid;               // filled by the transport stream analysis for its repair
    ProgramStreamLayout psLayout;  // filled by the program stream analysis for its repair
    AviLayout aviLayout;           // filled by the AVI analysis for its repair
    // Filled by the ISO analysis for its repair, its offsets counting from the ftyp: the top level
    // (and a moov looked for inside an over-sized mdat) is walked once per job.
    std::optional<Mp4Layout> isoLayout;
};

// Decides the container: the signatures at the start of the file first (no search of the file
// when one of them holds), then a structurally checked ftyp box anywhere, a headless AVI, the
// extension, and only then the structurally checked signatures found anywhere; ISO base media
// is the fallback.
VideoDispatch chooseVideoContainer(const std::string& inputPath, ByteView bytes);

// --- ISO base media -------------------------------------------------------------------------

// Top-level boxes from `start`, stepping one byte past any unreadable header.
std::vector<IsoBox> scanTopLevelBoxes(ByteView bytes, uint64_t start = 0);
// The first valid box of that type whose header lies at or after `start`, found by its type
// bytes anywhere; an invalid empty box when none.
IsoBox findIsoBoxAnywhere(ByteView bytes, std::string_view type, uint64_t start = 0);
// Offset of the first plausible "ftyp" box at a position >= 0 found by search, or npos.
uint64_t findFtypOffset(ByteView bytes);

Mp4Layout scanMp4Layout(ByteView bytes, uint64_t start = 0);
// The box at `at` when it is an ftyp box in all but its type bytes (size, brands and the box
// after it all in order), reported with the type "ftyp"; an invalid box otherwise.
IsoBox ftypWithDamagedType(ByteView bytes, uint64_t at);
// Writes "ftyp" into the type field of a copied ftyp box.
void restoreFtypType(ByteBuffer& ftyp);

// A sample larger than this is not read whole: only its ftyp and moov are fetched.
inline constexpr uint64_t kWholeSampleLimit = 64ull << 20;
// The pieces of a healthy sample clip that a repair may borrow.
struct IsoSampleParts {
    ByteBuffer ftyp;
    ByteBuffer moov;
    uint64_t mdatPayload = 0; // payload start of the sample's first mdat, 0 when none
    std::string error;
};
IsoSampleParts readIsoSampleParts(const std::string& utf8Path);
// The box's bytes when it is valid and inside the buffer, else empty.
ByteBuffer isoBoxBytes(ByteView bytes, const IsoBox& box);
ByteBuffer makeDefaultFtyp();
bool isMp4FamilyFormat(const std::string& format);
// Notes how much of the duration a moov's movie header describes is missing once only
// `keptDuration` (in its movie timescale) is left, e.g. "16 s of 540 s"; nothing when none is.
void noteLostDuration(RepairResult& result, ByteView moov, uint64_t keptDuration);

// The MP4/MOV analysis of bytes whose ftyp sits at `prefix`; the layout it found goes to `found`
// when given.
RepairResult analyzeMp4(const RepairRequest& request, ByteView bytes, uint64_t prefix,
                        std::optional<Mp4Layout>* found = nullptr);
// The MP4/MOV repair, continuing from the analysis; bytes before the ftyp at `prefix` are left out.
// `known` is the analysis's layout of the same bytes; without it the top level is walked again.
RepairResult repairMp4(RepairResult result, const RepairRequest& request, ByteView bytes,
                       uint64_t prefix, IProgress* progress, const std::optional<Mp4Layout>& known = std::nullopt);

// Rebases the chunk offsets of a moov that will be written right after `bytesBefore` bytes and
// right before an mdat header of `mdatHeader` bytes, its payload having been at `oldBase`.
// Tables whose offsets would pass 4 GiB are widened to co64 (the moov then grows). False when no
// form fits; the moov is then unchanged.
bool rebaseMoovBeforeMdat(ByteBuffer& moov, uint64_t oldBase, uint64_t bytesBefore,
                          uint64_t mdatHeader, uint64_t& counter);

// True when the sound samples a moov places in the mdat (its chunk offsets counting the mdat payload
// from `moovBase`) decode as the frames the tables say they are: AAC and ALAC tracks are checked
// sample by sample (about `checkAtMost` of them spread over the file), at most one in ten may fail.
// False when the tables do not fit the mdat.
bool moovAudioFitsMedia(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat,
                        uint64_t checkAtMost = 1000);

// Where a moov's chunk offsets put its samples in the media data. `moovBase` is the offset value
// that should name the mdat's first payload byte. Fits: the samples start where the tables say
// (or the mdat is not valid). Misplaced: most checkable samples start wrong and the shift that
// puts the first chunk at the start of the media data does not mend them. Shifted: it does, every
// sample starts right once `base` names the first payload byte instead, as when a moov was moved
// or bytes were put in before the media data without the offsets following.
// Unknown: nothing can be told, or most samples start right (damage inside frames).
struct IndexPlacement {
    enum Verdict { Unknown, Fits, Shifted, Misplaced };
    Verdict verdict = Unknown;
    uint64_t base = 0;
    uint64_t checked = 0; // samples looked at
    uint64_t failed = 0;  // of those, the ones that did not start as their track's samples must
};
IndexPlacement placeIndexOnMedia(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat);
// True when the moov's tables place every sample inside the mdat payload and every AVC/HEVC
// sample parses as a whole number of length-prefixed NAL units there. `moovBase` is the chunk
// offset value the moov uses for the first payload byte of `mdat` (a borrowed moov still counts
// from its own file).
// `covered`, when given, receives the bytes the samples take up. With `walkAtMost` non-zero the
// NAL units are walked in only about that many video samples, spread evenly over the track.
bool moovSamplesFitMedia(ByteView working, ByteView moov, uint64_t moovBase, const IsoBox& mdat,
                         uint64_t* covered = nullptr, uint64_t walkAtMost = 0);
// True when the layout has one moov describing one mdat, the only layout whose index is checked
// against its media.
bool hasSingleMediaIndex(const Mp4Layout& layout);
// The failure of a file without media data; an AVI whose header was wiped (its movi list survives)
// is named as such.
void failWithoutPayload(RepairResult& result, ByteView bytes);
// The finding that names chunk offsets which miss their samples (shifted, or misplaced beyond
// one shift); nothing when they fit or nothing can be told.
void addIndexPlacementFinding(RepairResult& result, const IndexPlacement& placement, uint64_t moovBase,
                              uint64_t moovOffset, uint64_t moovSize, bool haveSample);

// The decoding that decides whether rebuilt tables hold (their first picture on its own, their last
// picture group from its start), on a helper thread while the caller goes on: from the rebuild on,
// where the rebuild leaves it to its caller. Ending without asking (a run cancelled or failed)
// stops it and waits for it.
class PictureDecodeCheck {
public:
    struct State;
    explicit PictureDecodeCheck(std::unique_ptr<State> state);
    ~PictureDecodeCheck();
    PictureDecodeCheck(const PictureDecodeCheck&) = delete;
    PictureDecodeCheck& operator=(const PictureDecodeCheck&) = delete;
    // Whether the pictures decode (waits for the decoding).
    bool passed();

private:
    std::unique_ptr<State> state_;
};

struct SampleTableRebuild {
    ByteBuffer moov;
    uint64_t samples = 0;      // of all rebuilt tracks
    uint64_t videoSamples = 0;
    uint64_t audioSamples = 0;
    uint64_t covered = 0;      // mdat bytes the rebuilt tables place samples in
    bool videoTrack = false;   // the template has a video track the walk looked for
    bool videoDecodes = false; // the first and the last pictures decode (true without video)
    bool timingAgrees = true;  // the media shows the sample's frame rate and audio sample rate
    std::vector<std::string> leftOut; // e.g. "audio track (sowt)"
    // With the decoding left to the caller: the decoding, under way (videoDecodes is then true
    // until it fails).
    std::unique_ptr<PictureDecodeCheck> pictureCheck;
};
// A moov for this file's own media data, from the tracks of `templateMoov` (a healthy recording
// of the same device) that can be found in it: the first AVC/HEVC video track and the first AAC
// audio track, their samples found in one walk over the mdat, where they may be interleaved.
// Chunk offsets count in `bytes`. Other tracks of the template are left out and named in
// `leftOut`. False when the template has no such track or the mdat holds none of its samples.
// The tables are held to `memoryLimit` bytes (std::bad_alloc beyond it).
// With `leaveDecodingToCaller` the pictures' decoding is still under way in `pictureCheck` when
// it returns.
bool rebuildSampleTables(ByteView templateMoov, ByteView bytes, const IsoBox& mdat,
                         SampleTableRebuild& rebuilt, uint64_t memoryLimit = workingMemoryLimit(),
                         bool leaveDecodingToCaller = false);
// A rebuild is written only when its tables place samples in at least 90 % of the mdat, its
// first and last pictures decode and the media keeps the sample's frame and sample rates:
// anything less means the sample is of another recording kind.
bool rebuiltTablesHold(const SampleTableRebuild& rebuilt, ByteView bytes, const IsoBox& mdat);
// Names each track of the sample that the rebuild had to leave out in a note.
void noteTracksLeftOut(RepairResult& result, const SampleTableRebuild& rebuilt);


// A fragmented recording (moof + mdat pairs) whose moov is lost, rebuilt from its fragments with
// the sample's moov describing the tracks.
struct FragmentRebuild {
    uint64_t fragments = 0;           // moof boxes kept
    uint64_t samples = 0;             // samples their runs list
    std::vector<std::string> leftOut; // tracks of the sample no fragment holds
    bool droppedTail = false;         // the last fragment was cut short and is left out
};
// Lays out `ftyp`, the new moov and every fragment of `bytes` in `output` and returns true when
// every fragment's tracks are the sample's, every sample lies in the media data, video samples
// are whole NAL units and the first picture decodes, sound frames decode, the tracks keep pace
// and the samples cover at least 90 % of the media data. A last fragment cut short by the end of
// the file is left out. False (output untouched) otherwise.
bool rebuildFragmentedRecording(ByteView sampleMoov, ByteView bytes, ByteView ftyp, OutputPieces& output,
                                FragmentRebuild& rebuilt);
// The decoder of a sound track's samples (AAC or ALAC), null for any other track.
std::unique_ptr<AudioSampleDecoder> soundSampleDecoder(ByteView moov, const IsoBox& trak);

// --- AVI ------------------------------------------------------------------------------------

uint32_t expectedRiffSize(ByteView bytes);
// The movi list of a file that does not open with a RIFF header: a "LIST" ... "movi" whose first
// chunk is one an AVI holds there. npos when there is none.
uint64_t findHeadlessAviMovi(ByteView bytes);
// Plans the rebuilt head of a file whose RIFF header and stream headers were wiped, its movi list
// at `movi`: from the stream headers the damage left when they describe every stream, else from
// the request's sample when it fits the recording.
AviHeadRebuild planAviHeadRebuild(const RepairRequest& request, ByteView bytes, uint64_t movi);
RepairResult analyzeAvi(const RepairRequest& request, ByteView bytes, AviLayout& layout);
// Writes the input with its first RIFF size corrected.
RepairResult repairAvi(RepairResult result, const RepairRequest& request, ByteView bytes, const AviLayout& layout);

} // namespace data_repair
