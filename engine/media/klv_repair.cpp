#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "media/container_support.h"
#include "media/klv_units.h"

namespace data_repair {

namespace {

const ByteBuffer kUniversalLabelPrefix = {0x06, 0x0E, 0x2B, 0x34};
inline constexpr uint64_t kKeySize = 16;

bool keyAt(ByteView bytes, uint64_t pos) { return matchesAt(bytes, pos, kUniversalLabelPrefix); }

// Size of the complete unit at a, whatever its key says.
uint64_t unitSizeIgnoringKey(ByteView bytes, uint64_t a)
{
    if (!fits(bytes, a, kKeySize + 1))
        return 0;
    const uint64_t remaining = bytes.size() - a;
    const uint8_t b = bytes[a + kKeySize];
    uint64_t value = b;
    uint64_t field = 1;
    if (b >= 0x80) {
        // BER long form: 1 to 8 big-endian length bytes; 0x80 (indefinite) is not used in KLV.
        const uint64_t n = b & 0x7F;
        if (n < 1 || n > 8 || !fits(bytes, a + kKeySize + 1, n))
            return 0;
        value = 0;
        for (uint64_t i = 0; i < n; ++i)
            value = (value << 8) | bytes[a + kKeySize + 1 + i];
        field = n + 1;
    }
    // Compared against what is left instead of added up, so a huge length cannot wrap.
    const uint64_t header = kKeySize + field;
    if (remaining < header || value > remaining - header)
        return 0;
    return header + value;
}

// An MXF header partition pack's key, up to the byte that tells open from closed and complete
// from incomplete.
const ByteBuffer kHeaderPartitionKey = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                        0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x02};
// In a partition pack's value: major version (2 bytes), minor version (2), KAG size (4), then
// this partition's and the previous partition's offsets (8 each); the fixed part is 88 bytes.
constexpr uint64_t kPartitionPackFixed = 88;

// Size of the header partition pack at offset 0 when its key lost one byte and the rest is the
// file's header partition: version 1, this and the previous partition at offset 0, and another
// key right after it. 0 otherwise.
uint64_t damagedHeaderPartitionSize(ByteView bytes)
{
    uint64_t size = 0;
    const bool agrees = damagedMagicAtStart(bytes, kHeaderPartitionKey, [&] {
        size = unitSizeIgnoringKey(bytes, 0);
        if (size == 0 || !keyAt(bytes, size))
            return false;
        const uint8_t ber = bytes[kKeySize];
        const uint64_t valueAt = kKeySize + (ber < 0x80 ? 1 : (ber & 0x7F) + 1u);
        return size - valueAt >= kPartitionPackFixed && readBe16(bytes, valueAt) == 1 &&
               readBe64(bytes, valueAt + 8) == 0 && readBe64(bytes, valueAt + 16) == 0;
    });
    return agrees ? size : 0;
}

} // namespace

uint64_t klvUnitSizeAt(ByteView bytes, uint64_t a) { return keyAt(bytes, a) ? unitSizeIgnoringKey(bytes, a) : 0; }

void forEachKlvUnit(ByteView bytes, const std::function<void(const KlvUnit&)>& visit)
{
    // A unit right after the previous one (or at the very start) is taken as it is. After a gap
    // the hit may be a label inside damaged bytes, so it counts only when another key, or the
    // end of the file, follows it. Every step moves forward: the scan stays linear.
    uint64_t expected = 0;
    uint64_t start = 0;
    if (const uint64_t size = damagedHeaderPartitionSize(bytes); size > 0) {
        visit(KlvUnit{0, size, true});
        expected = size;
        start = size;
    }
    for (uint64_t a = findBytes(bytes, kUniversalLabelPrefix, start); a != npos;) {
        const uint64_t size = klvUnitSizeAt(bytes, a);
        const bool chained = a == expected;
        if (size > 0 && (chained || a + size == bytes.size() || keyAt(bytes, a + size))) {
            visit(KlvUnit{a, size});
            expected = a + size;
            a = findBytes(bytes, kUniversalLabelPrefix, expected);
        } else {
            a = findBytes(bytes, kUniversalLabelPrefix, a + 1);
        }
    }
}

