/*
 * Decides whether the copies of a file in its own folder agree on one content, and restores that
 * content as a verified new file. findSiblingConsensus lists the family, the files whose stem
 * shares the part before "__" and whose extension matches. Only qualifying copies vote; copies
 * whose size no other copy shares are not hashed, and a strict majority is picked. Answers are
 * cached per folder and family behind a mutex. analyzeConsensus checks that the chosen copy is
 * still the file that was hashed. restoreFromConsensus copies it under a temporary name, checks
 * its digest again and only then gives it the output name. A chosen copy found changed drops the
 * cached answers that picked it, so the next search scans the folder again.
 */
#include "core/sibling_consensus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "core/scoped_fd.h"
#include "data_repair/checkpoint.h"
#include "data_repair/consensus.h"
#include "data_repair/detection.h"
#include "data_repair/file_access.h"
#include "data_repair/output_stage.h"

namespace fs = std::filesystem;

namespace data_repair {

namespace {

constexpr const char* kNoConsensus = "no unambiguous sibling consensus was found";
constexpr const char* kChosenCopyChanged = "the chosen copy changed after its siblings were compared";

// The one state the engine keeps between calls: each folder and family is hashed once per
// process, for as long as its members stay the files they were (same names, files, sizes and
// modification times). The mutex is held only to look an answer up or to store one, never while
// scanning.
struct CachedConsensus {
    // The listing the answer was computed from; a later listing must compare equal to it for the
    // cached result to be reused.
    std::vector<CopyVersion> members;
    ConsensusResult result;
};
struct ConsensusCache {
    std::mutex mutex;
    std::map<std::string, CachedConsensus> entries;
};

ConsensusCache& consensusCache()
{
    // A function-local static, built on first use and shared by every thread of the process.
    static ConsensusCache cache;
    return cache;
}

// The folder as the cache knows it: absolute and lexically normal, without a trailing separator
// (empty for an input without a folder part).
fs::path normalFolder(const fs::path& parent)
{
    if (parent.empty())
        return {};
    std::error_code ec;
    fs::path folder = fs::absolute(parent, ec);
    // When no absolute form can be made, the path is kept as given, so its key may differ from an
    // absolute spelling of the same folder.
    if (ec)
        folder = parent;
    std::string text = pathToUtf8(folder.lexically_normal());
    // Trailing separators are dropped so "/x/y/" and "/x/y" share one cache key; the size check
    // keeps a root "/" as it is.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return pathFromUtf8(text);
}

// The newline keeps the folder and the family key apart within one map key.
std::string cacheKey(const fs::path& folder, const std::string& key) { return pathToUtf8(folder) + "\n" + key; }

// Forgets every cached answer that chose this content for this family, so that the next search
// looks at the folder again instead of pointing at a copy that no longer holds it.
void forgetConsensus(const ConsensusResult& consensus)
{
    ConsensusCache& cache = consensusCache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    // Every entry whose answer has this family key and digest is dropped, whatever folder it was
    // stored for; entries without a winner stay.
    std::erase_if(cache.entries, [&](const auto& entry) {
        const ConsensusResult& cached = entry.second.result;
        return cached.found && cached.familyKey == consensus.familyKey && cached.sha256 == consensus.sha256;
    });
}

bool writeAllBytes(int fd, const uint8_t* data, size_t size)
{
    // write may take only part of the buffer. The loop resumes after what was written and retries
    // on EINTR. A return of 0 counts as failure, so the loop cannot spin.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "a, b, c" or "a, b, c and 17 more".
std::string leftOutText(const ConsensusResult& consensus)
{
    std::string text;
    for (const std::string& name : consensus.leftOut)
        text += (text.empty() ? "" : ", ") + name;
    if (consensus.leftOutCount > consensus.leftOut.size())
        text += " and " + std::to_string(consensus.leftOutCount - consensus.leftOut.size()) + " more";
    return text;
}

std::function<void(ConsensusStep)>& stepHook()
{
    static std::function<void(ConsensusStep)> hook;
    return hook;
}

// The family members of one folder as a listing gives them: the copies that may vote, and the
// count of those left out with the first few of their names. Memory follows the voting copies
// only, whatever else the folder holds.
struct FamilyListing {
    std::vector<CopyVersion> members;
    std::set<std::string> leftOutNames; // the first kListedLeftOutCopies by name
    uint64_t leftOutCount = 0;
    bool tooMany = false;

    void leaveOut(std::string name)
    {
        ++leftOutCount;
        leftOutNames.insert(std::move(name));
        // The set keeps names in sorted order, and once it holds one more than
        // kListedLeftOutCopies the last is erased. It thus keeps the alphabetically first names,
        // while leftOutCount still counts every one.
        if (leftOutNames.size() > kListedLeftOutCopies)
            leftOutNames.erase(std::prev(leftOutNames.end()));
    }
};

// More of the user's own copies than this in one family is no set of backups: no vote is taken.
constexpr size_t kMaxVotingCopies = 4096;

FamilyListing listFamily(const fs::path& folder, const std::string& key, const struct stat& input)
{
    FamilyListing listing;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error while advancing ends the walk; the members seen so far are counted.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        // Names are matched first. Only family members reach copyVersion, which drops links,
        // directories and anything else that is not a regular file.
        if (familyKey(path) != key)
            continue;
        std::optional<CopyVersion> member = copyVersion(path);
        if (!member)
            continue;
        // The input is recognised by device and inode, not by name, and it votes even where
        // mayVote would refuse it.
        const bool isInput = member->device == static_cast<uint64_t>(input.st_dev) &&
                             member->inode == static_cast<uint64_t>(input.st_ino);
        if (!isInput && !mayVote(*member, static_cast<uint64_t>(input.st_uid))) {
            listing.leaveOut(pathToUtf8(path.filename()));
            continue;
        }
        // Reaching the cap stops the walk and marks the listing. findSiblingConsensus then gives
        // no consensus rather than a vote over part of the family.
        if (listing.members.size() >= kMaxVotingCopies) {
            listing.tooMany = true;
            break;
        }
        listing.members.push_back(std::move(*member));
    }
    // Name order makes the member list independent of directory order, so it compares equal to a
    // cached listing of the same files.
    std::sort(listing.members.begin(), listing.members.end(), [](const CopyVersion& a, const CopyVersion& b) {
        return a.path.filename().native() < b.path.filename().native();
    });
    return listing;
}

// The first bytes of the chosen copy, from the file the vote opened when its identity is known.
ByteBuffer readChosenHead(const fs::path& path, const ConsensusResult& consensus, std::string* error, bool* changed)
{
    ByteBuffer head;
    const bool read = readFileBlocks(path, [&](const uint8_t* data, size_t size) {
        // At most kDetectionHeadBytes are kept in all; returning false once that is full ends the
        // read early.
        const size_t take = static_cast<size_t>(std::min<uint64_t>(size, kDetectionHeadBytes - head.size()));
        head.insert(head.end(), data, data + take);
        return head.size() < kDetectionHeadBytes;
    }, error, consensus.bestIdentityKnown ? ReadLinks::Refuse : ReadLinks::Follow,
                                     consensus.bestIdentityKnown ? &consensus.bestIdentity : nullptr, changed);
    // readFileBlocks clears the error when the sink stopped it, so an empty error means the head
    // is complete and kept. `error` must not be null here.
    if (!read && !error->empty())
        head.clear();
    return head;
}

// Turns an exception caught by a catch-all handler into a read-failed status that carries its
// what() text.
RepairResult unexpectedFailure(const SourceInfo& input, const char* what)
{
    RepairResult result;
    result.input = input;
    result.setStatus(RepairStatus::failure(kStatusReadFailed, std::string("unexpected engine error: ") + what));
    return result;
}

} // namespace

FolderListing listFolderSorted(const fs::path& folder)
{
    FolderListing listing;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error opening the folder gives an empty listing with advanceFailed unset; only an error
    // while advancing sets it.
    if (ec)
        return listing;
    while (it != fs::directory_iterator()) {
        listing.entries.push_back(*it);
        it.increment(ec);
        if (ec) {
            listing.advanceFailed = true;
            break;
        }
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().native() < b.path().filename().native();
              });
    return listing;
}

