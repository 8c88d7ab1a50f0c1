// GIF's variable-width LZW: a tolerant decoder for the data a cut frame still holds, and an
// encoder that writes a frame every reader decodes.

#include <algorithm>
#include <vector>

#include "data_repair/checkpoint.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

constexpr uint32_t kMaxCodes = 4096;

} // namespace

uint64_t decodeGifLzw(ByteView data, int minCodeSize, ByteBuffer& pixels)
{
    if (minCodeSize < 2 || minCodeSize > 8 || pixels.empty())
        return 0;
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    std::vector<uint16_t> prefix(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes);
    std::vector<uint8_t> first(kMaxCodes);
    std::vector<uint16_t> length(kMaxCodes);
    for (uint32_t c = 0; c < clear; ++c) {
        suffix[c] = static_cast<uint8_t>(c);
        first[c] = static_cast<uint8_t>(c);
        length[c] = 1;
    }
    const uint64_t limit = pixels.size();
    uint64_t out = 0;
    uint32_t width = static_cast<uint32_t>(minCodeSize) + 1;
    uint32_t next = end + 1;
    int64_t previous = -1;
    uint64_t bitPos = 0;
    const uint64_t totalBits = static_cast<uint64_t>(data.size()) * 8;
    while (out < limit && bitPos + width <= totalBits) {
        checkpointStep(out, limit);
        uint32_t code = 0;
        for (uint32_t i = 0; i < width; ++i, ++bitPos)
            code |= static_cast<uint32_t>((data[bitPos >> 3] >> (bitPos & 7)) & 1) << i;
        if (code == clear) {
            width = static_cast<uint32_t>(minCodeSize) + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code >= clear)
                break; // a string code before any string: the data is damaged from here
            pixels[out++] = static_cast<uint8_t>(code);
            previous = code;
            continue;
        }
        // A code one past the table is the previous string followed by its own first byte.
        const bool repeat = code == next;
        if (code > next || (repeat && next >= kMaxCodes))
            break;
        const uint32_t string = repeat ? static_cast<uint32_t>(previous) : code;
        const uint8_t tail = repeat ? first[previous] : first[code];
        // Writes the string backwards into its place; what passes the picture's end is dropped.
        const uint64_t size = length[string];
        uint32_t s = string;
        for (uint64_t i = size; i-- > 0;) {
            if (out + i < limit)
                pixels[out + i] = suffix[s];
            s = prefix[s];
        }
        if (repeat && out + size < limit)
            pixels[out + size] = tail;
        out = std::min<uint64_t>(limit, out + size + (repeat ? 1 : 0));
        if (next < kMaxCodes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = tail;
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            if (next == (1u << width) && width < 12)
                ++width;
        }
        previous = code;
    }
    return out;
}

ByteBuffer encodeGifLzw(ByteView pixels, int minCodeSize)
{
    ByteBuffer out;
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    const uint32_t alphabet = clear;
    // Child codes of (string, next byte), valid where their stamp is the current generation, so
    // a clear costs nothing.
    std::vector<uint16_t> child(static_cast<size_t>(kMaxCodes) * alphabet);
    std::vector<uint32_t> stamp(child.size(), 0);
    uint32_t generation = 1;
    uint32_t width = static_cast<uint32_t>(minCodeSize) + 1;
    uint32_t next = end + 1;
    uint64_t bits = 0;
    uint32_t held = 0;
    const auto emit = [&](uint32_t code) {
        bits |= static_cast<uint64_t>(code) << held;
        held += width;
        while (held >= 8) {
            out.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    emit(clear);
    if (!pixels.empty()) {
        uint32_t string = pixels[0] & (alphabet - 1);
        for (uint64_t i = 1; i < pixels.size(); ++i) {
            checkpointStep(i, pixels.size());
            const uint32_t c = pixels[i] & (alphabet - 1);
            const size_t key = static_cast<size_t>(string) * alphabet + c;
            if (stamp[key] == generation) {
                string = child[key];
                continue;
            }
            emit(string);
            if (next < kMaxCodes) {
                child[key] = static_cast<uint16_t>(next);
                stamp[key] = generation;
                ++next;
                // The decoder adds its entry one code later, so it widens one code later too.
                if (next > (1u << width) && width < 12)
                    ++width;
            } else {
                emit(clear);
                ++generation;
                width = static_cast<uint32_t>(minCodeSize) + 1;
                next = end + 1;
            }
            string = c;
        }
        emit(string);
        // The decoder adds an entry for that last code too, and may widen before the end code.
        if (next < kMaxCodes && next + 1 > (1u << width) && width < 12)
            ++width;
    }
    emit(end);
    if (held > 0)
        out.push_back(static_cast<uint8_t>(bits & 0xFF));
    return out;
}

} // namespace data_repair
