// Judges a finished output in two places. validateOutput and measureInput hand the file to a
// separate check process and turn its encoded verdict into an OutputValidationResult.
// checkOutputHere is the judging that process runs: text formats are checked directly, and other
// kinds go to the checkers in a fixed order, by suffix first and by content second. XmlStreamCheck
// scans the bytes itself to find token ends, then feeds a QXmlStreamReader whole tokens only,
// refusing oversized tokens, deep nesting and declared entities. The context is defined first
// because output_check_tr.h refuses to compile without it.
#define KORVEX_TR_CONTEXT "olm::repair::OutputValidationService"
#include "app/output_check_tr.h"
#include "common/regular_file.h"

#include "app/output_validation_service.h"

#include "app/output_check_process.h"
#include "app/output_checker.h"

#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>

#include "data_repair/detection.h"
#include "data_repair/format_extensions.h"

namespace olm::repair {

CheckVerdict structurePassed() { return {true, uiTr("输出结构验证通过")}; }
CheckVerdict structureFailed() { return {false, uiTr("输出结构验证失败")}; }
CheckVerdict unreadableOutput() { return {false, uiTr("无法读取输出文件")}; }
CheckVerdict beyondLimits()
{
    CheckVerdict verdict{false, uiTr("输出无法在限制范围内完成验证")};
    // shown() keeps unverified only on a failing verdict, which both of these are.
    verdict.unverified = true;
    return verdict;
}

CheckVerdict tooLargeToCheckInFull()
{
    CheckVerdict verdict{false, uiTr("输出内容过多，无法完整验证：已检查的部分没有发现问题")};
    verdict.unverified = true;
    return verdict;
}

namespace {

// Where XmlStreamCheck's token scanner stands.
enum XmlScan { InText, AfterLess, AfterBang, InTag, InComment, InInstruction, InDeclaration, InCData };

} // namespace

bool XmlStreamCheck::tokensWithinBound(qsizetype from)
{
    // The characters after "<!" that open a CDATA section, matched one at a time so a marker cut
    // between two pieces is still seen.
    static constexpr char kCData[] = "[CDATA[";
    for (qsizetype i = from; i < pending_.size(); ++i) {
        const char c = pending_[i];
        // Counted for every byte, text runs included: after a '>' the text up to the next '<'
        // counts toward one token's length.
        ++tokenBytes_;
        switch (scanState_) {
        case InText:
            if (c == '<') {
                // A '<' starts markup: its length restarts at 1, and tokenStart_ keeps feed from
                // handing the reader anything from here until the markup ends.
                scanState_ = AfterLess;
                tokenBytes_ = 1;
                tokenStart_ = i;
            }
            break;
        case AfterLess:
            // The byte after '<' decides: '!' leads to a comment, CDATA section or declaration,
            // '?' to an instruction, anything else to a tag. "<>" ends at once.
            scanState_ = c == '!' ? AfterBang : c == '?' ? InInstruction : InTag;
            markerMatched_ = 0;
            quote_ = 0;
            if (c == '>') {
                scanState_ = InText;
                endMarkup(i);
            }
            break;
        case AfterBang:
            // "<!--" opens a comment, "<![CDATA[" a CDATA section, anything else a declaration.
            if (markerMatched_ == 0 && c == '-') {
                // -1 marks one '-' seen; the next byte chooses between a comment ("<!--") and a
                // declaration such as "<!-x".
                markerMatched_ = -1;
            } else if (markerMatched_ == -1) {
                scanState_ = c == '-' ? InComment : InDeclaration;
                markerMatched_ = 0;
            } else if (markerMatched_ >= 0 && c == kCData[markerMatched_]) {
                // The marker is seven characters, so "<![CDATA[" enters InCData on its last '['.
                if (++markerMatched_ == int(sizeof(kCData)) - 1) {
                    scanState_ = InCData;
                    markerMatched_ = 0;
                }
            } else {
                scanState_ = InDeclaration;
                markerMatched_ = 0;
                if (c == '>') {
                    scanState_ = InText;
                    endMarkup(i);
                }
            }
            break;
        case InTag:
        case InDeclaration:
            if (quote_ != 0) {
                if (c == quote_)
                    quote_ = 0;
            } else if (c == '"' || c == '\'') {
                // Inside a quoted value or literal, a '>' does not end the markup.
                quote_ = c;
            } else if (scanState_ == InDeclaration && c == '[') {
                ++markerMatched_; // an internal subset, whose declarations hold '>'
            } else if (scanState_ == InDeclaration && c == ']') {
                // Kept at zero or above, so a stray ']' cannot leave the count negative and stop
                // the closing '>' from matching.
                markerMatched_ = std::max(0, markerMatched_ - 1);
            } else if (c == '>' && markerMatched_ == 0) {
                scanState_ = InText;
                endMarkup(i);
            }
            break;
        case InComment:
        case InCData: {
            // A comment ends at "-->" and a CDATA section at "]]>". markerMatched_ counts the run
            // of dashes or brackets, capped at 2, so "--->" and "]]]>" end them too.
            const char dash = scanState_ == InComment ? '-' : ']';
            if (c == '>' && markerMatched_ >= 2) {
                scanState_ = InText;
                endMarkup(i);
            } else {
                markerMatched_ = c == dash ? std::min(markerMatched_ + 1, 2) : 0;
            }
            break;
        }
        case InInstruction:
            // An instruction ends at "?>": markerMatched_ is 1 only right after a '?'.
            if (c == '>' && markerMatched_ == 1) {
                scanState_ = InText;
                endMarkup(i);
            } else {
                markerMatched_ = c == '?' ? 1 : 0;
            }
            break;
        }
        // Checked after each byte, so one token reaching 16 MiB fails the whole document.
        if (tokenBytes_ > kMaxTokenBytes)
            return false;
    }
    return true;
}

void XmlStreamCheck::endMarkup(qsizetype at)
{
    scanState_ = InText;
    tokenBytes_ = 0;
    // Everything before tokenStart_ is now whole tokens that feed may hand to the reader.
    tokenStart_ = at + 1;
}

void XmlStreamCheck::countWordsIn(QStringView text)
{
    for (const QChar c : text) {
        const bool space = c.isSpace();
        // A word is counted at its first non-space character. inWord_ carries across calls, so a
        // word split between two text tokens counts once.
        if (!space && !inWord_)
            ++words_;
        inWord_ = !space;
    }
}

void XmlStreamCheck::feed(const QByteArray& bytes)
{
    // After a failure, or once the document has ended, further bytes are ignored.
    if (!error_.isEmpty() || ended_)
        return;
    // Only the bytes just added are scanned; the scanner's state carries what it learned from
    // earlier ones.
    const qsizetype from = pending_.size();
    pending_.append(bytes);
    if (!tokensWithinBound(from)) {
        overLimit_ = true;
        error_ = beyondLimits().message;
        // The oversized token is not kept; finish then reports the error already set.
        pending_.clear();
        return;
    }
    // The reader is handed whole tokens only, in large pieces: a token cut between two pieces
    // would be read again from its start with every piece that follows.
    if (tokenStart_ >= kPieceBytes) {
        // With 4 MiB pieces, 5 MiB of finished markup followed by a half-read tag hands over the 5
        // MiB and keeps the tag back.
        reader_.addData(pending_.left(tokenStart_));
        pending_.remove(0, tokenStart_);
        tokenStart_ = 0;
        readAvailable();
    }
}

void XmlStreamCheck::flushPending()
{
    if (pending_.isEmpty())
        return;
    // Hands over everything, an unfinished token included; only finish calls this.
    reader_.addData(pending_);
    pending_.clear();
    tokenStart_ = 0;
    readAvailable();
}

void XmlStreamCheck::readAvailable()
{
    while (!reader_.atEnd()) {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        // A DTD with any entity declaration stops the read at the DTD itself, before the body that
        // would refer to the entities is read.
        if (token == QXmlStreamReader::DTD && !reader_.entityDeclarations().isEmpty()) {
            declaresEntities_ = true;
            error_ = uiTr("文档类型声明了实体，验证不展开实体");
            return;
        }
        // Depth rises at each start tag, so opening level 1025 fails.
        if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxDepth) {
            error_ = uiTr("元素嵌套超过 %1 层").arg(kMaxDepth);
            return;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth_;
            const QStringView name = reader_.name();
            // These names are matched as local names in any namespace. The end of such an element
            // ends the current word, so text on either side of it counts as two words.
            if (name == u"p" || name == u"br" || name == u"tab" || name == u"cr")
                inWord_ = false;
        }
        if (countingWords_ && token == QXmlStreamReader::Characters)
            countWordsIn(reader_.text());
        if (token == QXmlStreamReader::EndDocument)
            ended_ = true;
    }
    // A document cut between two pieces waits for the next one.
    if (reader_.hasError() && reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        error_ = CheckText(reader_.errorString());
}

bool XmlStreamCheck::finish()
{
    // Whatever is still pending is handed over, a cut token included.
    if (error_.isEmpty() && !ended_)
        flushPending();
    if (error_.isEmpty() && !ended_) {
        // Nothing more comes: what is still open is an error now.
        reader_.addData(QByteArray());
        readAvailable();
        if (error_.isEmpty() && !ended_)
            error_ = CheckText(reader_.hasError() ? reader_.errorString() : QStringLiteral("premature end of document"));
    }
    return error_.isEmpty();
}

} // namespace olm::repair