void setConsensusStepHook(std::function<void(ConsensusStep)> hook) { stepHook() = std::move(hook); }

void consensusStep(ConsensusStep step)
{
    if (stepHook())
        stepHook()(step);
}

// The first path and identity seen for a digest are kept; later copies with that digest only raise
// its count. hashedFiles counts every file that voted.
void DigestTally::add(const std::string& digest, const fs::path& path, const CopyIdentity& identity)
{
    Entry& entry = byDigest[digest];
    if (entry.count == 0) {
        entry.first = path;
        entry.firstIdentity = identity;
    }
    ++entry.count;
    ++hashedFiles;
}

void DigestTally::addSingle()
{
    ++singles;
    ++hashedFiles;
}

std::optional<CopyVersion> copyVersion(const fs::path& path)
{
    struct stat st {};
    // lstat does not follow links, so a link in the folder is not a regular file here and never
    // becomes a member.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return std::nullopt;
    return CopyVersion{path,
                       static_cast<uint64_t>(st.st_size),
                       static_cast<uint64_t>(st.st_dev),
                       static_cast<uint64_t>(st.st_ino),
                       static_cast<int64_t>(st.st_mtim.tv_sec),
                       static_cast<int64_t>(st.st_mtim.tv_nsec),
                       static_cast<uint64_t>(st.st_uid),
                       static_cast<uint32_t>(st.st_mode)};
}

