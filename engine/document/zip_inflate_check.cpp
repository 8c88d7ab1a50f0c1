// Whether each deflated entry's data is what its records say: the stream inflates to its end, to
// the recorded size and CRC. Readers check exactly that when they open the entry, so an entry
// that fails it is damage the analysis must name and the repair must not write as it stands.
//
// Entries of a known size up to a few MiB are inflated whole by libdeflate, larger ones streamed
// through zlib; both on helper threads beside the calling one (from the walk's first entries on,
// while it reads the headers after them), the findings made in entry order afterwards.

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "data_repair/checkpoint.h"
#include "data_repair/file_access.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

enum class Inflated { Matches, Differs, OverBudget };

// Entries whose recorded size is at most this are inflated whole into a buffer of that size.
constexpr uint64_t kWholeEntryBytes = uint64_t{4} << 20;
// Helper threads beside the calling one (each holds at most one whole entry), and the work below
// which none is started.
constexpr unsigned kMaxHelpers = 7;
constexpr uint64_t kHelpedBytes = uint64_t{4} << 20;

// Streams one entry's data through zlib, producing at most `limit` bytes, and gives the CRC and
// size of what it inflated to. `stop` ends it early (as over budget: nothing is known).
Inflated streamAndCompare(std::span<const uint8_t> data, uint64_t limit, const std::atomic<bool>& stop,
                          uint32_t& crcOut, uint64_t& sizeOut)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    uint64_t produced = 0;
    bool overBudget = false;
    const InflateEnd end = inflateRawStream(data, [&](const uint8_t* bytes, size_t length, uint64_t) {
        crc = ::crc32(crc, bytes, static_cast<uInt>(length));
        produced += length;
        overBudget = produced > limit || stop.load(std::memory_order_relaxed);
        return !overBudget;
    });
    crcOut = static_cast<uint32_t>(crc);
    sizeOut = produced;
    if (end == InflateEnd::NoInflater)
        return Inflated::OverBudget; // nothing is known about the data
    if (end != InflateEnd::StreamEnd)
        return overBudget ? Inflated::OverBudget : Inflated::Differs;
    return Inflated::Matches;
}

// One entry to judge, and what inflating it gave.
struct Job {
    size_t entry = 0;              // its place in the list of entries
    std::span<const uint8_t> data; // its payload
    uint64_t position = 0;         // of its data in the package
    bool inPackage = false;        // its data lies in the package (rather than in a buffer of its own)
    uint64_t limit = 0;            // most bytes it may inflate to
    bool recordsLost = false;
    Inflated outcome = Inflated::OverBudget;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// What one thread inflates with: a libdeflate decompressor, the buffer whole entries go to, and a
// window of its own on the package that their data is read through. Reading small payloads costs a
// copy; touching the mapping instead costs a page fault every few pages, which is dearer (on some
// virtual machines, much dearer) than the copy.
class Inflater {
public:
    explicit Inflater(const InputWindow& package) : decompressor_(libdeflate_alloc_decompressor()), input_(package, 1)
    {}
    ~Inflater() { libdeflate_free_decompressor(decompressor_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void run(Job& job, const std::atomic<bool>& stop)
    {
        if (job.recordsLost || job.limit > kWholeEntryBytes || decompressor_ == nullptr) {
            job.outcome = streamAndCompare(job.data, job.limit, stop, job.crc, job.size);
            return;
        }
        // Read at its exact length (up to the window bound, past which the view is the mapping).
        const std::span<const uint8_t> data = job.inPackage ? input_.view(job.position, job.data.size()) : job.data;
        // The recorded size is the buffer: a longer stream does not fit and so differs.
        if (buffer_.size() < std::max<uint64_t>(job.limit, 1))
            buffer_.resize(static_cast<size_t>(std::max<uint64_t>(job.limit, 1)));
        size_t produced = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            decompressor_, data.data(), data.size(), buffer_.data(), static_cast<size_t>(job.limit), &produced);
        if (result != LIBDEFLATE_SUCCESS) {
            job.outcome = Inflated::Differs;
            return;
        }
        job.outcome = Inflated::Matches;
        job.size = produced;
        job.crc = static_cast<uint32_t>(libdeflate_crc32(0, buffer_.data(), produced));
    }

private:
    libdeflate_decompressor* decompressor_;
    InputWindow input_;
    ByteBuffer buffer_;
};

} // namespace

InflateEnd inflateRawStream(std::span<const uint8_t> data,
                            const std::function<bool(const uint8_t*, size_t, uint64_t)>& sink)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return InflateEnd::NoInflater;
    std::array<uint8_t, 64 * 1024> out{};
    uint64_t offset = 0;
    int status = Z_OK;
    bool stopped = false;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            if (offset >= data.size())
                break;
            const uint64_t chunk = std::min<uint64_t>(data.size() - offset, 1u << 30);
            stream.next_in = const_cast<Bytef*>(data.data() + offset);
            stream.avail_in = static_cast<uInt>(chunk);
            offset += chunk;
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t got = out.size() - stream.avail_out;
        if (!sink(out.data(), got, offset - stream.avail_in)) {
            stopped = true;
            break;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && offset < data.size())
            status = Z_OK; // wants more input
    }
    inflateEnd(&stream);
    if (stopped)
        return InflateEnd::Stopped;
    return status == Z_STREAM_END ? InflateEnd::StreamEnd : InflateEnd::Unreadable;
}

