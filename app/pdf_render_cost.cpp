// The first page's rendering cost, and whether every page's content decodes, from the objects as
// they are in the file: object headers are found by the engine's scan (so a damaged cross-reference
// table does not hide them), compressed object streams are opened when an object is not found by
// itself, and only Flate-compressed or plain content is read. Whatever cannot be found or read
// counts as no cost, and as no damage: the renderer then decides. Objects are kept while they are
// needed: the page tree's leaves past the first page are dropped once counted, so a tree of a
// hundred thousand pages costs little memory.

#include "app/pdf_render_cost.h"

#include "data_repair/file_access.h"
#include "data_repair/pdf_objects.h"
#include "data_repair/pdf_syntax.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace olm::repair {

namespace {

constexpr qint64 kFirstWindow = 4096;
constexpr qint64 kMaxWindow = 8 << 20;
constexpr int kMaxNesting = 64;            // arrays and dictionaries inside each other
constexpr size_t kMaxItems = 262144;       // entries of one array or dictionary
constexpr int kMaxFormNesting = 256;       // forms drawing forms, one inside the other
constexpr qint64 kMaxDecodedBytes = 128 << 20; // object streams and forms held inflated, in all
constexpr qint64 kTrailerWindow = 4 << 20;
// Nodes of the page tree walked: an allowance plus one for every few bytes of the file (a page
// object takes more, even compressed).
constexpr qint64 kWalkAllowance = 262144;
constexpr qint64 kBytesPerWalkedNode = 4;

// PDF syntax is read with the engine's lexer (data_repair/pdf_syntax.h); objects numbered above
// the highest a conforming file uses (kPdfMaxObjectNumber) are not looked at, so the table of object
// positions stays within 64 MiB whatever the file holds.
bool isDelimiter(char c) { return data_repair::pdf::isDelimiter(static_cast<uint8_t>(c)); }
bool isDigit(char c) { return data_repair::pdf::isDigit(static_cast<uint8_t>(c)); }

// One PDF value; a dictionary keeps its keys beside its values.
struct PdfValue {
    enum Kind { Null, Number, Name, String, Array, Dict, Ref, Keyword } kind = Null;
    double number = 0;
    quint32 ref = 0;
    QByteArray text;
    std::vector<QByteArray> keys;
    std::vector<PdfValue> items;

    const PdfValue* get(const char* key) const
    {
        if (kind != Dict)
            return nullptr;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &items[i];
        return nullptr;
    }
    bool isName(const char* name) const { return kind == Name && text == name; }
};

// Reads values from bytes; `truncated` tells that the bytes ended inside a value.
class ValueParser {
public:
    ValueParser(const QByteArray& bytes, qsizetype pos)
        : b_(&bytes), view_(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), pos_(pos)
    {}

    qsizetype pos() const { return pos_; }
    bool truncated() const { return truncated_; }

    void skipSpace()
    {
        if (pos_ < b_->size())
            pos_ = qsizetype(data_repair::pdf::skipFiller(view_, uint64_t(pos_), view_.size()));
    }

    QByteArray regularToken()
    {
        const qsizetype start = pos_;
        if (pos_ < b_->size())
            pos_ = qsizetype(data_repair::pdf::tokenEnd(view_, uint64_t(pos_), view_.size()));
        return b_->mid(start, pos_ - start);
    }