bool mayVote(const CopyVersion& member, uint64_t owner)
{
    // A copy votes only when the given owner owns it and neither group nor others may write it;
    // for example mode 0664 is refused and 0644 accepted.
    return member.owner == owner && (member.mode & (S_IWGRP | S_IWOTH)) == 0;
}

DigestTally tallyCopies(const std::vector<CopyVersion>& members)
{
    // Hard links are one file under several names: it votes once, under its first name.
    std::vector<const CopyVersion*> files;
    std::set<std::pair<uint64_t, uint64_t>> seen;
    for (const CopyVersion& member : members) {
        if (seen.emplace(member.device, member.inode).second)
            files.push_back(&member);
    }
    // Sizes are counted after hard links are removed, so two names of one file do not look like a
    // pair worth hashing.
    std::map<uint64_t, uint64_t> membersOfSize;
    for (const CopyVersion* file : files)
        ++membersOfSize[file->size];
    DigestTally tally;
    for (const CopyVersion* file : files) {
        const CopyVersion& member = *file;
        // Each member is opened once, never through a link, and must be the file listed: in a
        // folder others may write in, a name can point at another file by the time it is opened.
        const CopyIdentity listed = member.identity();
        bool changed = false;
        // Example: with sizes 10, 10 and 7, the two 10-byte files are hashed, and the 7-byte one
        // is only opened to confirm it is the listed file.
        if (membersOfSize[member.size] < 2) {
            if (canOpenRegular(member.path, ReadLinks::Refuse, &listed, &changed))
                tally.addSingle();
            else if (changed)
                tally.changed.push_back(member.path);
            continue;
        }
        Sha256Context context;
        const bool read = readFileBlocks(member.path, [&](const uint8_t* data, size_t size) {
            context.update(data, size);
            return true;
        }, nullptr, ReadLinks::Refuse, &listed, &changed);
        // A copy that cannot be read for any other reason casts no vote. Only a copy found to be
        // another file is recorded in changed.
        if (read)
            tally.add(hexDigest(context.finish()), member.path, listed);
        else if (changed)
            tally.changed.push_back(member.path);
    }
    return tally;
}

