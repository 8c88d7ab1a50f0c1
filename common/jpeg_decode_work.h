#pragma once

// The work a JPEG decoder does for a file, read from its frame and scan headers alone: every scan
// visits each 8x8 block of the components it holds, whether its data codes them or the decoder
// fills them in. A small file can claim a vast frame, or thousands of scans of empty data; a
// picture whose decode takes more block visits than its bytes can stand for is not decoded (the
// same bound the engine holds its own scan completion to).

#include <QByteArrayView>
#include <QtGlobal>

class QString;

namespace olm::repair {

struct JpegDecodeWork {
    bool measured = false;   // a JPEG whose frame header was read
    qint64 height = 0;       // pixel rows the frame declares
    qint64 blockVisits = 0;  // summed over the scans (held at the most a qint64 can count)
    qint64 bytes = 0;        // the file's size
};

// Block visits a decode may take per byte of the file, and in any case.
inline constexpr qint64 kJpegBlockVisitsPerByte = 64;
inline constexpr qint64 kJpegBaseBlockVisits = qint64(1) << 20;

// Walks the markers of the JPEG in `bytes` (its entropy-coded data is only stepped over), in time
// linear in its size; not measured when it is no JPEG or has no frame header before its first scan.
JpegDecodeWork measureJpegDecodeWork(QByteArrayView bytes);
// The same for the file at `path`; not measured when it cannot be read or is no JPEG.
JpegDecodeWork measureJpegDecodeWork(const QString& path);

// True when decoding takes more block visits than the file's bytes stand for.
bool exceedsItsBytes(const JpegDecodeWork& work);

// The pixel rows the file's bytes stand for, out of the frame's: the frame's share of the work
// that the bound allows.
qint64 rowsItsBytesStandFor(const JpegDecodeWork& work);

} // namespace olm::repair
