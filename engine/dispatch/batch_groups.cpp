/*
 * Finds groups of redundant copies among the batch's work list and restores an item from its
 * group's agreed copy. Paths are grouped by familyKey, and only copies that are regular non-link
 * files owned by the effective user and changeable by nobody else join a family. Each family is
 * tallied by digest, and decideMajority keeps it only when one content clearly wins. For an item
 * whose family has a group, the restore copies the winning exemplar to a free output name,
 * verifying its digest and identity on the way.
 */
#include "dispatch/batch_repairer.h"
#include "core/sibling_consensus.h"
#include "data_repair/consensus.h"
#include "data_repair/detection.h"
#include "data_repair/file_access.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace data_repair {

std::map<std::string, ConsensusGroup> groupRedundantCopies(const std::vector<fs::path>& workList)
{
    // Copies vote as they do beside a single input: regular files that are not links, of the
    // user's own that nobody else may change.
    const uint64_t owner = static_cast<uint64_t>(::geteuid());
    std::map<std::string, std::vector<CopyVersion>> families;
    for (const fs::path& path : workList) {
        const std::string key = familyKey(path);
        // An empty key means the path belongs to no family, so it never votes.
        if (key.empty())
            continue;
        std::optional<CopyVersion> member = copyVersion(path);
        // copyVersion gives nothing for links, non-regular files or vanished paths, so those never
        // vote.
        if (member && mayVote(*member, owner))
            families[key].push_back(std::move(*member));
    }
    std::map<std::string, ConsensusGroup> groups;
    for (const auto& [key, members] : families) {
        const MajorityWinner winner = decideMajority(tallyCopies(members));
        // A family without a clear majority gets no group, and its items go to their engines
        // instead.
        if (!winner.found)
            continue;
        groups[key] = ConsensusGroup{winner.first, winner.firstIdentity, winner.sha256, winner.topCount,
                                     winner.runnerUp, winner.hashedFiles};
    }
    return groups;
}

RepairResult restoreConsensusExemplar(const fs::path& item, const ConsensusGroup& group,
                                      const BatchRepairRequest& request, BatchOutputNames& names)
{
    RepairResult result;
    result.setStatus(RepairStatus::success());
    result.input = makeSourceInfo(pathToUtf8(item));
    result.sample = makeSourceInfo(pathToUtf8(group.exemplar));
    result.mode = request.mode;
    result.inputSize = regularFileSize(item);

    std::string error;
    const ByteBuffer head = readFileHead(group.exemplar, kDetectionHeadBytes, &error);
    // Only a failed read stops the restore with status 62; an exemplar that reads as empty without
    // error still goes on to be copied.
    if (head.empty() && !error.empty()) {
        result.setStatus(RepairStatus::failure(kConsensusUnreadable, error));
        return result;
    }
    result.kind = detectFileKind(group.exemplar, head);
    result.format = detectFormatName(group.exemplar, head);

    const std::string ext = lowerExtension(item);
    // The unnumbered name; the batch's names decide which number is free.
    const fs::path candidate = buildOutputPath(pathToUtf8(item), request.outputDirectory, "", "_repaired", ext, true);
    // Passing the item as the protected path keeps the output from ever being the item itself. The
    // exemplar's identity from the tally makes a copy that was replaced since then fail as a
    // mismatch.
    const PlacedCopy placed = copyVerifiedToFreeName(group.exemplar, group.sha256, request.overwrite, item,
                                                     [&] { return names.claim(candidate); }, &group.exemplarIdentity);
    const RepairStatus copied = placedCopyStatus(
        placed, RepairStatus::failure(kConsensusUnreadable, "the exemplar changed after the copies were compared"));
    if (!copied.ok) {
        result.setStatus(copied);
        return result;
    }
    // Recording the name keeps later claims in the batch from handing it out again.
    names.markWritten(placed.path);
    const double confidence = consensusConfidence(group.topCount, group.runnerUp);
    result.addFinding(StructureInvalid, Info,
                      "restored from an explicit redundant-copy consensus " +
                          consensusCountsText(group.topCount, group.runnerUp),
                      0, 0, true, confidence);
    result.addAction("restore-consensus-exemplar",
                     "copied the unambiguous modal redundant replica into a new output file", placed.copy.bytes);
    result.output = makeArtifact(placed.path, "consensus-restored-copy", ext);
    result.outputSize = result.output.size;
    result.usedReference = true;
    result.outputWritten = true;
    result.confidence = confidence;
    return result;
}

} // namespace data_repair