MajorityWinner decideMajority(const DigestTally& tally)
{
    std::vector<ConsensusVote> votes;
    for (const auto& [digest, entry] : tally.byDigest)
        votes.push_back({entry.count, digest});
    // Singles have count 1 and can only take first or second place, so at most two are pushed;
    // hashedFiles still counts all of them.
    for (uint64_t i = 0; i < tally.singles && i < 2; ++i)
        votes.push_back({1, {}}); // only the first two votes decide
    // stable_sort keeps the map's digest order among equal counts, so the result does not vary
    // between runs.
    std::stable_sort(votes.begin(), votes.end(),
                     [](const ConsensusVote& a, const ConsensusVote& b) { return a.count > b.count; });
    MajorityWinner winner;
    // Example: counts 3 and 1 plus one single, with hashedFiles 5. The top count of 3 reaches 3,
    // the runner-up 1 is below it, and 3*2 = 6 > 5, so there is a winner. With hashedFiles 6, 6 <=
    // 6 and there is none.
    if (votes.empty() || votes[0].count < 3)
        return winner;
    const uint64_t runnerUp = votes.size() > 1 ? votes[1].count : 0;
    if (runnerUp >= votes[0].count || votes[0].count * 2 <= tally.hashedFiles)
        return winner;
    winner.found = true;
    winner.sha256 = votes[0].sha256;
    // votes[0] has a count of at least 3, so it comes from a digest entry, never a single, and
    // at() finds it.
    const DigestTally::Entry& top = tally.byDigest.at(votes[0].sha256);
    winner.first = top.first;
    winner.firstIdentity = top.firstIdentity;
    winner.topCount = votes[0].count;
    winner.runnerUp = runnerUp;
    winner.hashedFiles = tally.hashedFiles;
    return winner;
}

double consensusConfidence(uint64_t topCount, uint64_t runnerUp)
{
    // With no runner-up, confidence is full; otherwise it falls with the runner-up's share, so 4
    // copies against 1 give 0.75.
    if (runnerUp == 0 || topCount == 0)
        return 1.0;
    return 1.0 - static_cast<double>(runnerUp) / static_cast<double>(topCount);
}

std::string consensusCountsText(uint64_t topCount, uint64_t runnerUp)
{
    return "(" + std::to_string(topCount) + " identical copies, runner-up " + std::to_string(runnerUp) + ")";
}

