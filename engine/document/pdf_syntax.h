#pragma once

// PDF syntax as the repair reads it: characters, tokens and values, numbers and references, object
// headers, dictionaries and where a stream's data lies. Every reader stays inside the span and the
// window it is given.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/pdf_objects.h"
#include "data_repair/pdf_syntax.h"
#include "document/pdf_repair.h"

namespace data_repair::pdf {

// How far a dictionary is read, and how deep values nest, before a reader gives up on it.
inline constexpr uint64_t kDictionaryWindow = 64 * 1024;
inline constexpr int kMaxNesting = 64;

// The end of the run of bytes from pos that the predicate accepts, stopping one past maxRun.
uint64_t skipRun(ByteView b, uint64_t pos, bool (*predicate)(uint8_t), uint64_t maxRun);

// Whether [from, to) is a non-empty run of digits.
bool isUnsignedToken(ByteView b, uint64_t from, uint64_t to);

// Length of the version word after "%PDF-" at pos, and whether it reads "<digit>.<digit>".
uint64_t headerVersionLength(ByteView b, uint64_t pos, bool& readable);

// A number as PDF writes it.
std::string decimal(uint64_t value);

// The first occurrence of a word at or after a position that only moves forward, among those
// ending within `limit`: each search starts where the last answer no longer holds, so a walk
// over the whole file reads it once per word and keeps no list of hits.
class NextWord {
public:
    NextWord(ByteView t, std::string_view word, uint64_t limit) : t_(t), word_(word), limit_(limit) {}
    uint64_t atOrAfter(uint64_t pos)
    {
        if (!searched_ || (hit_ != npos && hit_ < pos)) {
            searched_ = true;
            hit_ = findBytes(t_, word_, pos);
            if (hit_ != npos && hit_ + word_.size() > limit_)
                hit_ = npos;
        }
        return hit_;
    }

private:
    ByteView t_;
    std::string_view word_;
    uint64_t limit_;
    uint64_t hit_ = npos;
    bool searched_ = false;
};

// "n g R" -> n and g; false for anything else.
bool parseReference(const std::string& text, uint64_t& number, uint64_t& generation);

// A value of 1-9 digits; 0 for anything else.
uint64_t parseSmallNumber(const std::string& text);

// Position after 1 to maxDigits digits at pos, with their value; npos when there are none or more.
uint64_t readNumber(ByteView b, uint64_t pos, uint64_t maxDigits, uint64_t& value);

// Readers skip white space before a token, so an offset may land just before the header.
uint64_t skipSpaces(ByteView b, uint64_t pos);

// "<number> <generation> obj" at pos; any number or generation when the expected one is npos.
bool objectHeaderAt(ByteView b, uint64_t pos, uint64_t number, uint64_t generation);

// "[1 2 3]" -> its numbers; empty when the text is anything else.
std::vector<uint64_t> parseNumberArray(const std::string& text);

// An offset as a trailer or dictionary writes it; npos for anything else.
uint64_t parseOffset(const std::string& text);

// "[3 0 R 5 0 R]" -> the references, each as written ("3 0 R") with its number; empty when the
// text is anything else.
std::vector<std::pair<uint64_t, std::string>> parseReferenceArray(const std::string& text);

// A filter or parameter value that may be written as a one-element array.
std::string singleValue(const std::string& value);

// A stream object's dictionary and where its data lies in the file.
struct PdfStream {
    std::map<std::string, std::string> dict;
    uint64_t data = npos;
    uint64_t length = 0;
};

// The stream whose dictionary follows the object header ending at afterObj. Its data ends at
// its /Length when "endstream" follows there, else at the first "endstream" before limit; with
// `toLimit`, a stream without one (the file ends inside it) runs to limit.
bool locateStream(ByteView b, uint64_t afterObj, uint64_t limit, PdfStream& stream, bool toLimit = false);

// The end of the object whose header starts at pos: the next header in the scan, or the end.
uint64_t nextHeaderAfter(const std::vector<PdfObjectHeader>& headers, uint64_t pos, uint64_t size);

// The dictionary of the object whose header starts at `offset`, when it is closed within the
// window and before the next object (or `kept`); empty otherwise.
std::map<std::string, std::string> dictionaryAt(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t offset,
                                                uint64_t kept);

// The object whose body holds the name `word` found at `hit` (a whole name, not the start of a
// longer one), as an index into `headers`; headers.size() when there is none, or when the last
// call already gave that object (one dictionary is read once however many such names it holds).
size_t objectHoldingName(ByteView within, std::span<const PdfObjectHeader> headers, uint64_t hit, uint64_t length,
                         size_t& lastOwner);

// Where the object at `owner` ends at the latest: the next header, or `kept`.
uint64_t objectLimit(std::span<const PdfObjectHeader> headers, size_t owner, uint64_t kept);

// Whether an object's body reads as PDF values up to its "endobj" (or "stream"): bytes inserted
// into a dictionary leave delimiters that no value closes. A body that runs past the window
// before it fails, or reaches the next object without the keyword, is not judged.
bool bodyReads(ByteView t, uint64_t from, uint64_t limit);

} // namespace data_repair::pdf
