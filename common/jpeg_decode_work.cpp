/*
 * Estimates how many 8x8 block visits a JPEG decode costs by walking the marker segments that
 * follow the start-of-image marker, reading only the first frame header and each scan header. The
 * frame header fixes width, height, component ids and sampling factors. Each scan header is priced
 * against it by scanVisits, and the sum saturates at kMostVisits. afterScanData steps over the
 * entropy-coded bytes so the walk resumes at the next real marker. exceedsItsBytes and
 * rowsItsBytesStandFor then compare that sum with a budget made of a base amount plus a fixed
 * number of visits per file byte.
 */
#include "common/jpeg_decode_work.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <limits>

namespace olm::repair {

namespace {

// Ceiling for the summed visits; an addition that would pass it leaves the sum at it.
constexpr qint64 kMostVisits = std::numeric_limits<qint64>::max();

struct FrameComponent {
    quint8 id = 0;
    qint64 h = 1;
    qint64 v = 1;
};

struct Frame {
    bool read = false;
    qint64 width = 0;
    qint64 height = 0;
    qint64 hMax = 1;
    qint64 vMax = 1;
    int count = 0;
    std::array<FrameComponent, 4> components{};
};

// Big-endian 16-bit value of the bytes at `at` and `at + 1`; callers make sure both lie inside
// `b`.
qint64 be16(QByteArrayView b, qsizetype at) { return (qint64(quint8(b[at])) << 8) | quint8(b[at + 1]); }

qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

// The JPEG start-of-frame markers: the C0 to CF range less C4, C8 and CC, which are not frame
// headers.
bool isFrameMarker(quint8 m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The frame header of the segment at `at`, `length` bytes after its marker; false when out of form.
bool readFrame(QByteArrayView b, qsizetype at, qint64 length, Frame& frame)
{
    // The length counts its own two bytes plus precision, height, width and the component count,
    // which is 8 bytes before any component.
    if (length < 8)
        return false;
    frame = {};
    frame.height = be16(b, at + 5);
    frame.width = be16(b, at + 7);
    frame.count = quint8(b[at + 9]);
    // Each component takes 3 bytes (id, sampling byte, table), so the length must cover all of
    // them before any is read.
    if (frame.count < 1 || frame.count > 4 || length < 8 + 3 * qint64(frame.count))
        return false;
    for (int i = 0; i < frame.count; ++i) {
        FrameComponent& c = frame.components[size_t(i)];
        c.id = quint8(b[at + 10 + 3 * i]);
        // Sampling factors are held to 1..4, so no factor is zero and hMax and vMax stay within
        // 1..4.
        c.h = std::clamp<qint64>(quint8(b[at + 11 + 3 * i]) >> 4, 1, 4);
        c.v = std::clamp<qint64>(quint8(b[at + 11 + 3 * i]) & 15, 1, 4);
        frame.hMax = std::max(frame.hMax, c.h);
        frame.vMax = std::max(frame.vMax, c.v);
    }
    frame.read = true;
    return true;
}

// The blocks the scan whose header starts at `at` visits: every block of its one component, or
// every MCU of the frame with the blocks its components have in one.
qint64 scanVisits(QByteArrayView b, qsizetype at, qint64 length, const Frame& frame)
{
    if (length < 3)
        return 0;
    const int count = quint8(b[at + 4]);
    if (count < 1 || count > 4 || length < 3 + 2 * qint64(count))
        return 0;
    qint64 unitsPerMcu = 0;
    const FrameComponent* single = nullptr;
    // A selector whose id the frame does not declare is passed over; a scan that names none of the
    // frame's ids costs nothing.
    for (int i = 0; i < count; ++i) {
        const quint8 id = quint8(b[at + 5 + 2 * i]);
        for (int k = 0; k < frame.count; ++k)
            if (frame.components[size_t(k)].id == id) {
                single = &frame.components[size_t(k)];
                unitsPerMcu += single->h * single->v;
                break;
            }
    }
    if (single == nullptr)
        return 0;
    // A single component is not interleaved, so its blocks cover its own scaled size. For a 100x50
    // frame with hMax = vMax = 2 and a 1x1 component: ceil(ceil(100/2)/8) = 7 columns and
    // ceil(ceil(50/2)/8) = 4 rows, giving 28 visits.
    if (count == 1) {
        const qint64 columns = ceilDiv(ceilDiv(frame.width * single->h, frame.hMax), 8);
        const qint64 rows = ceilDiv(ceilDiv(frame.height * single->v, frame.vMax), 8);
        return columns * rows;
    }
    // Interleaved scans use MCUs of 8*hMax by 8*vMax pixels, each holding the sum of h*v over the
    // scan's components. For the same frame with one 2x2 and two 1x1 components: 7 * 4 MCUs * 6
    // blocks = 168.
    return ceilDiv(frame.width, 8 * frame.hMax) * ceilDiv(frame.height, 8 * frame.vMax) * unitsPerMcu;
}

// Past the entropy-coded data that starts at `at`: the next marker other than a restart marker
// or a stuffed byte.
qsizetype afterScanData(QByteArrayView b, qsizetype at)
{
    const qsizetype n = b.size();
    while (at + 1 < n) {
        const quint8 next = quint8(b[at + 1]);
        // A 0xFF followed by 0x00 is a stuffed byte, followed by 0xFF is fill, and followed by D0
        // to D7 is a restart marker; all of these stay inside the scan data. For FF FF DA the
        // position of the second FF is returned.
        if (quint8(b[at]) == 0xFF && next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return at;
        ++at;
    }
    return n;
}

} // namespace

JpegDecodeWork measureJpegDecodeWork(QByteArrayView b)
{
    JpegDecodeWork work;
    const qsizetype n = b.size();
    // Requires the start-of-image marker and room for at least one more marker.
    if (n < 4 || quint8(b[0]) != 0xFF || quint8(b[1]) != 0xD8)
        return work;
    Frame frame;
    qint64 visits = 0;
    qsizetype pos = 2;
    while (pos + 1 < n) {
        if (quint8(b[pos]) != 0xFF || quint8(b[pos + 1]) == 0xFF) {
            ++pos; // stray bytes or fill before a marker, as decoders step over them
            continue;
        }
        const quint8 m = quint8(b[pos + 1]);
        if (m == 0xD9)
            break;
        // 01, 00, the restart markers D0 to D7 and D8 carry no length, so only their two bytes are
        // stepped over.
        if (m == 0x01 || m == 0x00 || (m >= 0xD0 && m <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > n)
            break;
        const qint64 length = be16(b, pos + 2);
        // The length must cover its own two bytes and end inside the buffer, so the segment
        // readers never read past `n`.
        if (length < 2 || length > n - pos - 2)
            break;
        // Only the first frame header is read; a malformed one leaves the result unmeasured.
        if (isFrameMarker(m) && !frame.read && !readFrame(b, pos, length, frame))
            return work;
        if (m == 0xDA) {
            if (!frame.read)
                return work;
            const qint64 scan = scanVisits(b, pos, length, frame);
            visits = scan > kMostVisits - visits ? kMostVisits : visits + scan;
            // Resuming after the scan data keeps the whole walk linear in the file's size.
            pos = afterScanData(b, pos + 2 + qsizetype(length));
            continue;
        }
        pos += 2 + qsizetype(length);
    }
    // A height given only after the scan (a DNL marker) is no picture the toolkit's reader decodes.
    if (!frame.read || frame.height == 0 || frame.width == 0)
        return work;
    work.measured = true;
    work.height = frame.height;
    work.blockVisits = visits;
    work.bytes = n;
    return work;
}

JpegDecodeWork measureJpegDecodeWork(const QString& path)
{
    QFile file(path);
    // Fewer than 4 bytes cannot hold a start marker plus another marker; the check also keeps an
    // empty file from being mapped.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return {};
    uchar* mapped = file.map(0, file.size());
    if (mapped == nullptr)
        return {};
    // The mapping is read in place and released before returning; the returned struct holds only
    // values.
    const JpegDecodeWork work = measureJpegDecodeWork(QByteArrayView(mapped, file.size()));
    file.unmap(mapped);
    return work;
}

bool exceedsItsBytes(const JpegDecodeWork& work)
{
    if (!work.measured)
        return false;
    // Guards base + bytes * 64 against overflow; a file too large for that product gets the
    // largest budget.
    const qint64 perByte = work.bytes > (kMostVisits - kJpegBaseBlockVisits) / kJpegBlockVisitsPerByte
        ? kMostVisits : kJpegBaseBlockVisits + work.bytes * kJpegBlockVisitsPerByte;
    return work.blockVisits > perByte;
}

qint64 rowsItsBytesStandFor(const JpegDecodeWork& work)
{
    if (!exceedsItsBytes(work))
        return work.height;
    // Computed in double so height * allowed cannot overflow. With 1000 bytes, allowed = 1,048,576
    // + 64,000 = 1,112,576; a 4000-row frame needing 2,225,152 visits keeps 4000 * 1,112,576 /
    // 2,225,152 = 2000 rows.
    const double allowed = double(kJpegBaseBlockVisits) + double(work.bytes) * double(kJpegBlockVisitsPerByte);
    return std::min<qint64>(work.height, qint64(double(work.height) * allowed / double(work.blockVisits)));
}

} // namespace olm::repair