VerifiedCopy copyVerified(const fs::path& source, const std::string& expectedDigest, const fs::path& destination,
                          bool replaceExisting, const CopyIdentity* expected)
{
    VerifiedCopy copy;
    std::error_code ec;
    if (destination.has_parent_path())
        fs::create_directories(destination.parent_path(), ec); // a failure shows at the open below
    // Checked up front, so an existing output is refused before the source is read; placeFile
    // decides again at the end.
    if (!replaceExisting && pathTaken(destination)) {
        copy.failure = CopyFailure::Exists;
        copy.error = kErrOutputExists;
        return copy;
    }

    // The copy is made under a temporary name, created only once the source has given its first
    // bytes (or proved empty) so that an unreadable source leaves nothing behind, and takes the
    // destination's name only once complete and verified.
    ScopedFd out;
    fs::path target;
    // The cleanup paths below unlink target only when it is non-empty, so it must name the
    // temporary file once one is made.
    auto openTarget = [&] {
        out.reset(createTemporaryBeside(destination, target));
        if (out.isOpen())
            return true;
        copy.failure = CopyFailure::Write;
        copy.error = kErrOpenOutput;
        return false;
    };
    Sha256Context context;
    std::string readError;
    // Each block is hashed exactly as it is written, so the digest checked below is that of the
    // bytes sent to the temporary file.
    auto copyBlock = [&](const uint8_t* data, size_t size) {
        if (!out.isOpen() && !openTarget())
            return false;
        context.update(data, size);
        if (!writeAllBytes(out.get(), data, size)) {
            copy.failure = CopyFailure::Write;
            copy.error = kErrWriteOutput;
            return false;
        }
        copy.bytes += size;
        return true;
    };
    bool ok = false;
    bool changed = false;
    try {
        consensusStep(ConsensusStep::Restoring);
        ok = readFileBlocks(source, copyBlock, &readError, ReadLinks::Refuse, expected, &changed);
        // An empty source never calls the sink, so its empty output file is created here.
        if (ok && !out.isOpen())
            ok = openTarget();
        // A source that was no longer the expected file counts as a mismatch, whatever else
        // failed.
        if (changed) {
            copy.failure = CopyFailure::Mismatch;
        } else if (!ok && copy.failure == CopyFailure::None) {
            copy.failure = CopyFailure::Read;
            copy.error = readError;
        }
        // A failed close can mean written data never reached the disk; it turns only a success
        // into a failure.
        if (out.isOpen() && !out.close() && ok) {
            ok = false;
            copy.failure = CopyFailure::Write;
            copy.error = kErrWriteOutput;
        }
        // The digest of all copied bytes must equal the one the vote agreed on; if not, the source
        // changed between hashing and copying.
        if (ok && hexDigest(context.finish()) != expectedDigest) {
            ok = false;
            copy.failure = CopyFailure::Mismatch;
        }
        // A caller that stopped the work meanwhile gets no output.
        if (ok)
            checkCancelled();
    } catch (...) {
        out.close();
        if (!target.empty())
            ::unlink(target.c_str());
        throw;
    }
    // With replaceExisting off, EEXIST means the name was taken meanwhile. Exists lets
    // copyVerifiedToFreeName try the next name.
    if (ok && !placeFile(target, destination, replaceExisting)) {
        ok = false;
        const bool exists = !replaceExisting && errno == EEXIST;
        copy.failure = exists ? CopyFailure::Exists : CopyFailure::Write;
        copy.error = exists ? kErrOutputExists : kErrWriteOutput;
    }
    // Every failure after the temporary file was made removes it, so only a verified copy is left
    // behind.
    if (!ok && !target.empty())
        ::unlink(target.c_str());
    return copy;
}

PlacedCopy copyVerifiedToFreeName(const fs::path& source, const std::string& expectedDigest, bool replaceExisting,
                                  const fs::path& protectedPath, const std::function<fs::path()>& nextName,
                                  const CopyIdentity* expected)
{
    PlacedCopy placed;
    // At most 16 names are tried, and an empty name from nextName ends the search early.
    for (int attempt = 0; attempt < 16; ++attempt) {
        placed.path = nextName();
        if (placed.path.empty())
            break;
        // A name that is the source or the protected path is refused outright rather than skipped
        // for another name.
        if (sameFile(placed.path, source) || sameFile(placed.path, protectedPath)) {
            placed.copy.failure = CopyFailure::Write;
            placed.copy.error = kErrOutputIsSource;
            return placed;
        }
        placed.copy = copyVerified(source, expectedDigest, placed.path, replaceExisting, expected);
        // Only a taken name moves on to the next candidate; success and any other failure are
        // returned as they are.
        if (placed.copy.failure != CopyFailure::Exists)
            return placed;
    }
    placed.copy.failure = CopyFailure::Write;
    placed.copy.error = kErrNoFreeName;
    return placed;
}

RepairStatus placedCopyStatus(const PlacedCopy& placed, const RepairStatus& mismatchStatus)
{
    switch (placed.copy.failure) {
    case CopyFailure::None:
        return RepairStatus::success();
    case CopyFailure::Read:
        return RepairStatus::failure(kConsensusUnreadable, placed.copy.error);
    case CopyFailure::Mismatch:
        return mismatchStatus;
    default:
        return RepairStatus::failure(kConsensusCopyFailed, placed.copy.error);
    }
}

std::string familyKey(const fs::path& path)
{
    // Example: "report__copy2.pdf" has the stem "report__copy2" and the mark at 6, so its key is
    // "report." plus the lowered extension. "__x.pdf", with the mark at 0, and "report.pdf" have
    // no family.
    const std::string stem = pathToUtf8(path.stem());
    const size_t mark = stem.find("__");
    if (mark == std::string::npos || mark == 0)
        return {};
    return stem.substr(0, mark) + "." + lowerExtension(path);
}