    PdfValue value(int depth = 0)
    {
        PdfValue v;
        skipSpace();
        if (pos_ >= b_->size()) {
            truncated_ = true;
            return v;
        }
        if (depth > kMaxNesting) {
            failed_ = true;
            return v;
        }
        const char c = (*b_)[pos_];
        if (c == '/') {
            ++pos_;
            v.kind = PdfValue::Name;
            v.text = regularToken();
        } else if (c == '(') {
            v.kind = PdfValue::String;
            skipString();
        } else if (c == '<' && pos_ + 1 < b_->size() && (*b_)[pos_ + 1] == '<') {
            pos_ += 2;
            v.kind = PdfValue::Dict;
            while (!truncated_ && !failed_) {
                skipSpace();
                if (pos_ + 1 < b_->size() && (*b_)[pos_] == '>' && (*b_)[pos_ + 1] == '>') {
                    pos_ += 2;
                    break;
                }
                if (pos_ >= b_->size()) {
                    truncated_ = true;
                    break;
                }
                if ((*b_)[pos_] != '/') {
                    failed_ = true;
                    break;
                }
                ++pos_;
                if (v.items.size() >= kMaxItems) {
                    failed_ = true;
                    break;
                }
                QByteArray key = regularToken();
                PdfValue item = value(depth + 1);
                v.keys.push_back(std::move(key));
                v.items.push_back(std::move(item));
            }
        } else if (c == '<') {
            v.kind = PdfValue::String;
            skipString();
        } else if (c == '[') {
            ++pos_;
            v.kind = PdfValue::Array;
            while (!truncated_ && !failed_) {
                skipSpace();
                if (pos_ < b_->size() && (*b_)[pos_] == ']') {
                    ++pos_;
                    break;
                }
                if (v.items.size() >= kMaxItems) {
                    failed_ = true;
                    break;
                }
                PdfValue item = value(depth + 1);
                if (item.kind == PdfValue::Keyword && item.text == "R" && v.items.size() >= 2) {
                    // "n g R" inside an array: the two numbers before become one reference.
                    PdfValue ref;
                    ref.kind = PdfValue::Ref;
                    ref.ref = quint32(v.items[v.items.size() - 2].number);
                    v.items.resize(v.items.size() - 2);
                    v.items.push_back(ref);
                    continue;
                }
                v.items.push_back(std::move(item));
            }
        } else if (isDelimiter(c)) {
            ++pos_; // a stray ')', '>', ']', '{' or '}'
            v.kind = PdfValue::Keyword;
        } else {
            const QByteArray token = regularToken();
            bool isNumber = false;
            v.number = token.toDouble(&isNumber);
            v.kind = isNumber ? PdfValue::Number : PdfValue::Keyword;
            if (!isNumber)
                v.text = token;
            // "n g R" outside an array: a reference.
            if (isNumber && depth > 0 && token.indexOf('.') < 0) {
                const qsizetype save = pos_;
                skipSpace();
                const QByteArray generation = regularToken();
                skipSpace();
                const QByteArray r = regularToken();
                if (!generation.isEmpty() && std::all_of(generation.begin(), generation.end(), isDigit) && r == "R") {
                    v.kind = PdfValue::Ref;
                    v.ref = quint32(v.number);
                } else {
                    pos_ = save;
                }
            }
        }
        return v;
    }

    bool failed() const { return failed_; }

private:
    // A literal or hex string; one the bytes end inside leaves the parser at their end.
    void skipString()
    {
        const uint64_t end = data_repair::pdf::skipValue(view_, uint64_t(pos_), view_.size());
        if (end == data_repair::npos) {
            truncated_ = true;
            pos_ = b_->size();
        } else {
            pos_ = qsizetype(end);
        }
    }

    const QByteArray* b_;
    data_repair::ByteView view_;
    qsizetype pos_;
    bool truncated_ = false;
    bool failed_ = false;
};

struct PdfObject {
    PdfValue value;
    QByteArray stream;      // decoded stream data, when asked for and readable
    bool streamRead = false;
};

class RenderCost {
public:
    RenderCost(const QString& path, qint64 size, const ValidationControl& control)
        : size_(size), control_(control), contentBudget_(pdfContentBudget(size)), pageBudget_(pdfPageBudget(size)),
          walkBudget_(kWalkAllowance + std::max<qint64>(size, 0) / kBytesPerWalkedNode)
    {
        file_.setFileName(path);
    }

    // The page tree's leaves, counted without decoding any content.
    qint64 countPages()
    {
        if (!file_.open(QIODevice::ReadOnly))
            return 0;
        scanHeaders();
        walkFromRoot();
        return pageCount_;
    }

    PdfRenderAssessment run()
    {
        PdfRenderAssessment assessment;
        if (!file_.open(QIODevice::ReadOnly))
            return assessment;
        scanHeaders();
        walkFromRoot();
        assessment.pageCount = pageCount_;
        if (!tooCostly_)
            judgeContent(assessment);
        // The first page's drawings are weighed only when its content is within the bounds.
        if (!tooCostly_ && firstPage_ != 0 && assessment.coveredPages > 0 && assessment.firstPageBytes <= pdfRenderBudget(size_))
            pageDrawings();
        // A tree cut short by its bound has pages beyond what was counted.
        if (!wholeTree_)
            assessment.pageCount = std::max(assessment.pageCount, assessment.coveredPages + 1);
        assessment.work.decodedBytes = decoded_ + contentDecoded_;
        assessment.work.streamsDecoded = streamsDecoded_;
        assessment.work.pagesDecoded = assessment.coveredPages;
        if (control_.isCancelled())
            assessment.cost = PdfRenderCost::Stopped;
        else if (tooCostly_)
            assessment.cost = PdfRenderCost::TooCostly;
        else if (assessment.damagedPage >= 0)
            assessment.cost = PdfRenderCost::DamagedContent;
        return assessment;
    }

private:
    bool stop() { return tooCostly_ || control_.isCancelled(); }