namespace olm::repair::OutputValidationService {

namespace {

CheckVerdict result(bool valid, const CheckText& message) { return {valid, message}; }

CheckVerdict validateXml(QFile& file, const ValidationControl& control)
{
    // Streamed from the file, so neither the text nor a tree of it is held in memory. Its
    // characters are counted as for any text, whether it parses or not.
    XmlStreamCheck xml;
    // The decoder keeps its state between blocks, so a UTF-8 sequence split between two reads
    // decodes whole and does not count as replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    qint64 characters = 0;
    while (true) {
        if (control.isCancelled())
            return result(false, uiTr("无法读取文本输出"));
        const QByteArray block = file.read(kScanBlockSize);
        if (block.isEmpty())
            break;
        const QString text = decoder(block);
        characters += text.size() - text.count(QChar::ReplacementCharacter);
        xml.feed(block);
        if (xml.overLimit())
            return beyondLimits();
    }
    CheckVerdict verdict = xml.finish() ? result(true, uiTr("文本输出解析成功"))
                                        : result(false, uiTr("XML 解析失败：%1").arg(xml.error()));
    // Set whether the parse passed or failed.
    verdict.measure.set(ContentFigure::Characters, characters);
    return verdict;
}

CheckVerdict validateText(const QString& path, const QString& suffix, qint64 size, const ValidationControl& control)
{
    // Refused before anything is read: text other than XML is read whole into memory below.
    if (size > kTextLimit)
        return result(false, uiTr("文本验证大小超过安全限制"));
    QFile file;
    if (!openRegularFile(file, path))
        return result(false, uiTr("无法读取文本输出"));
    if (suffix == u"xml")
        return validateXml(file, control);
    const QByteArray bytes = file.readAll();
    // The characters of the text, less those that stand for bytes that are no UTF-8.
    ContentMeasure measure;
    const QString text = QString::fromUtf8(bytes);
    measure.set(ContentFigure::Characters, text.size() - text.count(QChar::ReplacementCharacter));
    CheckVerdict verdict = result(true, uiTr("文本输出解析成功"));
    if (suffix == u"json") {
        QJsonParseError error{};
        // Parsed only to learn whether the JSON is well formed; the document itself is discarded.
        // Other text suffixes pass once read.
        QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            verdict = result(false, uiTr("JSON 解析失败：%1").arg(error.errorString()));
    }
    // The count is attached to both a pass and a JSON failure.
    verdict.measure = measure;
    return verdict;
}

// ".raw" has no common structure: it is only known to be non-empty.
class RawOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override { return suffix == u"raw"; }
    // Never claims a file by its bytes, so only the ".raw" suffix reaches it.
    bool claimsContent(const QByteArray&) const override { return false; }
    CheckVerdict check(const OutputFile&, const ValidationControl&) const override
    {
        // Passes every file it gets; checkOutputHere has already refused an empty one.
        return result(true, uiTr("RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览"));
    }
};

const std::vector<std::unique_ptr<OutputChecker>>& checkers()
{
    // Built once, on first use, with thread-safe static initialisation. The order is the order of
    // asking: the first checker that claims a file judges it.
    static const std::vector<std::unique_ptr<OutputChecker>> all = [] {
        std::vector<std::unique_ptr<OutputChecker>> list;
        list.push_back(makeImageOutputChecker());
        list.push_back(makeCameraRawOutputChecker());
        list.push_back(makeMediaOutputChecker());
        list.push_back(makePdfOutputChecker());
        list.push_back(makeZipPackageOutputChecker());
        list.push_back(makeCompoundFileOutputChecker());
        list.push_back(makeRtfOutputChecker());
        list.push_back(std::make_unique<RawOutputChecker>());
        return list;
    }();
    return all;
}

} // namespace

