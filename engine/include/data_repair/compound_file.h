#pragma once

// The structure of an OLE compound file (legacy Word, Excel and PowerPoint documents) walked as a
// reader opens it: the header, the sector allocation table with its extension chain, the directory
// and the main stream of the document's kind.

#include <string>

#include "data_repair/byte_buffer.h"

namespace data_repair {

enum class CompoundFileFault {
    None,
    Header,        // no compound file header, or one whose fields no reader accepts
    SectorTable,   // the allocation table's sectors lie outside the file
    Chain,         // a sector chain leaves the file, runs short of its stream, or loops
    Directory,     // the directory's tree names entries that are not there, or loops
    MainStream,    // the main stream of the kind is not in the directory
    Content,       // the main stream does not hold what the file's other streams point to in it (a
                   // directory of another file, or data moved): a PowerPoint deck's last edit
    Records,       // the main stream's own records do not read to their end: zeros where a record or
                   // text stands, a length past its stream, a piece or sheet offset that leads nowhere
};

// What a reader gets of the document: the characters of text its main stream gives (Word's text
// through its piece table, PowerPoint's text records; not counted for other kinds).
struct CompoundFileContent {
    bool textCounted = false;
    uint64_t characters = 0;
};

// `format` is the file's extension ("doc", "xls", "ppt", ...): the stream its kind needs
// (WordDocument; Workbook or Book; PowerPoint Document or PP40). For any other name one of them must be
// there. The walk is linear in the file's size and allocates no more than the file's size in all.
// With `wholeStreams`, also counts the streams of the directory's tree whose data reads whole (0
// when the header, the allocation table or the directory cannot be read). The main stream is read
// to its end as its application reads it (Word, Excel and PowerPoint 97 records); with `content`,
// what that read gives.
CompoundFileFault checkCompoundFile(ByteView bytes, const std::string& format, uint64_t* wholeStreams = nullptr,
                                    CompoundFileContent* content = nullptr);

} // namespace data_repair