    void walkFromRoot()
    {
        const quint32 root = findRoot();
        const PdfObject* catalog = root != 0 ? object(root, false) : nullptr;
        if (catalog != nullptr) {
            const PdfValue* pages = catalog->value.get("Pages");
            if (pages != nullptr && pages->kind == PdfValue::Ref)
                walkPageTree(pages->ref);
        }
    }

    // --- Finding objects ---

    // The engine's scan of object headers, over the file mapped read-only; of an object written
    // more than once the last one counts.
    void scanHeaders()
    {
        std::string error;
        const data_repair::InputFile input = data_repair::openInputFile(file_.fileName().toStdString(), &error);
        const data_repair::ByteView bytes = input.bytes();
        for (const data_repair::PdfObjectHeader& header : data_repair::scanPdfObjectHeaders(bytes)) {
            if (control_.isCancelled())
                return;
            if (header.number == 0 || header.number > data_repair::kPdfMaxObjectNumber)
                continue;
            const quint32 number = quint32(header.number);
            if (number >= offsets_.size())
                offsets_.resize(size_t(number) + 1, -1);
            if (offsets_[number] < 0)
                ++found_;
            offsets_[number] = std::max(offsets_[number], qint64(header.offset));
            const uint64_t window = std::min<uint64_t>(300, bytes.size() - header.end);
            const std::string_view after(reinterpret_cast<const char*>(bytes.data() + header.end), size_t(window));
            if (after.find("/ObjStm") != std::string_view::npos)
                objectStreams_.insert(number);
        }
    }

    quint32 findRoot()
    {
        // The newest trailer (or cross-reference stream) is the last one; a linearized file also
        // names the root near its start.
        for (const qint64 start : {std::max<qint64>(0, size_ - kTrailerWindow), qint64(0)}) {
            if (!file_.seek(start))
                continue;
            const QByteArray window = file_.read(kTrailerWindow);
            encrypted_ = encrypted_ || window.contains("/Encrypt");
            for (qsizetype at = window.lastIndexOf("/Root"); at >= 0; at = at > 0 ? window.lastIndexOf("/Root", at - 1) : -1) {
                ValueParser parser(window, at + 5);
                const PdfValue v = parser.value(1);
                if (v.kind == PdfValue::Ref)
                    return v.ref;
            }
        }
        return 0;
    }

    QByteArray readAt(qint64 offset, qint64 length)
    {
        if (offset < 0 || offset >= size_ || !file_.seek(offset))
            return {};
        return file_.read(std::min(length, size_ - offset));
    }

    const PdfObject* object(quint32 number, bool withStream)
    {
        if (const auto it = cache_.find(number); it != cache_.end()) {
            if (withStream && !it->second->streamRead)
                readStream(number, *it->second);
            return it->second.get();
        }
        if (qint64(cache_.size()) > qint64(found_) + 4096 + pageBudget_ || stop())
            return nullptr;
        auto made = std::make_unique<PdfObject>();
        const qint64 at = offsetOf(number);
        bool found = false;
        if (at >= 0) {
            for (qint64 window = kFirstWindow; !found && window <= kMaxWindow; window *= 8) {
                const QByteArray bytes = readAt(at, window);
                ValueParser parser(bytes, 0);
                parser.value(1); // number
                parser.value(1); // generation
                parser.skipSpace();
                if (parser.regularToken() != "obj")
                    break;
                made->value = parser.value();
                found = !parser.truncated() || qint64(bytes.size()) < window;
            }
        } else {
            found = fromObjectStream(number, *made);
        }
        if (!found)
            return nullptr;
        PdfObject* kept = made.get();
        cache_[number] = std::move(made);
        if (withStream)
            readStream(number, *kept);
        return kept;
    }