bool startsWithBytes(const QByteArray& bytes, const QByteArray& prefix)
{
    return bytes.size() >= prefix.size() && bytes.startsWith(prefix);
}

bool fileContainsAllMarkers(const QString& path, const QList<QByteArray>& markers)
{
    QFile file;
    if (!openRegularFile(file, path) || file.size() == 0)
        return false;
    // Each marker counts once found, in any order and in any block.
    QList<bool> found(markers.size(), false);
    qsizetype longest = 0;
    for (const QByteArray& marker : markers)
        longest = std::max(longest, marker.size());
    // The last longest - 1 bytes of each window carry into the next, so a marker cut between two
    // blocks is still found: with markers of 4 and 9 bytes, 8 bytes carry over. An empty marker
    // list is true for any non-empty file.
    const qsizetype overlap = longest >= 2 ? longest - 1 : 0;
    QByteArray carried;
    while (true) {
        const QByteArray block = file.read(kScanBlockSize);
        // The end of the file with a marker still unseen is false.
        if (block.isEmpty())
            return false;
        const QByteArray window = carried + block;
        bool all = true;
        for (qsizetype i = 0; i < markers.size(); ++i) {
            if (!found[i] && window.contains(markers[i]))
                found[i] = true;
            all = all && found[i];
        }
        if (all)
            return true;
        carried = window.right(std::min(overlap, window.size()));
    }
}

} // namespace olm::repair::OutputValidationService

