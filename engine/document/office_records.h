#pragma once

// The main streams of legacy Word, Excel and PowerPoint documents read as their applications read
// them: Word's text through its piece table, Excel's BIFF records from each sheet's start to its
// end, PowerPoint's records and the edits and persist directory that place its slides. A stream
// zeroed, with its sectors moved, or holding another document's start does not read.

#include <cstdint>

#include "data_repair/byte_buffer.h"
#include "data_repair/compound_file.h"

namespace data_repair {

enum class OfficeRead {
    Reads,
    Records,   // a record or piece that is not there: zeros, a length past the stream, an offset to nowhere
    Placement, // the stream's last edit is not where the file's other streams place it (PowerPoint)
};

// `table0` and `table1` are the "0Table" and "1Table" streams (empty when absent).
OfficeRead readWordText(ByteView document, ByteView table0, ByteView table1, CompoundFileContent& content);
// The "Workbook" (BIFF8) or "Book" (BIFF5) stream.
OfficeRead readExcelRecords(ByteView workbook, CompoundFileContent& content);
// The "PowerPoint Document" stream; `currentUser` the "Current User" stream (empty when absent).
OfficeRead readPowerPointRecords(ByteView document, ByteView currentUser, CompoundFileContent& content);

} // namespace data_repair