    qint64 offsetOf(quint32 number) const { return number < offsets_.size() ? offsets_[number] : -1; }

    // The stream of an object found by itself in the file, inflated when Flate-compressed.
    void readStream(quint32 number, PdfObject& object)
    {
        object.streamRead = true;
        qint64 dataStart = 0, length = 0;
        if (streamData(number, object, dataStart, length))
            object.stream = decode(object.value, readAt(dataStart, length));
    }

    // Where the data of an object's stream lies: after "stream", for its /Length, or up to
    // "endstream" when the length is unusable. False when the object has no stream.
    bool streamData(quint32 number, const PdfObject& object, qint64& dataStart, qint64& length)
    {
        const qint64 at = offsetOf(number);
        if (at < 0 || object.value.kind != PdfValue::Dict)
            return false;
        // The dictionary is parsed again to learn where it ends.
        for (qint64 window = kFirstWindow; window <= kMaxWindow; window *= 8) {
            const QByteArray bytes = readAt(at, window);
            ValueParser parser(bytes, 0);
            parser.value(1);
            parser.value(1);
            parser.skipSpace();
            parser.regularToken();
            parser.value();
            if (parser.truncated() && qint64(bytes.size()) == window)
                continue;
            parser.skipSpace();
            qsizetype pos = parser.pos();
            if (!bytes.mid(pos, 6).startsWith("stream"))
                return false;
            pos += 6;
            if (pos < bytes.size() && bytes[pos] == '\r')
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
            dataStart = at + pos;
            length = -1;
            if (const PdfValue* l = object.value.get("Length")) {
                if (l->kind == PdfValue::Number)
                    length = qint64(l->number);
                else if (l->kind == PdfValue::Ref)
                    if (const PdfObject* target = this->object(l->ref, false); target && target->value.kind == PdfValue::Number)
                        length = qint64(target->value.number);
            }
            if (length < 0 || length > size_ - dataStart) {
                // No usable length: the data runs to "endstream".
                const QByteArray rest = readAt(dataStart, std::min<qint64>(size_ - dataStart, kMaxWindow));
                length = rest.indexOf("endstream");
                if (length < 0)
                    return false;
            }
            return true;
        }
        return false;
    }

    QByteArray decode(const PdfValue& dict, const QByteArray& raw)
    {
        const PdfValue* filter = dict.get("Filter");
        if (filter != nullptr && filter->kind == PdfValue::Array && filter->items.size() == 1)
            filter = &filter->items[0];
        if (filter == nullptr)
            return raw;
        if (!filter->isName("FlateDecode") && !filter->isName("Fl"))
            return {};
        QByteArray out;
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return {};
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        stream.avail_in = static_cast<uInt>(raw.size());
        char buffer[65536];
        int status = Z_OK;
        while (status == Z_OK && !control_.isCancelled()) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            status = inflate(&stream, Z_NO_FLUSH);
            const qint64 made = qint64(sizeof(buffer)) - stream.avail_out;
            decoded_ += made;
            if (decoded_ > std::min(kMaxDecodedBytes, contentBudget_)) {
                tooCostly_ = true; // more content than a first page at thumbnail size is worth
                break;
            }
            out.append(buffer, made);
            if (made == 0 && stream.avail_in == 0)
                break;
        }
        inflateEnd(&stream);
        return out;
    }

    // Objects kept in compressed object streams, found when first looked for.
    bool fromObjectStream(quint32 number, PdfObject& made)
    {
        if (!objectStreamsRead_) {
            objectStreamsRead_ = true;
            for (const quint32 stream : objectStreams_) {
                if (stop())
                    break;
                const PdfObject* holder = object(stream, true);
                if (holder == nullptr || !holder->value.get("N") || !holder->value.get("First"))
                    continue;
                const qint64 count = qint64(holder->value.get("N")->number);
                const qint64 first = qint64(holder->value.get("First")->number);
                ValueParser header(holder->stream, 0);
                for (qint64 i = 0; i < count && !header.truncated(); ++i) {
                    const PdfValue n = header.value(1);
                    const PdfValue offset = header.value(1);
                    if (n.kind != PdfValue::Number || offset.kind != PdfValue::Number)
                        break;
                    inStreams_[quint32(n.number)] = {stream, first + qint64(offset.number)};
                }
            }
        }
        const auto it = inStreams_.find(number);
        if (it == inStreams_.end())
            return false;
        const auto holder = cache_.find(it->second.first);
        if (holder == cache_.end())
            return false;
        ValueParser parser(holder->second->stream, qsizetype(it->second.second));
        made.value = parser.value();
        made.streamRead = true; // objects in object streams have no stream of their own
        return !parser.failed();
    }