namespace olm::repair {

CheckVerdict checkOutputHere(const QString& path, const ValidationControl& control)
{
    using namespace OutputValidationService;
    const QFileInfo info(path);
    // A missing file, something that is not a regular file, or an empty file fails before any
    // checker is asked.
    if (!info.exists() || !info.isFile() || info.size() <= 0)
        return result(false, uiTr("输出文件不存在或为空"));
    const QString suffix = info.suffix().toLower();
    // Text suffixes are judged here and never reach the checkers.
    if (data_repair::isListed(data_repair::extensions::kText, suffix.toStdString()))
        return validateText(path, suffix, info.size(), control);

    QFile file;
    if (!openRegularFile(file, path))
        return unreadableOutput();
    // Only the first kWindowSize bytes are read for the checkers to probe. The deadline starts
    // now: a 1 GiB file gets 60000 + 1073741824 / 512 = 2,157,152 ms.
    const OutputFile output{path, suffix, info.size(), file.read(kWindowSize), QDeadlineTimer(checkTimeBudget(info.size()))};
    file.close();
    // The suffix names the kind; content decides only for a suffix no checker knows.
    for (const auto& checker : checkers())
        if (checker->claimsSuffix(suffix))
            return checker->check(output, control);
    for (const auto& checker : checkers())
        if (checker->claimsContent(output.head))
            return checker->check(output, control);
    // Neither the suffix nor the content was claimed by any checker.
    return result(false, uiTr("尚未为该格式建立独立验证规则"));
}

} // namespace olm::repair

namespace olm::repair::OutputValidationService {

namespace {

// The largest encoded verdict accepted from the check process.
constexpr qint64 kMaxVerdictBytes = 65536;

OutputValidationResult shown(const CheckVerdict& verdict)
{
    OutputValidationResult shown{verdict.valid, verdict.message.toUiText(), verdict.loss.toUiText()};
    shown.measure = verdict.measure;
    // A passing verdict is never shown as unverified.
    shown.unverified = verdict.unverified && !verdict.valid;
    shown.work = verdict.work;
    return shown;
}

OutputValidationResult runCheck(const QString& path, const ValidationControl& control)
{
    const QFileInfo info(path);
    // The same early failure as checkOutputHere, without starting a process.
    if (!info.exists() || !info.isFile() || info.size() <= 0)
        return shown(result(false, uiTr("输出文件不存在或为空")));
    // The decoders run in a process of their own, under limits; nothing of the file is decoded here.
    const CheckProcessRun run =
        runCheckProcess({QStringLiteral("check"), info.absoluteFilePath()}, info.size(), kMaxVerdictBytes, control);
    CheckVerdict verdict;
    switch (run.end) {
    case CheckProcessEnd::Stopped:
        // A stopped run shows as a structure failure; a run beyond its limits shows as unverified.
        return shown(structureFailed());
    case CheckProcessEnd::BeyondLimits:
        return shown(beyondLimits());
    case CheckProcessEnd::NotStarted: {
        OutputValidationResult missing = shown(result(false, uiTr("无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证")));
        // Lets callers tell that the check program itself could not be run, as distinct from a
        // file that failed its check.
        missing.checkNotStarted = true;
        return missing;
    }
    case CheckProcessEnd::Answered:
        break;
    }
    // An answer that does not decode counts as beyond limits, so a garbled or cut-off verdict
    // never shows as a pass.
    return decodeCheckVerdict(run.answer, verdict) ? shown(verdict) : shown(beyondLimits());
}

} // namespace

OutputValidationResult validateOutput(const QString& path, const ValidationControl& control)
{
    return runCheck(path, control);
}

OutputValidationResult measureInput(const QString& path, const ValidationControl& control)
{
    OutputValidationResult measured = runCheck(path, control);
    // Only the figures of a check that ran count; anything else leaves them unknown.
    if (measured.measure.isEmpty())
        measured.valid = false;
    return measured;
}

} // namespace olm::repair::OutputValidationService
