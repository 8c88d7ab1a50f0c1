#pragma once

// Reading a PDF's own index: the old trailer, classic cross-reference tables and cross-reference
// streams followed from the last "startxref" through every revision, object streams and what they
// hold, and stream lengths checked against where each stream's data ends.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "document/pdf_syntax.h"

namespace data_repair::pdf {

// Values an old trailer (or cross-reference stream dictionary) carries that the new trailer must
// keep: without /Encrypt and /ID an encrypted file cannot be opened, /Info holds the metadata.
struct OldTrailer {
    std::map<std::string, std::string> keys;
    uint64_t xrefStreamOffset = npos; // offset of the last cross-reference stream object
};

// The offset of the last object whose dictionary says /Type /XRef; npos when there is none.
uint64_t lastXrefStreamObject(ByteView t, const std::vector<PdfObjectHeader>& headers);

// The keys of the last "trailer" and of the cross-reference stream at xrefStreamOffset, the newer
// of the two first.
OldTrailer readOldTrailer(ByteView t, const std::vector<PdfObjectHeader>& headers, uint64_t xrefStreamOffset);

// One entry: type 0 free, 1 in use at an offset (field2) with a generation (field3), 2 held by
// object stream field2 at index field3. `at` is where the entry (or its stream) was read.
struct XrefEntry {
    uint64_t type = 0;
    uint64_t field2 = 0;
    uint64_t field3 = 0;
    uint64_t at = 0;
};

using XrefEntries = std::vector<std::pair<uint64_t, XrefEntry>>;

// The entries of the cross-reference stream object at pos, and its dictionary.
bool readXrefStream(ByteView b, uint64_t pos, uint64_t limit, uint64_t& budget, XrefEntries& entries,
                    std::map<std::string, std::string>& dict);

// The entries of the classic table whose subsections start after "xref" at pos. Returns the
// position of the first fault, or npos with `trailer` at the keyword that ends the table.
uint64_t readClassicTable(ByteView b, uint64_t pos, XrefEntries& entries, uint64_t& trailer);

// Every revision's index reached from one startxref: each number keeps the entry of the newest
// section that lists it, and the trailer is the newest section's.
struct XrefChain {
    std::map<uint64_t, XrefEntry> entries;
    std::map<std::string, std::string> trailer;
    uint64_t damage = npos; // where the walk met a fault
};

inline constexpr size_t kMaxXrefSections = 4096;

// The sections reached from the offset `target` read after `keyword`, through every /Prev,
// offsets counting from origin; each decode draws on the budget.
XrefChain readXrefChain(ByteView b, const std::vector<PdfObjectHeader>& headers, uint64_t keyword, uint64_t target,
                        uint64_t origin, uint64_t& budget);

// The object numbers an object stream holds, in its order, read from its decoded header.
struct ObjectStreamContents {
    std::vector<uint64_t> numbers;
    std::vector<std::pair<uint64_t, uint64_t>> bodies; // each object's bytes in `data`
    ByteBuffer data;
};

// The object stream whose dictionary follows the object header ending at afterObj, decoded.
bool readObjectStream(ByteView b, uint64_t afterObj, uint64_t limit, uint64_t& budget, ObjectStreamContents& out);

// Where the index reached from the last "startxref" fails to lead to the file's objects, counting
// offsets from origin, or npos when every entry lands on its object and the catalog is listed.
// Entries in object streams that cannot be decoded here are taken on trust.
uint64_t chainDamage(ByteView b, const std::vector<PdfObjectHeader>& headers, uint64_t keyword, uint64_t target,
                     uint64_t origin, uint64_t& budget);

// The same for the last "startxref", which must also follow every object (objects after it
// belong to a revision whose index is lost). Offsets count from the header; with bytes before
// it, from the file's start too (some writers count so).
uint64_t xrefDamage(ByteView b, uint64_t header, const std::vector<PdfObjectHeader>& headers);

// An object inside an object stream: the stream's number and the object's place in it.
struct StreamSlot {
    uint64_t stream = 0;
    uint64_t index = 0;
};

// What the object streams of a file hold, each object with the position of its stream (the
// revision it belongs to) and whether its body is a catalog.
struct PackedObject {
    uint64_t number = 0;
    StreamSlot slot;
    uint64_t position = 0;
    bool catalog = false;
    bool listed = false; // known from an old cross-reference stream, not from the object stream
    std::string kidsBody; // the body of an object that names /Kids (a page tree node), else empty
    std::string pageBody; // the body of an object that names /Contents (a page), else empty
};

struct PackedObjects {
    std::vector<PackedObject> objects; // in file order
    uint64_t streams = 0;
    uint64_t undecodable = 0;
    std::set<uint64_t> undecodableStreams; // their object numbers
};

// Every object stream among the headers whose bodies end by `kept`, found by its "/ObjStm" word.
PackedObjects indexObjectStreams(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t kept, uint64_t& budget);

// The objects the file's cross-reference streams place in object streams (encrypted object
// streams do not decode, but the cross-reference streams never are encrypted). Each number takes
// the entry of the latest stream that lists it, with that stream's position.
std::vector<PackedObject> listedInXrefStreams(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t kept,
                                              uint64_t& budget);

// A stream whose /Length does not reach its "endstream" (bytes were inserted into or cut from its
// data): readers then search for the end and report the file damaged. Direct lengths are
// rewritten in place when the new digits fit where the old ones and the spaces after them stood;
// an indirect length gets a new revision of its number object.
struct StreamLengths {
    std::vector<std::pair<uint64_t, std::string>> patches; // position, bytes written over the input
    std::map<uint64_t, std::string> revised;               // object number, its new revision
    uint64_t fixed = 0;
};

// The stated length of the stream whose dictionary holds `value`; npos when it cannot be read.
uint64_t statedLength(ByteView t, const std::string& value, const std::map<uint64_t, uint64_t>& objects,
                      uint64_t kept, uint64_t& reference);

// Every stream among the indexed objects whose /Length misses its "endstream", mended.
StreamLengths fixStreamLengths(ByteView t, std::span<const PdfObjectHeader> headers,
                               const std::map<uint64_t, uint64_t>& objects, uint64_t kept);

} // namespace data_repair::pdf