    const PdfValue* resolve(const PdfValue* v)
    {
        if (v != nullptr && v->kind == PdfValue::Ref) {
            const PdfObject* target = object(v->ref, false);
            return target ? &target->value : nullptr;
        }
        return v;
    }

    // --- The page tree ---

    void walkPageTree(quint32 rootNode)
    {
        struct Node {
            quint32 number;
            int depth;
            const PdfValue* resources;
        };
        std::vector<Node> pending{{rootNode, 1, nullptr}};
        std::set<quint32> seen;
        while (!pending.empty() && !stop()) {
            const Node node = pending.back();
            pending.pop_back();
            if (node.depth > kMaxPageTreeDepth) {
                tooCostly_ = true;
                return;
            }
            if (!seen.insert(node.number).second)
                continue;
            if (qint64(seen.size()) > walkBudget_) {
                wholeTree_ = false;
                return;
            }
            const PdfObject* o = object(node.number, false);
            if (o == nullptr || o->value.kind != PdfValue::Dict)
                continue;
            // Inherited resources matter for the first page only; past it nothing points into a node,
            // so nodes are dropped once walked.
            const bool beforeFirstPage = firstPage_ == 0;
            const PdfValue* resources = !beforeFirstPage ? nullptr
                                      : o->value.get("Resources") ? o->value.get("Resources") : node.resources;
            const PdfValue* kids = resolve(o->value.get("Kids"));
            if (kids == nullptr || kids->kind != PdfValue::Array) {
                if (beforeFirstPage) {
                    firstPage_ = node.number;
                    firstPageResources_ = resources;
                }
                ++pageCount_;
                if (qint64(pages_.size()) < pageBudget_)
                    pages_.push_back(node.number);
                if (!beforeFirstPage)
                    cache_.erase(node.number);
                continue;
            }
            // Pushed in reverse, so the first kid is walked first and the first leaf is page one.
            for (auto kid = kids->items.rbegin(); kid != kids->items.rend(); ++kid)
                if (kid->kind == PdfValue::Ref)
                    pending.push_back({kid->ref, node.depth + 1, resources});
            if (!beforeFirstPage)
                cache_.erase(node.number);
        }
    }

    // --- Form drawings of the first page ---

    // Each "/Name Do" of the content, by name.
    static std::map<QByteArray, qint64> drawnNames(const QByteArray& content)
    {
        std::map<QByteArray, qint64> drawn;
        ValueParser parser(content, 0);
        QByteArray lastName;
        while (true) {
            parser.skipSpace();
            if (parser.pos() >= content.size())
                break;
            const char c = content[parser.pos()];
            if (c == '/') {
                const PdfValue name = parser.value(1);
                lastName = name.text;
                continue;
            }
            if (isDelimiter(c) || isDigit(c) || c == '-' || c == '+' || c == '.') {
                const qsizetype before = parser.pos();
                parser.value(1); // an operand
                if (parser.pos() == before)
                    break;
                lastName.clear();
                continue;
            }
            const QByteArray op = parser.regularToken();
            if (op.isEmpty())
                break;
            if (op == "Do" && !lastName.isEmpty())
                ++drawn[lastName];
            if (op == "BI") {
                // An inline image: its data runs from "ID" to "EI" and may hold any bytes.
                const qsizetype data = content.indexOf("ID", parser.pos());
                const qsizetype end = data < 0 ? -1 : content.indexOf("EI", data + 2);
                if (end < 0)
                    break;
                parser = ValueParser(content, end + 2);
            }
            lastName.clear();
        }
        return drawn;
    }

    QByteArray contentOf(const PdfValue* contents)
    {
        QByteArray all;
        if (contents == nullptr)
            return all;
        if (contents->kind == PdfValue::Ref) {
            if (const PdfObject* o = object(contents->ref, true)) {
                if (o->value.kind == PdfValue::Array)
                    return contentOf(&o->value);
                all += o->stream;
            }
        } else if (contents->kind == PdfValue::Array) {
            for (const PdfValue& part : contents->items)
                if (part.kind == PdfValue::Ref && !stop())
                    if (const PdfObject* o = object(part.ref, true)) {
                        all += o->stream;
                        all += '\n';
                    }
        }
        return all;
    }