struct DeflatedEntryCheck::State {
    explicit State(ByteView bytes)
        : package(bytes), input(bytes),
          totalBudget(std::min<uint64_t>(bytes.size(), uint64_t{1} << 40) * 32 + (uint64_t{64} << 20))
    {}

    // At most this many jobs at a time, however small.
    static constexpr size_t kBatchJobs = 64;
    using Batch = std::array<Job*, kBatchJobs>;

    // Takes the next jobs no thread has taken, about kBatchBytes of them, and returns how many
    // (the caller's lock held: the list may grow meanwhile, what it holds never moves). Nothing
    // here allocates, so a batch taken is always finished.
    size_t take(Batch& batch)
    {
        size_t count = 0;
        for (uint64_t bytes = 0; next < jobs.size() && bytes < kBatchBytes && count < batch.size(); ++next) {
            Job& job = jobs[next];
            if (job.recordsLost)
                continue; // judged at the end, with what is left of the budget
            batch[count++] = &job;
            bytes += job.limit;
        }
        return count;
    }

    // Inflates batch after batch until no job is left (and, for a helper, the walk is over). The
    // calling thread passes the run's checkpoints and leaves once nothing is left to take.
    void work(bool caller)
    {
        Inflater inflater(input);
        Batch batch{};
        std::unique_lock lock(mutex);
        for (;;) {
            if (!caller)
                wake.wait(lock, [&] { return stop || closed || next < jobs.size(); });
            const size_t count = take(batch);
            if (stop || (count == 0 && next == jobs.size() && (caller || closed)))
                return;
            lock.unlock();
            for (size_t i = 0; i < count; ++i) {
                Job& job = *batch[i];
                try {
                    inflater.run(job, stopInflating);
                } catch (...) {
                    // No memory for this entry's buffer: it stays unjudged.
                    job.outcome = Inflated::OverBudget;
                    job.size = 0;
                }
                if (caller)
                    checkpoint(job.position, package.size());
            }
            lock.lock();
            done += count;
            if (callerWaits)
                finished.notify_all();
        }
    }

    void startHelpers()
    {
        started = true;
        const unsigned processors = std::thread::hardware_concurrency();
        const unsigned count = processors > 1 ? std::min(processors - 1, kMaxHelpers) : 0;
        try {
            for (unsigned i = 0; i < count; ++i)
                helpers.emplace_back([this] {
                    try {
                        work(false);
                    } catch (...) {
                        // This helper stops; what it did not take is left to the others.
                    }
                });
        } catch (const std::system_error&) {
            // Fewer helpers, or none.
        }
    }

    void stopHelpers()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        stopInflating.store(true);
        wake.notify_all();
        for (std::thread& helper : helpers)
            helper.join();
        helpers.clear();
    }

    const ByteView package;
    const InputWindow input; // made on the calling thread; each thread reads through one of its own
    // Inflating is bounded by the package's size: a few dozen times it in all (packages of text
    // parts inflate to about ten times their size), and never more than one entry's recorded
    // size for that entry; an entry beyond the budget is left unjudged.
    const uint64_t totalBudget;
    uint64_t reserved = 0;
    uint64_t queued = 0;      // bytes the entries added may inflate to, in all
    uint64_t unannounced = 0; // ... since the helpers were last woken
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Job> jobs; // in entry order; references stay valid as jobs are added
    size_t next = 0;      // no job before it is left to take
    size_t inflating = 0; // jobs taken by the threads (recordsLost ones excepted)
    size_t done = 0;      // ... and finished
    bool closed = false;  // the walk is over: no job will be added
    bool stop = false;
    bool callerWaits = false;
    bool started = false;
    std::atomic<bool> stopInflating{false};
    std::vector<std::thread> helpers;

    // A helper is woken once entries that may inflate to this much wait, and takes about as
    // much at a time.
    static constexpr uint64_t kBatchBytes = uint64_t{1} << 20;
};

