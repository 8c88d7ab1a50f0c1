// Whether each deflated entry's data is what its records say: the stream inflates to its end, to
// the recorded size and CRC. Readers check exactly that when they open the entry, so an entry
// that fails it is damage the analysis must name and the repair must not write as it stands.
//
// Entries of a known size up to a few MiB are inflated whole by libdeflate, larger ones streamed
// through zlib; both on helper threads beside the calling one, the findings made in entry order
// afterwards.

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "data_repair/checkpoint.h"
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
    ZipEntry* entry = nullptr;
    uint64_t position = 0; // of its data in the package
    uint64_t limit = 0;    // most bytes it may inflate to
    bool recordsLost = false;
    Inflated outcome = Inflated::OverBudget;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// What one thread inflates with: a libdeflate decompressor and the buffer whole entries go to.
class Inflater {
public:
    Inflater() : decompressor_(libdeflate_alloc_decompressor()) {}
    ~Inflater() { libdeflate_free_decompressor(decompressor_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void run(Job& job, const std::atomic<bool>& stop)
    {
        const std::span<const uint8_t> data = zipPayload(*job.entry);
        if (job.recordsLost || job.limit > kWholeEntryBytes || decompressor_ == nullptr) {
            job.outcome = streamAndCompare(data, job.limit, stop, job.crc, job.size);
            return;
        }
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
    ByteBuffer buffer_;
};

// Runs the jobs that are not `recordsLost` on the calling thread and helpers; the calling thread
// passes the run's checkpoints (and so may be cancelled: the helpers then stop and are joined).
void inflateAll(std::vector<Job>& jobs, uint64_t total)
{
    std::vector<size_t> order;
    uint64_t bytes = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].recordsLost) {
            order.push_back(i);
            bytes += jobs[i].limit;
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = 0;
    const auto work = [&](bool caller) {
        Inflater inflater;
        for (size_t k = next.fetch_add(1); k < order.size() && !stop.load(); k = next.fetch_add(1)) {
            Job& job = jobs[order[k]];
            inflater.run(job, stop);
            if (caller)
                checkpoint(job.position, total);
        }
    };
    std::vector<std::thread> helpers;
    // Stops and joins the helpers however the calling thread leaves.
    struct Joiner {
        std::vector<std::thread>& threads;
        std::atomic<bool>& flag;
        ~Joiner()
        {
            flag.store(true);
            for (std::thread& t : threads)
                t.join();
        }
    } joiner{helpers, stop};
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned count = bytes >= kHelpedBytes && processors > 1 ? std::min(processors - 1, kMaxHelpers) : 0;
    for (unsigned i = 0; i < count; ++i) {
        try {
            {
                const std::lock_guard lock(mutex);
                ++running;
            }
            helpers.emplace_back([&] {
                try {
                    work(false);
                } catch (...) {
                    // This helper stops; a job it left is judged by nobody and so stays unjudged.
                }
                const std::lock_guard lock(mutex);
                --running;
                finished.notify_all();
            });
        } catch (...) {
            const std::lock_guard lock(mutex);
            --running; // fewer helpers, or none
            break;
        }
    }
    work(true);
    // The helpers finish the jobs they took; the caller may still be cancelled meanwhile.
    std::unique_lock lock(mutex);
    while (running > 0) {
        finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return running == 0; });
        if (running > 0) {
            lock.unlock();
            checkCancelled();
            lock.lock();
        }
    }
}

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

void checkDeflatedEntries(ByteView package, std::vector<ZipEntry>& entries, RepairResult& report)
{
    // Inflating is bounded by the package's size: a few dozen times it in all (packages of text
    // parts inflate to about ten times their size), and never more than one entry's recorded size
    // for that entry; an entry beyond the budget is left unjudged.
    const uint64_t totalBudget = std::min<uint64_t>(package.size(), uint64_t{1} << 40) * 32 + (uint64_t{64} << 20);
    uint64_t reserved = 0;
    std::vector<Job> jobs;
    for (ZipEntry& entry : entries) {
        // An entry whose stream the reader followed to its end already has the CRC and size it
        // inflates to.
        if (entry.method != 8 || entry.encrypted || entry.damaged || entry.streamChecked)
            continue;
        // Records that lost CRC and size alike (a header written before its data) leave the
        // stream alone to judge, up to what is left of the budget once the others are inflated.
        const bool recordsLost = entry.crc32 == 0 && entry.uncompressedSize == 0;
        if (!recordsLost && entry.uncompressedSize > totalBudget - reserved)
            continue;
        const std::span<const uint8_t> data = zipPayload(entry);
        Job job;
        job.entry = &entry;
        job.position = entry.stored.empty() ? 0 : static_cast<uint64_t>(data.data() - package.data());
        job.recordsLost = recordsLost;
        job.limit = entry.uncompressedSize;
        reserved += recordsLost ? 0 : entry.uncompressedSize;
        jobs.push_back(job);
    }
    inflateAll(jobs, package.size());
    uint64_t used = 0;
    for (const Job& job : jobs)
        used += job.recordsLost ? 0 : job.size;
    const std::atomic<bool> never{false};
    for (Job& job : jobs) {
        if (!job.recordsLost)
            continue;
        checkpoint(job.position, package.size());
        const uint64_t left = totalBudget - std::min(used, totalBudget);
        job.outcome = streamAndCompare(zipPayload(*job.entry), left, never, job.crc, job.size);
        used += job.size;
    }
    for (const Job& job : jobs) {
        ZipEntry& entry = *job.entry;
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
        const std::span<const uint8_t> data = zipPayload(entry);
        report.addFinding(ChecksumMismatch, Warning, "ZIP entry data does not inflate to its recorded CRC: " + entry.name,
                          job.position, data.size(), true, 0.92);
    }
}

} // namespace data_repair