std::vector<KlvUnit> listKlvUnits(ByteView bytes)
{
    std::vector<KlvUnit> units;
    forEachKlvUnit(bytes, [&](const KlvUnit& unit) { units.push_back(unit); });
    return units;
}

bool hasKlvKey(ByteView bytes)
{
    const auto unitThenKey = [&](uint64_t a) {
        const uint64_t size = klvUnitSizeAt(bytes, a);
        return size > 0 && keyAt(bytes, a + size);
    };
    return findCheckedPattern(bytes, kUniversalLabelPrefix, unitThenKey, true) != npos;
}

RepairResult analyzeKlv(const RepairRequest& request, ByteView bytes, const std::string& defaultFormat)
{
    RepairResult result = prepareVideoResult(request, bytes);
    result.format = ownFormatName(result.format, {"mxf", "klv"}, defaultFormat);
    uint64_t first = npos;
    uint64_t count = 0;
    bool keyRestored = false;
    forEachKlvUnit(bytes, [&](const KlvUnit& unit) {
        if (count++ == 0)
            first = unit.offset;
        keyRestored = keyRestored || unit.keyRestored;
    });
    if (count == 0) {
        reportStructureNotFound(result, "KLV universal label was not found", kVideoKlvNotFound, "KLV structure not found");
        return result;
    }
    if (first > 0)
        result.addFinding(HeaderMissing, Warning, "garbage bytes before first KLV unit", 0, first, true, 0.9);
    if (keyRestored)
        result.addFinding(HeaderDamaged, Warning, "damaged key of the MXF header partition pack can be restored", 0,
                          kKeySize, true, 0.9);
    result.confidence = 0.82;
    return result;
}

RepairResult repairKlvFrom(RepairResult result, const RepairRequest& request, ByteView bytes,
                           const std::string& defaultFormat)
{
    if (!shouldRepair(result, request))
        return result;
    const std::string extension = result.format.empty() || result.format == "unknown" ? defaultFormat : result.format;
    buildAndWriteVideo(result, request, bytes, extension, kVideoKlvWrite, 0.84, [&](OutputPieces& out) {
        uint64_t units = 0;
        forEachKlvUnit(bytes, [&](const KlvUnit& unit) {
            ++units;
            if (!unit.keyRestored) {
                out.appendInput(unit.offset, unit.size);
                return;
            }
            // The label's fixed part comes back; the partition's status byte and the rest stay.
            ByteBuffer key = kHeaderPartitionKey;
            appendRange(key, bytes, unit.offset + key.size(), kKeySize - key.size());
            out.append(std::move(key));
            out.appendInput(unit.offset + kKeySize, unit.size - kKeySize);
            result.addAction("restore-mxf-partition-key", "restored the key of the MXF header partition pack", kKeySize);
        });
        result.addAction("rewrite-klv-units", "rewrote complete KLV units and dropped incomplete tail", units);
    });
    return result;
}

uint64_t klvUserFileEnd(ByteView bytes)
{
    // The units follow one another from the first byte; they stop where bytes that are no unit
    // begin, or at another file's header partition pack (one that says it stands at offset 0).
    uint64_t a = 0;
    for (uint64_t size = klvUnitSizeAt(bytes, a); size > 0; size = klvUnitSizeAt(bytes, a)) {
        checkpoint(a, bytes.size());
        a += size;
        if (matchesAt(bytes, a, kHeaderPartitionKey) && fits(bytes, a, kKeySize + 1)) {
            const uint8_t ber = bytes[a + kKeySize];
            const uint64_t valueAt = a + kKeySize + (ber < 0x80 ? 1 : (ber & 0x7F) + 1u);
            if (fits(bytes, valueAt, kPartitionPackFixed) && readBe64(bytes, valueAt + 8) == 0)
                return a;
        }
    }
    return a > 0 && startsAnotherFile(bytes, a) ? a : npos;
}

} // namespace data_repair