ConsensusResult findSiblingConsensus(const std::string& utf8Path, IProgress* progress)
{
    RunScope run(progress, Unknown, utf8Path, false);
    try {
        const fs::path input = pathFromUtf8(utf8Path);
        const std::string key = familyKey(input);
        if (key.empty())
            return {};
        const fs::path parent = normalFolder(input.parent_path());
        const std::string slot = cacheKey(parent, key);

        // The copies are the regular files of the input's own folder, never links (which could
        // bring in files from anywhere); one level, in name order. Only the input's owner's own
        // copies that nobody else may change vote; the input itself always does.
        struct stat picked {};
        // The input's own folder entry is stat'ed so that its device and inode can pick it out of
        // the listing, and its owner decides which copies vote.
        if (::stat(pathToUtf8(parent.empty() ? input : parent / input.filename()).c_str(), &picked) != 0)
            return {};
        // An input without a folder part has no folder to list: no entries, no consensus.
        FamilyListing listing = parent.empty() ? FamilyListing{} : listFamily(parent, key, picked);
        consensusStep(ConsensusStep::Listed);
        // Merges the listing's left-out names with the copies found changed, capped the same way,
        // into the result handed back.
        const auto withLeftOut = [&listing](ConsensusResult result, const std::vector<std::string>& changed) {
            FamilyListing names;
            names.leftOutNames = listing.leftOutNames;
            names.leftOutCount = listing.leftOutCount;
            for (const std::string& name : changed)
                names.leaveOut(name);
            result.leftOut.assign(names.leftOutNames.begin(), names.leftOutNames.end());
            result.leftOutCount = names.leftOutCount;
            return result;
        };
        if (listing.tooMany)
            return withLeftOut({}, {});

        ConsensusCache& cache = consensusCache();
        {
            const std::lock_guard<std::mutex> lock(cache.mutex);
            const auto found = cache.entries.find(slot);
            // A cached answer is reused only while the current listing equals the one it came
            // from, and the lock is released before any hashing.
            if (found != cache.entries.end() && found->second.members == listing.members)
                return withLeftOut(found->second.result, {});
        }

        // Hashing runs without the lock, so two threads may scan one family at once; the later
        // store wins.
        const DigestTally tally = tallyCopies(listing.members);
        consensusStep(ConsensusStep::Tallied);
        std::vector<std::string> changed;
        for (const fs::path& path : tally.changed)
            changed.push_back(pathToUtf8(path.filename()));
        ConsensusResult result;
        const MajorityWinner winner = decideMajority(tally);
        if (winner.found) {
            result.found = true;
            result.best = makeSourceInfo(pathToUtf8(winner.first));
            result.bestIdentity = winner.firstIdentity;
            result.bestIdentityKnown = true;
            result.familyKey = key;
            result.sha256 = winner.sha256;
            result.topCount = winner.topCount;
            result.runnerUp = winner.runnerUp;
            result.hashedFiles = winner.hashedFiles;
        }
        // A vote in which a copy was another file when opened than the one listed stands for no
        // listing: it is not remembered.
        if (changed.empty()) {
            const std::lock_guard<std::mutex> lock(cache.mutex);
            cache.entries[slot] = CachedConsensus{std::move(listing.members), result};
        }
        return withLeftOut(result, changed);
    } catch (const OperationCancelled&) {
        return {}; // an unfinished scan is never cached
    } catch (...) {
        // Any other error also gives no consensus instead of propagating.
        return {};
    }
}