DeflatedEntryCheck::DeflatedEntryCheck(ByteView package) : state_(std::make_unique<State>(package)) {}

DeflatedEntryCheck::~DeflatedEntryCheck() { state_->stopHelpers(); }

void DeflatedEntryCheck::add(size_t index, const ZipEntry& entry)
{
    State& s = *state_;
    // An entry whose stream the reader followed to its end already has the CRC and size it
    // inflates to.
    if (entry.method != 8 || entry.encrypted || entry.damaged || entry.streamChecked)
        return;
    // Records that lost CRC and size alike (a header written before its data) leave the stream
    // alone to judge, up to what is left of the budget once the others are inflated.
    const bool recordsLost = entry.crc32 == 0 && entry.uncompressedSize == 0;
    if (!recordsLost && entry.uncompressedSize > s.totalBudget - s.reserved)
        return;
    Job job;
    job.entry = index;
    job.data = zipPayload(entry);
    const auto at = reinterpret_cast<uintptr_t>(job.data.data());
    const auto packageAt = reinterpret_cast<uintptr_t>(s.package.data());
    job.inPackage = !job.data.empty() && at >= packageAt && at - packageAt <= s.package.size() &&
                    job.data.size() <= s.package.size() - (at - packageAt);
    job.position = job.inPackage ? static_cast<uint64_t>(job.data.data() - s.package.data()) : 0;
    job.recordsLost = recordsLost;
    job.limit = entry.uncompressedSize;
    s.reserved += recordsLost ? 0 : entry.uncompressedSize;
    bool wake = false;
    {
        const std::lock_guard lock(s.mutex);
        s.jobs.push_back(job);
        if (!recordsLost) {
            ++s.inflating;
            s.queued += job.limit;
            s.unannounced += job.limit;
            wake = s.started && s.unannounced >= State::kBatchBytes;
            if (wake)
                s.unannounced = 0;
        }
    }
    if (wake)
        s.wake.notify_one();
    // Helpers only once there is enough to share out: a small document is inflated on the
    // calling thread at the end.
    else if (!s.started && s.queued >= kHelpedBytes)
        s.startHelpers();
}

void DeflatedEntryCheck::finish(std::vector<ZipEntry>& entries, RepairResult& report)
{
    State& s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        s.closed = true;
    }
    s.wake.notify_all();
    s.work(true);
    // The helpers finish the jobs they took; the caller may still be cancelled meanwhile.
    {
        std::unique_lock lock(s.mutex);
        while (s.done < s.inflating) {
            s.callerWaits = true;
            s.finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return s.done >= s.inflating; });
            s.callerWaits = false;
            if (s.done < s.inflating) {
                lock.unlock();
                checkCancelled();
                lock.lock();
            }
        }
    }
    s.stopHelpers();
    uint64_t used = 0;
    for (const Job& job : s.jobs)
        used += job.recordsLost ? 0 : job.size;
    const std::atomic<bool> never{false};
    for (Job& job : s.jobs) {
        if (!job.recordsLost)
            continue;
        checkpoint(job.position, s.package.size());
        const uint64_t left = s.totalBudget - std::min(used, s.totalBudget);
        job.outcome = streamAndCompare(job.data, left, never, job.crc, job.size);
        used += job.size;
    }
    for (const Job& job : s.jobs) {
        ZipEntry& entry = entries.at(job.entry);
        if (job.outcome == Inflated::OverBudget && (job.recordsLost || job.size <= job.limit))
            continue; // unjudged
        const bool sound = job.outcome == Inflated::Matches &&
                           (job.recordsLost || (job.crc == entry.crc32 && job.size == entry.uncompressedSize));
        if (sound) {
            // Where the records lost them, the stream's own CRC and size stand.
            entry.crc32 = job.crc;
            entry.uncompressedSize = job.size;
            entry.streamChecked = true;
            continue;
        }
        entry.damaged = true;
        report.addFinding(ChecksumMismatch, Warning,
                          "ZIP entry data does not inflate to its recorded CRC: " + entry.name, job.position,
                          job.data.size(), true, 0.92);
    }
}

void checkDeflatedEntries(ByteView package, std::vector<ZipEntry>& entries, RepairResult& report)
{
    DeflatedEntryCheck check(package);
    for (size_t i = 0; i < entries.size(); ++i)
        check.add(i, entries[i]);
    check.finish(entries, report);
}

} // namespace data_repair
