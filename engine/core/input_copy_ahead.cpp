// A head start for an output that will be mostly its input: the copy runs on a helper thread
// while the repair works out the output's parts (see file_output.h).

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "core/file_access_internal.h"
#include "core/scoped_fd.h"
#include "data_repair/checkpoint.h"
#include "data_repair/file_output.h"
#include "data_repair/output_stage.h"

namespace fs = std::filesystem;

namespace data_repair {

struct InputCopyAhead::State {
    ScopedFd input;
    int out = -1;
    fs::path temporary;
    fs::path folder;
    std::span<const uint8_t> read; // the whole read the input's bytes lie in
    struct stat version {};        // the input as it was read: a copy of another version is no use
    uint64_t from = 0;
    uint64_t to = 0;
    std::atomic<uint64_t> copied{0};
    std::atomic<bool> stop{false};
    std::thread copier;

    void run()
    {
        uint64_t done = 0;
        while (from + done < to && !stop.load(std::memory_order_relaxed)) {
            auto inAt = static_cast<off_t>(from + done);
            auto outAt = static_cast<off_t>(done);
            const auto piece = static_cast<size_t>(std::min<uint64_t>(to - from - done, kCheckpointBytes));
            const ssize_t n = detail::copyRange(input.get(), &inAt, out, &outAt, piece, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // no room, or no in-kernel copy between these files: the writer does the rest
            done += static_cast<uint64_t>(n);
            copied.store(done, std::memory_order_release);
        }
    }

    void halt()
    {
        stop.store(true);
        if (copier.joinable())
            copier.join();
    }

    void remove()
    {
        if (out >= 0) {
            ::close(std::exchange(out, -1));
            ::unlink(temporary.c_str());
        }
    }
};

InputCopyAhead::InputCopyAhead(const fs::path& inputPath, std::span<const uint8_t> bytes, uint64_t from, uint64_t to,
                               const fs::path& folder)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    uint64_t size = 0;
    s.input.reset(openRegularForReading(inputPath, size));
    if (s.input.get() < 0)
        return;
    // The file must be the one this thread read into `bytes`, as for the writer's own copies (its
    // version taken first: a change from then on shows at take()).
    if (::fstat(s.input.get(), &s.version) != 0)
        return;
    s.read = readFrom(bytes, s.input.get());
    if (s.read.empty() || s.read.size() != size)
        return;
    // `bytes` may be a part of that read: the copy counts in the file's own offsets.
    const auto base = static_cast<uint64_t>(bytes.data() - s.read.data());
    from += base;
    to += base;
    if (from >= to || to > s.read.size())
        return;
    s.folder = folder.empty() ? fs::path(".") : folder;
    s.out = createTemporaryBeside(s.folder / "copy", s.temporary);
    if (s.out < 0)
        return;
    s.from = from;
    s.to = to;
    try {
        s.copier = std::thread([&s] { s.run(); });
    } catch (const std::system_error&) {
        s.remove(); // no thread: the writer copies as before
    }
}

InputCopyAhead::~InputCopyAhead()
{
    state_->halt();
    state_->remove();
}

bool InputCopyAhead::started() const { return state_->copier.joinable() || state_->out >= 0; }

uint64_t InputCopyAhead::copied() const { return state_->copied.load(std::memory_order_acquire); }

bool InputCopyAhead::take(const fs::path& folder, Taken& taken)
{
    State& s = *state_;
    s.halt();
    const fs::path wanted = folder.empty() ? fs::path(".") : folder;
    // Written to since it was read (as the writer tells it for its own copies: size and time of
    // the last change), the input may have put other bytes in the copy than the ones read.
    struct stat now {};
    const bool sameVersion = ::fstat(s.input.get(), &now) == 0 && now.st_size == s.version.st_size &&
                             now.st_mtim.tv_sec == s.version.st_mtim.tv_sec &&
                             now.st_mtim.tv_nsec == s.version.st_mtim.tv_nsec;
    if (s.out < 0 || s.copied.load() == 0 || wanted != s.folder || !sameVersion) {
        s.remove();
        return false;
    }
    taken.fd = std::exchange(s.out, -1);
    taken.temporary = s.temporary;
    taken.input = s.read;
    taken.from = s.from;
    taken.copied = s.copied.load();
    return true;
}

} // namespace data_repair