RepairResult analyzeConsensus(const SourceInfo& input, const ConsensusResult& consensus)
{
    try {
        RepairResult result;
        result.input = input;
        result.sample = consensus.best;
        result.mode = Analyze;
        result.inputSize = regularFileSize(pathFromUtf8(input.path));
        if (!consensus.found) {
            result.setStatus(RepairStatus::failure(kConsensusMissing, kNoConsensus));
            return result;
        }
        const fs::path best = pathFromUtf8(consensus.best.path);
        std::string error;
        bool changed = false;
        const ByteBuffer head = readChosenHead(best, consensus, &error, &changed);
        // The chosen file is no longer the one that was hashed. Cached answers that picked it are
        // dropped and the consensus is reported as missing.
        if (changed) {
            forgetConsensus(consensus);
            result.setStatus(RepairStatus::failure(kConsensusMissing, kChosenCopyChanged));
            return result;
        }
        if (head.empty() && !error.empty()) {
            result.setStatus(RepairStatus::failure(kConsensusUnreadable, error));
            return result;
        }
        result.setStatus(RepairStatus::success());
        result.status.message = "redundant-copy consensus is available";
        // Kind and format are detected from the chosen copy's first bytes, not from the input.
        result.kind = detectFileKind(best, head);
        result.format = detectFormatName(best, head);
        const double confidence = consensusConfidence(consensus.topCount, consensus.runnerUp);
        result.addFinding(StructureInvalid, Warning,
                          "unambiguous sibling consensus available " +
                              consensusCountsText(consensus.topCount, consensus.runnerUp),
                          0, 0, true, confidence);
        result.notes.push_back("the agreed copy is " + pathToUtf8(best.filename()));
        if (consensus.leftOutCount > 0 || !consensus.leftOut.empty())
            result.notes.push_back("copies that another user owns or may change did not vote: " + leftOutText(consensus));
        result.confidence = confidence;
        result.usedReference = true;
        return result;
    } catch (const std::exception& error) {
        return unexpectedFailure(input, error.what());
    }
}

RepairResult analyzeConsensus(const RepairRequest& request, const ConsensusResult& consensus)
{
    return analyzeConsensus(request.input, consensus);
}

RepairResult restoreFromConsensus(const RepairRequest& request, const ConsensusResult& consensus,
                                  IProgress* progress)
{
    RunScope run(progress, Unknown, request.input.path, false);
    RepairResult result;
    try {
        // The analysis runs first, so a copy that changed or became unreadable stops the restore
        // before any output exists.
        result = analyzeConsensus(request.input, consensus);
        result.mode = request.mode;
        if (!result.status.ok)
            return result;
        const fs::path input = pathFromUtf8(request.input.path);
        const fs::path best = pathFromUtf8(consensus.best.path);
        const std::string ext = lowerExtension(input);
        // buildOutputPath is asked for a name on each attempt. The input is passed as the
        // protected path, so the restore never writes over it.
        const PlacedCopy placed = copyVerifiedToFreeName(best, consensus.sha256, request.overwrite, input, [&] {
            return buildOutputPath(request.input.path, request.outputDirectory, request.outputPath, "_repaired", ext,
                                   request.overwrite);
        }, consensus.bestIdentityKnown ? &consensus.bestIdentity : nullptr);
        // A mismatch means that copy no longer holds the agreed content, so cached answers naming
        // it are dropped.
        if (placed.copy.failure == CopyFailure::Mismatch)
            forgetConsensus(consensus);
        const RepairStatus copied = placedCopyStatus(placed, RepairStatus::failure(kConsensusMissing, kChosenCopyChanged));
        if (!copied.ok) {
            result.setStatus(copied);
            return result;
        }
        result.addAction("restore-sibling-consensus",
                         "restored the unambiguous modal redundant copy into a new output file",
                         regularFileSize(placed.path));
        result.output = makeArtifact(placed.path, "consensus-restored-copy", ext);
        result.outputSize = result.output.size;
        result.outputWritten = true;
        result.setStatus(RepairStatus::success());
        result.status.message = "restored from redundant-copy consensus";
        return result;
    } catch (const OperationCancelled&) {
        // The analysis fields already filled in are kept; copyVerified has removed any temporary
        // file before the exception arrives here.
        result.setStatus(RepairStatus::failure(kStatusCancelled, "restore from redundant copies cancelled"));
        return result;
    } catch (const std::exception& error) {
        return unexpectedFailure(request.input, error.what());
    }
}

} // namespace data_repair