    // Drawings that the content makes, each form counted with all it draws in turn.
    qint64 drawings(const QByteArray& content, const PdfValue* resources, int nesting)
    {
        qint64 total = 0;
        const PdfValue* resolved = resolve(resources);
        const PdfValue* xobjects = resolved ? resolve(resolved->get("XObject")) : nullptr;
        for (const auto& [name, times] : drawnNames(content)) {
            if (stop())
                return total;
            const PdfValue* target = xobjects ? xobjects->get(name.constData()) : nullptr;
            qint64 each = 1;
            if (target != nullptr && target->kind == PdfValue::Ref)
                each = formDrawings(target->ref, resources, nesting + 1);
            total = std::min(total + times * std::min(each, kMaxFormDrawings + 1), kMaxFormDrawings + 1);
            if (total > kMaxFormDrawings)
                tooCostly_ = true;
        }
        return total;
    }

    qint64 formDrawings(quint32 number, const PdfValue* inherited, int nesting)
    {
        if (const auto known = formCost_.find(number); known != formCost_.end()) {
            if (known->second < 0)
                tooCostly_ = true; // a form that draws itself never ends
            return std::max<qint64>(known->second, 1);
        }
        if (nesting > kMaxFormNesting) {
            tooCostly_ = true;
            return 1;
        }
        const PdfObject* form = object(number, true);
        if (form == nullptr || !form->value.get("Subtype") || !form->value.get("Subtype")->isName("Form"))
            return 1;
        formCost_[number] = -1;
        const PdfValue* resources = form->value.get("Resources") ? form->value.get("Resources") : inherited;
        const QByteArray content = form->stream; // copied: the cache may grow while it is read
        const qint64 cost = std::min(1 + drawings(content, resources, nesting), kMaxFormDrawings + 1);
        formCost_[number] = cost;
        return cost;
    }

    void pageDrawings()
    {
        const PdfObject* page = object(firstPage_, false);
        if (page == nullptr)
            return;
        const QByteArray content = contentOf(page->value.get("Contents"));
        drawings(content, firstPageResources_, 0);
    }

    // --- The content of every page ---

    enum class ContentState { Sound, Damaged, NotJudged };
    struct ContentStream {
        ContentState state = ContentState::Sound;
        qint64 bytes = 0; // what a reader meets of it: decoded, or as stored when not Flate
    };

    // The pages' content in page order, each stream judged once however many pages or arrays name
    // it; a reader meets a stream each time it is named, so the pages judged (the covered ones) end
    // where the content they name in all, or their number, passes the bounds. The first page (from
    // 0) one of whose streams does not decode is the damaged one.
    void judgeContent(PdfRenderAssessment& assessment)
    {
        std::map<quint32, qint64> judged; // streams judged, and the bytes each stands for
        qint64 faced = 0;
        for (size_t page = 0; page < pages_.size() && !stop(); ++page) {
            qint64 pageBytes = 0;
            for (const quint32 stream : contentStreams(pages_[page])) {
                auto known = judged.find(stream);
                if (known == judged.end()) {
                    const ContentStream content = judgeStream(stream);
                    // Past a damaged page the walk goes on: what the later pages hold is still measured.
                    if (content.state == ContentState::Damaged && assessment.damagedPage < 0)
                        assessment.damagedPage = int(page);
                    if (content.state == ContentState::NotJudged)
                        return;
                    known = judged.emplace(stream, content.bytes).first;
                }
                pageBytes += known->second;
                if (faced + pageBytes > contentBudget_)
                    return;
            }
            faced += pageBytes;
            if (page == 0)
                assessment.firstPageBytes = pageBytes;
            assessment.coveredPages = qint64(page) + 1;
        }
    }

    // The content streams a page names, in order, as often as it names them.
    std::vector<quint32> contentStreams(quint32 page)
    {
        std::vector<quint32> streams;
        const PdfObject* o = object(page, false);
        const PdfValue* named = o != nullptr ? o->value.get("Contents") : nullptr;
        if (named != nullptr && named->kind == PdfValue::Ref) {
            const PdfObject* target = object(named->ref, false);
            if (target != nullptr && target->value.kind == PdfValue::Array)
                named = &target->value;
            else
                streams.push_back(named->ref);
        }
        if (named != nullptr && named->kind == PdfValue::Array)
            for (const PdfValue& part : named->items)
                if (part.kind == PdfValue::Ref)
                    streams.push_back(part.ref);
        if (page != firstPage_)
            cache_.erase(page);
        return streams;
    }

