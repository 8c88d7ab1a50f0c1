// Legacy Word, Excel and PowerPoint documents (compound files) and RTF documents, judged by their
// structure as a reader walks it: a compound file by the engine's walk of its header, sector
// tables, directory and the main stream of its kind (a chain that loops or leaves the file fails),
// that stream read to its end as its application reads it (Word's text through its piece table,
// Excel's records sheet by sheet, PowerPoint's records and last edit);
// an RTF document by its header and groups that close exactly at its end.

#include "app/output_checker.h"

#include "data_repair/compound_file.h"
#include "data_repair/detection.h"
#include "data_repair/file_access.h"
#include "data_repair/format_extensions.h"

#include <QFile>

#include <cctype>

namespace olm::repair {

namespace {

class CompoundFileOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override
    {
        return data_repair::isListed(data_repair::extensions::kOfficeBinary, suffix.toStdString());
    }

    bool claimsContent(const QByteArray& head) const override
    {
        return data_repair::hasOleSignature(data_repair::ByteBuffer(head.begin(), head.end()));
    }

    CheckVerdict check(const OutputFile& file, const ValidationControl& control) const override
    {
        std::string error;
        const data_repair::InputFile input = data_repair::openInputFile(file.path.toStdString(), &error);
        if (!error.empty() && input.bytes().empty())
            return unreadableOutput();
        uint64_t wholeStreams = 0;
        data_repair::CompoundFileContent content;
        const data_repair::CompoundFileFault fault =
            data_repair::checkCompoundFile(input.bytes(), file.suffix.toStdString(), &wholeStreams, &content);
        control.report(file.size, file.size);
        CheckVerdict verdict = fault == data_repair::CompoundFileFault::None ? structurePassed() : structureFailed();
        // What a reader gets of it: the streams whose data reads whole, and the text its main stream
        // gives.
        verdict.measure.set(ContentFigure::Entries, qint64(wholeStreams));
        if (content.textCounted)
            verdict.measure.set(ContentFigure::Characters, qint64(content.characters));
        return verdict;
    }
};

// The groups of an RTF document: "{\rtf" opens it, every group closes, and the outermost one closes
// at the end (what follows it may only be white space or the zeros of padding). A brace after a
// backslash is text, and so are the bytes of a \binN run.
class RtfStructure {
public:
    void feed(const QByteArray& bytes)
    {
        for (const char c : bytes) {
            if (failed_)
                return;
            step(c);
        }
    }

    bool holds() const { return !failed_ && closed_ && binary_ == 0 && word_.isEmpty(); }

private:
    void step(char c)
    {
        if (binary_ > 0) {
            --binary_;
            return;
        }
        if (closed_) {
            failed_ = !(c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0');
            return;
        }
        if (inControl_) {
            // A control word: letters, then an optional signed number, ended by anything else.
            if (word_.isEmpty() && !std::isalpha(static_cast<unsigned char>(c))) {
                inControl_ = false; // a control symbol (\{, \}, \\, \', ...): its character is text
                return;
            }
            if (std::isalpha(static_cast<unsigned char>(c)) && number_.isEmpty()) {
                word_.append(c);
                return;
            }
            if ((std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && number_.isEmpty())) && number_.size() < 12) {
                number_.append(c);
                return;
            }
            endControlWord();
            if (c == ' ')
                return;
        }
        if (c == '\\') {
            inControl_ = true;
            return;
        }
        if (c == '{') {
            ++depth_;
            return;
        }
        if (c == '}') {
            if (--depth_ < 0)
                failed_ = true;
            else if (depth_ == 0)
                closed_ = true;
        }
    }

    void endControlWord()
    {
        if (word_ == "bin") {
            bool ok = false;
            const qint64 count = number_.toLongLong(&ok);
            if (ok && count > 0)
                binary_ = count;
        }
        word_.clear();
        number_.clear();
        inControl_ = false;
    }

    qint64 depth_ = 0;
    qint64 binary_ = 0;
    bool inControl_ = false;
    bool closed_ = false;
    bool failed_ = false;
    QByteArray word_;
    QByteArray number_;
};

class RtfOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override { return suffix == u"rtf"; }

    bool claimsContent(const QByteArray& head) const override
    {
        return data_repair::hasRtfSignature(data_repair::ByteBuffer(head.begin(), head.end()));
    }

    CheckVerdict check(const OutputFile& file, const ValidationControl& control) const override
    {
        if (!file.head.startsWith("{\\rtf"))
            return structureFailed();
        QFile input(file.path);
        if (!input.open(QIODevice::ReadOnly))
            return unreadableOutput();
        RtfStructure rtf;
        qint64 done = 0;
        while (true) {
            if (control.isCancelled())
                return structureFailed();
            const QByteArray block = input.read(OutputValidationService::kScanBlockSize);
            if (block.isEmpty())
                break;
            rtf.feed(block);
            done += block.size();
            control.report(done, file.size);
        }
        return rtf.holds() ? structurePassed() : structureFailed();
    }
};

} // namespace

std::unique_ptr<OutputChecker> makeCompoundFileOutputChecker() { return std::make_unique<CompoundFileOutputChecker>(); }
std::unique_ptr<OutputChecker> makeRtfOutputChecker() { return std::make_unique<RtfOutputChecker>(); }

} // namespace olm::repair
