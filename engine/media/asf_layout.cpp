/*
 * Finds the fixed-size data packets of an ASF file and rebuilds a cut final one. parseAsfLayout
 * reads the header object, the file properties and the data object, and takes the packet size and
 * the first packet's error-correction signature. walkAsfPackets then steps packet by packet,
 * recording contiguous runs in the layout and resynchronising past damage. asfPacketEndTime judges
 * each packet from its length-type flags, field widths, send time and duration. A trailing partial
 * packet is noted as cutPacketOffset, and completeCutAsfPacket can turn it into a whole packet
 * holding only its complete payloads.
 */
#include "media/asf_layout.h"

#include <algorithm>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"

namespace data_repair {

namespace {

// The file properties object must extend this far inside the header: the two packet sizes read at
// +92 and +96 end at +100.
inline constexpr uint64_t kFilePropertiesUsable = 104;
// Packet sizes above 16 MiB and declared counts above kMaxDeclaredPackets make parseAsfLayout
// stop. A duration above kMaxPacketDurationMs makes a packet invalid.
inline constexpr uint64_t kMaxPacketSize = 0x1000000;
inline constexpr uint64_t kMaxDeclaredPackets = 100000000;
inline constexpr uint64_t kMaxPacketDurationMs = 60000;

// Width in bytes of a field whose size the length-type flags give as a 2-bit code.
uint64_t fieldWidth(uint8_t code)
{
    // Code 0 means the field is absent, and code 3 means a 4-byte field, not 3.
    static constexpr uint64_t widths[4] = {0, 1, 2, 4};
    return widths[code & 3];
}

// Without error correction the signature bytes are empty, so only the flag byte's high bit is
// checked, and any packet that also lacks error correction matches.
bool signatureMatches(ByteView bytes, uint64_t pos, const AsfPacketSignature& signature)
{
    if (pos >= bytes.size())
        return false;
    if (!signature.bytes.empty())
        return matchesAt(bytes, pos, signature.bytes);
    return (bytes[pos] & 0x80) == 0;
}

bool packetAccepted(ByteView bytes, uint64_t pos, uint64_t packetSize, const AsfPacketSignature& signature)
{
    return signatureMatches(bytes, pos, signature) && isValidAsfPacket(bytes, pos, packetSize);
}

// A packet directly after the last run extends it. With packetSize 500 and a run of 3 starting at
// 1000, a packet at 2500 makes the count 4; a packet anywhere else starts a new run.
void appendPacket(AsfLayout& layout, uint64_t pos, uint64_t packetSize)
{
    auto& runs = layout.packetRuns;
    if (!runs.empty() && runs.back().offset + runs.back().count * packetSize == pos)
        ++runs.back().count;
    else
        runs.push_back(AsfPacketRun{pos, 1});
    ++layout.packetCount;
}

// Removes the last accepted packet and returns its offset.
uint64_t removeLastPacket(AsfLayout& layout, uint64_t packetSize)
{
    // Precondition: at least one run. The last packet of the last run sits at offset + (count - 1)
    // * packetSize.
    auto& run = layout.packetRuns.back();
    const uint64_t offset = run.offset + (run.count - 1) * packetSize;
    if (--run.count == 0)
        layout.packetRuns.pop_back();
    --layout.packetCount;
    return offset;
}

} // namespace

ByteView asfFilePropertiesGuid()
{
    // The view points into a function-local static, so it stays valid for the rest of the program.
    static const ByteBuffer guid = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    return guid;
}

ByteView asfDataObjectGuid()
{
    static const ByteBuffer guid = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    return guid;
}

uint64_t findAsfHeaderGuid(ByteView bytes) { return findBytes(bytes, asfHeaderGuid()); }

AsfPacketSignature readAsfPacketSignature(ByteView bytes, uint64_t firstPacketOffset)
{
    AsfPacketSignature signature;
    if (firstPacketOffset >= bytes.size())
        return signature;
    const uint8_t flags = bytes[firstPacketOffset];
    signature.hasErrorCorrection = (flags & 0x80) != 0;
    if (!signature.hasErrorCorrection) {
        signature.usable = true;
        return signature;
    }
    // The low four bits give the count of error-correction bytes after the flag byte, and the
    // signature is the flag byte plus those bytes. For example, flags 0x82 gives three bytes. A
    // zero count, or bytes past the end, leave usable false.
    const uint64_t length = flags & 0x0F;
    if (length == 0 || !fits(bytes, firstPacketOffset, length + 1))
        return signature;
    signature.bytes = sliceBytes(bytes, firstPacketOffset, length + 1);
    signature.usable = true;
    return signature;
}

bool asfPacketEndTime(ByteView bytes, uint64_t p, uint64_t packetSize, uint64_t& endTime)
{
    if (packetSize < 8 || !fits(bytes, p, packetSize))
        return false;
    const uint64_t end = p + packetSize;
    uint64_t q = p;
    if ((bytes[p] & 0x80) != 0) {
        const uint64_t length = bytes[p] & 0x0F;
        if (length == 0 || length + 1 > end - p)
            return false;
        q = p + 1 + length;
    }
    if (end - q < 2)
        return false;
    // The length-type byte sets the field widths: bits 5-6 for packet length, bits 1-2 for
    // sequence, bits 3-4 for padding. For 0x11 only the padding field is present, two bytes wide,
    // so the send time starts at q + 4.
    const uint8_t lengthType = bytes[q];
    const uint64_t packetLengthWidth = fieldWidth(lengthType >> 5);
    const uint64_t t = q + 2 + packetLengthWidth + fieldWidth(lengthType >> 1) + fieldWidth(lengthType >> 3);
    // Six bytes must follow at t: a 4-byte send time and a 2-byte duration.
    if (t > end || end - t < 6)
        return false;
    uint64_t packetLength = 0;
    if (packetLengthWidth == 1)
        packetLength = bytes[q + 2];
    else if (packetLengthWidth == 2)
        packetLength = readLe16(bytes, q + 2);
    else if (packetLengthWidth == 4)
        packetLength = readLe32(bytes, q + 2);
    // An absent packet length (width 0) reads as 0 and passes; a present one must equal the fixed
    // packet size.
    if (packetLength != 0 && packetLength != packetSize)
        return false;
    const uint64_t duration = readLe16(bytes, t + 4);
    if (duration > kMaxPacketDurationMs)
        return false;
    endTime = static_cast<uint64_t>(readLe32(bytes, t)) + duration;
    return true;
}

bool isValidAsfPacket(ByteView bytes, uint64_t offset, uint64_t packetSize)
{
    uint64_t ignored = 0;
    return asfPacketEndTime(bytes, offset, packetSize, ignored);
}

void walkAsfPackets(ByteView bytes, uint64_t first, uint64_t packetSize, const AsfPacketSignature& signature,
                    uint64_t maxPackets, AsfLayout& layout)
{
    const uint64_t size = bytes.size();
    auto accepted = [&](uint64_t at) { return packetAccepted(bytes, at, packetSize, signature); };
    uint64_t pos = first;
    // Records where a trailing partial packet starts. This happens only when the walk ran out of
    // bytes rather than hitting maxPackets, and only if some bytes remain. A failed resync returns
    // before this, leaving cutPacketOffset untouched.
    const auto stopAt = [&](uint64_t at) {
        if (layout.packetCount < maxPackets && at < size && size - at < packetSize)
            layout.cutPacketOffset = at;
    };
    while (layout.packetCount < maxPackets && pos <= size && size - pos >= packetSize) {
        checkpoint(pos, size);
        if (accepted(pos)) {
            appendPacket(layout, pos, packetSize);
            pos += packetSize;
            continue;
        }
        // Resynchronise: the first position from which three packets in a row are accepted. The
        // search starts just after the last good packet and, when the damaged region is longer
        // than a packet, goes on to the end of the file rather than giving up on everything
        // after it. Each resync is followed by at least three accepted packets, so the searched
        // regions never overlap and the walk stays linear.
        const uint64_t start = pos > packetSize ? std::max(first, pos - packetSize + 1) : first;
        uint64_t found = npos;
        for (uint64_t c = start; c <= size && size - c >= 3 * packetSize; ++c) {
            checkpointStep(c, size);
            if (accepted(c) && accepted(c + packetSize) && accepted(c + 2 * packetSize)) {
                found = c;
                break;
            }
        }
        if (found == npos)
            return;
        // The search starts just past the last accepted packet's start, so a found position before
        // pos lies inside that packet. With packetSize 1000, last packet at 5000, pos 6000
        // rejected and found 5600, that packet is dropped and 600 bytes count as skipped.
        if (found < pos && layout.packetCount > 0) {
            // Bytes were cut out of the packet before the break: it is incomplete.
            layout.skippedBytes += found - removeLastPacket(layout, packetSize);
        } else if (found > pos) {
            // Bytes were inserted or overwritten: the packet before stays intact.
            layout.skippedBytes += found - pos;
        }
        ++layout.resyncCount;
        pos = found;
    }
    stopAt(pos);
}

// Returns empty unless p starts a cut packet: fewer than packetSize bytes remain and the signature
// matches.
ByteBuffer completeCutAsfPacket(ByteView bytes, uint64_t p, uint64_t packetSize, const AsfPacketSignature& signature)
{
    const uint64_t size = bytes.size();
    if (packetSize < 8 || packetSize > kMaxPacketSize || p >= size || size - p >= packetSize ||
        !signatureMatches(bytes, p, signature))
        return {};
    const auto readField = [&](uint64_t at, uint64_t width) -> uint64_t {
        return width == 1 ? bytes[at] : width == 2 ? readLe16(bytes, at) : width == 4 ? readLe32(bytes, at) : 0;
    };
    uint64_t q = p;
    if ((bytes[p] & 0x80) != 0) {
        const uint64_t length = bytes[p] & 0x0F;
        if (length == 0)
            return {};
        q = p + 1 + length;
    }
    if (!fits(bytes, q, 2))
        return {};
    const uint8_t lengthType = bytes[q];
    const uint8_t properties = bytes[q + 1];
    // A single payload runs to the packet's end: cut, it is incomplete.
    if ((lengthType & 1) == 0)
        return {};
    const uint64_t lengthWidth = fieldWidth(lengthType >> 5);
    const uint64_t sequenceWidth = fieldWidth(lengthType >> 1);
    const uint64_t paddingWidth = fieldWidth(lengthType >> 3);
    const uint64_t t = q + 2 + lengthWidth + sequenceWidth + paddingWidth;
    // Seven bytes are needed here: send time, duration, then the payload flags. Their top two bits
    // give the payload-length width and their low six bits the payload count.
    if (!fits(bytes, t, 7))
        return {};
    const uint64_t packetLength = readField(q + 2, lengthWidth);
    if ((packetLength != 0 && packetLength != packetSize) || readLe16(bytes, t + 4) > kMaxPacketDurationMs)
        return {};
    const uint8_t payloadFlags = bytes[t + 6];
    const uint64_t payloadLengthWidth = fieldWidth(payloadFlags >> 6);
    if (payloadLengthWidth == 0)
        return {};
    // The property flags give the widths of media object number (bits 4-5), offset (bits 2-3) and
    // replicated data length (bits 0-1).
    const uint64_t objectWidth = fieldWidth(properties >> 4);
    const uint64_t offsetWidth = fieldWidth(properties >> 2);
    const uint64_t replicatedWidth = fieldWidth(properties);
    uint64_t kept = 0;
    uint64_t keptEnd = t + 7;
    // Each payload holds a stream byte, object number, offset, replicated length and data, then
    // payload length and payload. The first payload that runs past the end ends the count, so kept
    // is at most 63.
    for (uint64_t i = 0; i < (payloadFlags & 0x3Fu); ++i) {
        uint64_t x = keptEnd + 1 + objectWidth + offsetWidth;
        if (!fits(bytes, x, replicatedWidth))
            break;
        const uint64_t replicated = readField(x, replicatedWidth);
        x += replicatedWidth;
        if (!fits(bytes, x, replicated))
            break;
        x += replicated;
        if (!fits(bytes, x, payloadLengthWidth))
            break;
        const uint64_t payload = readField(x, payloadLengthWidth);
        x += payloadLengthWidth;
        if (!fits(bytes, x, payload))
            break;
        x += payload;
        ++kept;
        keptEnd = x;
    }
    if (kept == 0)
        return {};
    // The padding length field is widened where the padding the packet now needs does not fit.
    for (const uint64_t width : {uint64_t{1}, uint64_t{2}, uint64_t{4}}) {
        if (width < paddingWidth)
            continue;
        const uint64_t used = keptEnd - p + (width - paddingWidth);
        if (used > packetSize)
            return {};
        const uint64_t padding = packetSize - used;
        if (width < 4 && padding >= (uint64_t{1} << (8 * width)))
            continue;
        const uint8_t code = width == 1 ? 1 : width == 2 ? 2 : 3;
        ByteBuffer out;
        out.reserve(packetSize);
        appendRange(out, bytes, p, q - p);
        // Only the padding code in bits 3-4 changes. The packet length and sequence fields are
        // copied as they were, and the old padding value is replaced.
        appendU8(out, static_cast<uint8_t>((lengthType & ~0x18u) | (code << 3)));
        appendU8(out, properties);
        appendRange(out, bytes, q + 2, lengthWidth + sequenceWidth);
        if (width == 1)
            appendU8(out, static_cast<uint8_t>(padding));
        else if (width == 2)
            appendLe16(out, static_cast<uint16_t>(padding));
        else
            appendLe32(out, static_cast<uint32_t>(padding));
        appendRange(out, bytes, t, 6);
        // The payload count becomes kept; the length-width bits stay.
        appendU8(out, static_cast<uint8_t>((payloadFlags & 0xC0u) | kept));
        appendRange(out, bytes, t + 7, keptEnd - (t + 7));
        // The rest is zero padding, and the result must pass the same check as a read packet.
        out.resize(packetSize, 0);
        return isValidAsfPacket(out, 0, packetSize) ? out : ByteBuffer{};
    }
    return {};
}

AsfLayout parseAsfLayout(ByteView bytes, uint64_t headerOffset, const AsfPacketSignature* signatureOverride,
                         bool ignoreDeclaredCount)
{
    AsfLayout layout;
    layout.headerOffset = headerOffset;
    const uint64_t size = bytes.size();
    // The 64-bit header object size is read at +16, so at least 30 bytes must be present.
    if (headerOffset == npos || !fitsIn(size, headerOffset, 30))
        return layout;
    const uint64_t headerSize = readLe64(bytes, headerOffset + 16);
    if (headerSize < 30 || headerSize > size - headerOffset)
        return layout;
    const uint64_t headerEnd = headerOffset + headerSize;
    // File properties are searched for after the header object's own header. The data object is
    // searched for from headerEnd on, so bytes between the two are passed over.
    layout.filePropertiesOffset = findBytes(bytes, asfFilePropertiesGuid(), headerOffset + kAsfObjectHeaderSize);
    layout.dataObjectOffset = findBytes(bytes, asfDataObjectGuid(), headerEnd);
    const uint64_t fp = layout.filePropertiesOffset;
    const uint64_t data = layout.dataObjectOffset;
    if (fp == npos || fp > headerEnd || headerEnd - fp < kFilePropertiesUsable)
        return layout;
    if (data == npos || !fitsIn(size, data, kAsfDataObjectHeaderSize))
        return layout;
    const uint64_t packetSize = readLe32(bytes, fp + 92);
    const uint64_t maxPacketSize = readLe32(bytes, fp + 96);
    // These fields are stored before the checks below, so a layout that is not valid still reports
    // them.
    layout.declaredPacketCount = readLe64(bytes, data + 40);
    layout.declaredDataObjectSize = readLe64(bytes, data + 16);
    layout.firstPacketOffset = data + kAsfDataObjectHeaderSize;
    layout.packetSize = static_cast<uint32_t>(packetSize);
    // Only fixed-size packets are walked: the minimum and maximum sizes must match.
    if (packetSize == 0 || packetSize != maxPacketSize || packetSize > kMaxPacketSize ||
        layout.declaredPacketCount > kMaxDeclaredPackets)
        return layout;
    const AsfPacketSignature signature =
        signatureOverride != nullptr ? *signatureOverride : readAsfPacketSignature(bytes, layout.firstPacketOffset);
    if (!signature.usable)
        return layout;
    // With ignoreDeclaredCount the walk runs to the end of the file instead of stopping at the
    // declared packet count.
    walkAsfPackets(bytes, layout.firstPacketOffset, packetSize, signature,
                   ignoreDeclaredCount ? npos : layout.declaredPacketCount, layout);
    layout.valid = layout.packetCount > 0;
    return layout;
}

} // namespace data_repair