    // Damaged only when a decoder would reject the stream: Flate data that breaks off, holds an
    // invalid code or fails its checksum (the data then is not what was written). Not judged when
    // the decoding bound runs out; a stream that cannot be found counts as sound and empty. Flate
    // data is inflated in pieces and dropped; content in any other filter, and the content of an
    // encrypted file (it decodes only once decrypted), is left to the renderer.
    ContentStream judgeStream(quint32 number)
    {
        ContentStream judged;
        const PdfObject* o = object(number, false);
        if (o == nullptr)
            return judged;
        qint64 dataStart = 0, length = 0;
        if (!streamData(number, *o, dataStart, length))
            return judged;
        judged.bytes = length;
        const PdfValue* filter = o->value.get("Filter");
        if (filter != nullptr && filter->kind == PdfValue::Array && filter->items.size() == 1)
            filter = &filter->items[0];
        if (encrypted_ || filter == nullptr || !(filter->isName("FlateDecode") || filter->isName("Fl")) || length == 0)
            return judged;
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return judged;
        ++streamsDecoded_;
        constexpr qint64 kPiece = 1 << 20;
        std::vector<char> out(65536);
        int status = Z_OK;
        bool read = true;
        qint64 produced = 0;
        // Each piece is inflated until it is used up; after the last, what inflate held back.
        for (qint64 done = 0; read && status == Z_OK && done <= length && judged.state == ContentState::Sound;) {
            const bool last = done == length;
            QByteArray piece;
            if (!last) {
                piece = readAt(dataStart + done, std::min(kPiece, length - done));
                if (piece.isEmpty() || stop())
                    read = false;
                done += piece.size();
            } else {
                ++done;
            }
            stream.next_in = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_in = static_cast<uInt>(piece.size());
            while (read && status == Z_OK) {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = static_cast<uInt>(out.size());
                status = inflate(&stream, Z_NO_FLUSH);
                const qint64 made = qint64(out.size()) - stream.avail_out;
                contentDecoded_ += made;
                produced += made;
                if (contentDecoded_ > contentBudget_ || control_.isCancelled()) {
                    judged.state = ContentState::NotJudged;
                    break;
                }
                if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && made < qint64(out.size()))) {
                    status = Z_OK; // this piece is used up
                    break;
                }
            }
            if (last)
                break;
        }
        inflateEnd(&stream);
        judged.bytes = produced;
        if (judged.state == ContentState::Sound && read && status != Z_MEM_ERROR && status != Z_STREAM_END)
            judged.state = ContentState::Damaged;
        return judged;
    }

    QFile file_;
    const qint64 size_;
    const ValidationControl& control_;
    std::vector<qint64> offsets_; // by object number; -1 where none was found
    size_t found_ = 0;
    std::set<quint32> objectStreams_;
    std::map<quint32, std::pair<quint32, qint64>> inStreams_;
    bool objectStreamsRead_ = false;
    std::map<quint32, std::unique_ptr<PdfObject>> cache_;
    std::map<quint32, qint64> formCost_;
    quint32 firstPage_ = 0;
    const PdfValue* firstPageResources_ = nullptr;
    qint64 decoded_ = 0;
    bool tooCostly_ = false;
    const qint64 contentBudget_;
    const qint64 pageBudget_;
    const qint64 walkBudget_;
    std::vector<quint32> pages_; // the first leaves of the page tree, up to the page bound, in page order
    qint64 pageCount_ = 0;       // every leaf walked
    bool wholeTree_ = true;      // false when the walk's bound ended it
    qint64 contentDecoded_ = 0;
    qint64 streamsDecoded_ = 0;
    bool encrypted_ = false;
};

} // namespace

PdfRenderAssessment assessPdfRenderCost(const QString& path, qint64 size, const ValidationControl& control)
{
    RenderCost cost(path, size, control);
    return cost.run();
}

qint64 countPdfPages(const QString& path, qint64 size, const ValidationControl& control)
{
    RenderCost cost(path, size, control);
    return cost.countPages();
}

} // namespace olm::repair
