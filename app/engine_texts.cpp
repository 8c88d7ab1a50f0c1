#define KORVEX_TR_CONTEXT "olm::repair::RepairWorkflowController"
#include "common/ui_tr.h"

#include "app/engine_texts.h"

#include <QRegularExpression>
#include <QString>

#include <array>

namespace olm::repair {

namespace {

// A phrase rule names a subject. Engines also mention a subject when it is present ("trailing
// bytes after JPEG EOI marker", "garbage bytes before ASF header GUID"), so the rules whose text
// says the thing is missing only apply when the message says so too, and the media-data rule does
// not apply to the informational fast-start findings ("moov atom is after mdat ...").
struct PhraseRule {
    std::array<const char*, 2> subjects;
    bool needsAbsence;
    bool skipsInfo;
    const char* text;
};

constexpr std::array<PhraseRule, 15> kPhraseRules = {{
    // A recording whose index follows its media data is sound: the finding is a note.
    {{"fast-start", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "视频索引位于媒体数据之后，可移到文件开头以便更快开始播放")},
    // What a cut picture lost, in the words the image check uses for the same loss: a progressive
    // JPEG lacks its later scans (the whole picture, less sharp), any other its lower part.
    {{"JPEG scan data is cut short; detail", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController",
                       "图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示")},
    {{"lower part of the picture is lost", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "图片下部的数据已丢失，无法恢复，该部分以填充色显示")},
    {{"upper part of the picture is lost", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "图片上部的数据已丢失，无法恢复，该部分以填充色显示")},
    // Strips of a TIFF whose data stopped decoding: their rows that did not decode are filled in.
    {{"TIFF image data is damaged", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "图片部分行的数据已损坏，这些行可能显示异常或以填充色显示")},
    {{"frames after the cut are lost", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "截断处之后的动画帧已丢失，无法恢复")},
    // A recording with another stream after it or inside it: that stream is not the user's.
    {{"another MPEG-TS stream", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去")},
    // A raw video stream whose head lost the settings its first pictures need.
    {{"before the first parameter sets cannot be decoded", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController",
                       "视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始")},
    {{"ZIP EOCD", nullptr}, true, false, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "ZIP 中央目录记录缺失")},
    {{"EOI", nullptr}, true, false, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "JPEG 文件结束标记缺失")},
    {{"SOI", nullptr}, true, false, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "JPEG 文件头起始标记缺失")},
    {{"ASF header GUID", nullptr}, true, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "WMV/ASF 文件头标识与关键流参数缺失")},
    {{"mdat", nullptr}, false, true, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "MP4 媒体数据块尺寸异常")},
    // The PDF engine words its finding "cross-reference table"; "xref" covers the short form.
    {{"xref", "cross-reference"}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "PDF 交叉引用表缺失或损坏")},
    // A text padded with zeros: the zero-filled blocks are left out, not turned into characters.
    {{"zero-filled blocks are not text", nullptr}, false, false,
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文本中以零填充的区块不是文字，修复时将略去")},
}};

constexpr std::array<const char*, 19> kCategoryTexts = {
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "未发现此项损坏"),
    nullptr, // 1 has no text of its own
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "此文件格式尚不支持"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件头缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件结束结构缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件数据被截断或不完整"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "数据校验值不匹配"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件容器索引损坏"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "必要的元数据缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件内部结构异常"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件结构标记无效"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "图像扫描数据缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件头内容损坏"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "检测到内嵌预览数据"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "内嵌预览数据缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "正常样本与待修复文件不匹配"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件容器已加密"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件索引缺失"),
    QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "所需的处理组件不可用"),
};

// The engine's notes about its output, by a phrase of each; the first rule that matches speaks.
struct NoteRule {
    std::array<const char*, 3> phrases;
    const char* text;
};

constexpr std::array<NoteRule, 19> kNoteRules = {{
    {{"damaged ZIP entries were left out", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "损坏的压缩包条目已被略去，其中的内容已丢失")},
    {{"catalog root was not found", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "PDF 文档目录（根对象）缺失，输出可能需要手工恢复")},
    {{"kept the video track alone", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "只保留了视频轨道，其他轨道（如音频）未能恢复")},
    {{"packets were omitted", "packets remain omitted", nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "损坏的媒体数据已被略去，播放时会有短暂跳跃")},
    {{"repaired as an AAC ADTS frame stream", "repaired as an MP3 frame stream", nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "容器信息无法恢复，已改存为纯音频帧流")},
    {{"corruption may remain", "could not be decoded into a complete image", "not recoverable without"},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "部分图像数据无法恢复，结果中可能仍有可见损坏")},
    {{"zero-filled", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "部分图像数据无法恢复，结果中可能仍有可见损坏")},
    {{"Cues index was not found", "idx1 index is missing", nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "视频缺少跳转索引，播放器可能需要先扫描文件才能跳转")},
    {{"STREAMINFO was damaged and was rebuilt", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "FLAC 流信息已损坏，已根据音频帧重建")},
    {{"MD5 signature", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController",
                       "FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响")},
    {{"the sample count was set to the kept audio", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "FLAC 流信息中的总采样数已改为实际保留的音频长度")},
    {{"may require manual recovery", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "输出可能需要手工恢复")},
    // A document part no entry held, replaced by an empty one (ZIP packages).
    {{"an empty one stands in its place", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文档的主要部分缺失，已用空白部分代替，原有内容未能恢复")},
    // A recording cut short: its unfinished last picture, or the tracks whose index was cut off.
    {{"cut short by the end of the file and is left out", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件末尾被截断，最后一段无法完整播放的媒体数据已略去")},
    {{"was cut off with the end of the file; they are left out", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去")},
    // A track of the sample that this recording's media data does not hold (rebuilt from a sample).
    {{"is not in this recording's fragments and is left out", "could not be rebuilt from this file's media data", nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去")},
    // Office packages: links to parts that were lost, entries of another file, a slide master lost.
    {{"links to parts that could not be recovered were removed", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文档中指向无法恢复部分的链接已被删除")},
    {{"entries that hold another file's data were left out", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "压缩包中属于另一个文件的数据已被略去")},
    {{"has no slide master", nullptr, nullptr},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复")},
}};

// The engine's other failures, by what its English message says, so that no English reaches the
// window: its file-access texts, then a cancelled, changed-meanwhile, consensus, sample, format or
// damage failure. The first rule any of whose phrases occurs decides; anything else gets the
// general text.
struct ErrorRule {
    std::array<const char*, 6> phrases;
    const char* text;
};

constexpr std::array<ErrorRule, 12> kErrorRules = {{
    {{"cancelled"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "操作已取消")},
    {{"output path names the input"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "修复结果不能写到原文件或样本文件上")},
    {{"failed to open input file"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "无法打开待修复文件")},
    {{"failed to read input", "too large to read"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "无法完整读取待修复文件")},
    {{"output file already exists", "no free output file name"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "找不到可用的修复结果文件名")},
    {{"output file", "failed to copy file"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "无法写入修复结果文件")},
    {{"changed"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件在处理期间被更改，请重新分析")},
    {{"consensus", "redundant cop"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "未找到可一致确认的同源副本")},
    {{"sample", "exemplar"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "所选正常样本无法用于修复此文件")},
    {{"unsupported document format", "unsupported audio format", "unsupported photo format", "unsupported file"},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "此文件格式尚不支持")},
    {{"not found", "damaged", "no recoverable", "missing", "truncated", "could not be"},
     QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件损坏过重，未找到可恢复的数据")},
    {{"requires", "not a photo", "not recoverable"}, QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController", "文件损坏过重，未找到可恢复的数据")},
}};

bool containsAny(const QString& text, std::initializer_list<const char*> phrases)
{
    for (const char* phrase : phrases) {
        if (phrase != nullptr && text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

UiText findingUserMessage(const data_repair::Finding& finding)
{
    const QString message = QString::fromUtf8(finding.message.data(), static_cast<qsizetype>(finding.message.size()));
    // What the pages of a repaired PDF lost, with how many pages it concerns: "PDF page contents
    // are missing; 3 of 8 pages were lost", "...; the fonts of 5 pages were lost, ...".
    static const QRegularExpression lostPages(
        QStringLiteral("^PDF page contents are missing; (\\d+) of (\\d+) pages were lost$"));
    if (const QRegularExpressionMatch match = lostPages.match(message); match.hasMatch())
        return uiTr("PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复")
            .arg(match.captured(1))
            .arg(match.captured(2));
    static const QRegularExpression lostContent(
        QStringLiteral("^PDF page contents are missing; the content streams of (\\d+) pages were lost$"));
    if (const QRegularExpressionMatch match = lostContent.match(message); match.hasMatch())
        return uiTr("PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白").arg(match.captured(1));
    static const QRegularExpression lostDrawings(
        QStringLiteral("^PDF page contents are missing; the images or drawings of (\\d+) pages were lost$"));
    if (const QRegularExpressionMatch match = lostDrawings.match(message); match.hasMatch())
        return uiTr("PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示").arg(match.captured(1));
    static const QRegularExpression lostFonts(QStringLiteral(
        "^PDF page contents are missing; the fonts of (\\d+) pages were lost, a standard font draws their text$"));
    if (const QRegularExpressionMatch match = lostFonts.match(message); match.hasMatch())
        return uiTr("PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示").arg(match.captured(1));
    // Another file written after the user's: its kind (the engine's format name) and its size.
    static const QRegularExpression fileAfter(
        QStringLiteral("^another file follows the end of this file and is left out: (\\S+) file of (\\d+) bytes$"));
    if (const QRegularExpressionMatch match = fileAfter.match(message); match.hasMatch())
        return uiTr("您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去")
            .arg(match.captured(1).toUpper())
            .arg(formatByteSize(match.captured(2).toLongLong()));
    const bool saysAbsent = containsAny(message, {"missing", "not found"});
    for (const PhraseRule& rule : kPhraseRules) {
        if (!containsAny(message, {rule.subjects[0], rule.subjects[1]}))
            continue;
        if ((rule.needsAbsence && !saysAbsent) || (rule.skipsInfo && finding.severity == data_repair::Info))
            continue;
        return uiTr(rule.text);
    }
    const int32_t category = finding.category;
    if (category >= 0 && category < static_cast<int32_t>(kCategoryTexts.size()) && kCategoryTexts[category] != nullptr)
        return uiTr(kCategoryTexts[category]);
    return uiTr("检测到文件异常，详细诊断见修复报告");
}

UiText leftOutCopiesUserMessage(const QString& names, qint64 more)
{
    if (more > 0)
        return uiTr("以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出")
            .arg(names, UiText(QString::number(more))); // in one pass: a name may hold "%2"
    return uiTr("以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1").arg(names);
}

UiText engineNoteUserMessage(const std::string& note)
{
    const QString text = QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
    // "the recording is shorter than its index said: 16 s of 540 s are missing" (MP4, MOV, M4A,
    // WAV, FLAC, MP3, ASF).
    static const QRegularExpression lostDuration(QStringLiteral("shorter than its index said: ([0-9.]+) s of ([0-9.]+) s"));
    if (const QRegularExpressionMatch match = lostDuration.match(text); match.hasMatch())
        return uiTr("录制比索引所述的时长短：共 %2 秒，缺少 %1 秒").arg(match.captured(1)).arg(match.captured(2));
    // The identical-copies road names the copy its result came from, and the copies left out.
    static const QRegularExpression agreedCopy(QStringLiteral("^the agreed copy is (.+)$"));
    if (const QRegularExpressionMatch match = agreedCopy.match(text); match.hasMatch())
        return uiTr("修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件").arg(match.captured(1));
    static const QRegularExpression leftOutCopies(
        QStringLiteral("^copies that another user owns or may change did not vote: (.+?)(?: and ([0-9]{1,18}) more)?$"));
    if (const QRegularExpressionMatch match = leftOutCopies.match(text); match.hasMatch())
        return leftOutCopiesUserMessage(match.captured(1), match.captured(2).toLongLong());
    // "damaged frames could not be kept: about 47 frames, 1.2 s of audio are missing" (MP3).
    static const QRegularExpression lostFrames(
        QStringLiteral("damaged frames could not be kept: about ([0-9]+) frames, ([0-9.]+) s of audio"));
    if (const QRegularExpressionMatch match = lostFrames.match(text); match.hasMatch())
        return uiTr("部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频").arg(match.captured(1)).arg(match.captured(2));
    // What a damaged document part lost, after the part it kept (ZIP packages): "the text after
    // paragraph 198 of word/document.xml could not be read", "the rows after row 447 of ...".
    static const QRegularExpression lostParagraphs(QStringLiteral("^the text after paragraph (\\d+) of (.+) could not be read$"));
    if (const QRegularExpressionMatch match = lostParagraphs.match(text); match.hasMatch())
        return uiTr("%2 中第 %1 段之后的文字已损坏，无法读取").arg(match.captured(1)).arg(match.captured(2));
    static const QRegularExpression lostRows(QStringLiteral("^the rows after row (\\d+) of (.+) could not be read$"));
    if (const QRegularExpressionMatch match = lostRows.match(text); match.hasMatch())
        return uiTr("%2 中第 %1 行之后的内容已损坏，无法读取").arg(match.captured(1)).arg(match.captured(2));
    static const QRegularExpression lostEnd(QStringLiteral("^the end of (.+) could not be read$"));
    if (const QRegularExpressionMatch match = lostEnd.match(text); match.hasMatch())
        return uiTr("%1 的末尾部分已损坏，无法读取").arg(match.captured(1));
    static const QRegularExpression doubtfulText(QStringLiteral("^(.+) was read to its end, but some of its text may be damaged$"));
    if (const QRegularExpressionMatch match = doubtfulText.match(text); match.hasMatch())
        return uiTr("%1 已读到结尾，但其中部分文字可能已损坏").arg(match.captured(1));
    for (const NoteRule& rule : kNoteRules) {
        if (containsAny(text, {rule.phrases[0], rule.phrases[1], rule.phrases[2]}))
            return uiTr(rule.text);
    }
    // A note the user has no words for (how the engine went about it) is no warning: a warning
    // that only says a note exists would give nothing to check.
    return {};
}

UiText findingSubject(const data_repair::Finding& finding)
{
    const QString message = QString::fromUtf8(finding.message.data(), static_cast<qsizetype>(finding.message.size()));
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    if (colon >= 0) {
        const QString subject = message.mid(colon + 2).trimmed();
        if (!subject.isEmpty())
            return UiText(subject);
    }
    if (finding.offset > 0)
        return uiTr("字节偏移 %1").arg(static_cast<unsigned long long>(finding.offset));
    return {};
}

UiText engineErrorUserMessage(const std::string& message)
{
    const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (text.isEmpty())
        return {};
    if (containsAny(text, {"compatible normal sample is required", "compatible normal ASF sample is required"}))
        return uiTr("文件关键头部已缺失，请进入高级修复并选择兼容的正常样本");
    if (containsAny(text, {"does not contain a compatible run of ASF packets"}))
        return uiTr("所选正常样本与待修复文件的数据包结构不兼容");
    if (containsAny(text, {"normal sample does not contain a usable ASF header", "sample ASF packet signature is not usable"}))
        return uiTr("所选正常样本本身缺少可用的 ASF 结构，请更换样本");
    // A damaged file that would come back byte for byte as it was.
    if (containsAny(text, {"nothing could be repaired without a sample"}))
        return uiTr("未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本");
    if (containsAny(text, {"nothing could be repaired"}))
        return uiTr("未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同");
    // A compound document cut short: padding cannot give back the sectors its streams need.
    if (containsAny(text, {"Office binary file is cut short"}))
        return uiTr("文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件");
    // A compound document whose tables belong to another file, or whose data moved under them.
    if (containsAny(text, {"Office binary streams cannot be read", "Office binary directory does not describe"}))
        return uiTr("文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容");
    if (containsAny(text, {"not enough memory to process the file"}))
        return uiTr("内存不足，无法处理此文件，请关闭其他程序后重试");
    if (containsAny(text, {"unexpected engine error"}))
        return uiTr("修复引擎内部出错，未能处理此文件，请重试");
    // "image too large to salvage: <decoded> bytes decoded, limit <limit>", shown in MiB.
    static const QRegularExpression tooLarge(
        QStringLiteral("image too large to salvage: (\\d+) bytes decoded, limit (\\d+)"));
    if (const QRegularExpressionMatch match = tooLarge.match(text); match.hasMatch()) {
        constexpr unsigned long long kMiB = 1024ull * 1024ull;
        const unsigned long long decoded = match.captured(1).toULongLong();
        const unsigned long long limit = match.captured(2).toULongLong();
        return uiTr("图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB")
            .arg((decoded + kMiB - 1) / kMiB)
            .arg(limit / kMiB);
    }
    // A recording whose header is gone but whose data may be whole (WAV).
    if (containsAny(text, {"a healthy sample recorded with the same settings is needed"}))
        return uiTr("文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本");
    if (containsAny(text, {"chunk offsets do not point at"}))
        return uiTr("文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本");
    if (containsAny(text, {"a healthy sample file recorded by the same device is needed"}))
        return uiTr("文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本");
    // A photo's sample whose header does not fit the photo's own scan data, by what differs.
    static const QRegularExpression sampleFrame(QStringLiteral(
        "^the sample does not fit this photo: its frame of (\\d+) x (\\d+) pixels holds (\\d+) MCUs where the photo's scan data holds (\\d+)"));
    if (const QRegularExpressionMatch match = sampleFrame.match(text); match.hasMatch())
        return uiTr("所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片")
            .arg(match.captured(1)).arg(match.captured(2)).arg(match.captured(3)).arg(match.captured(4));
    static const QRegularExpression sampleSampling(QStringLiteral(
        "^the sample does not fit this photo: its chroma sampling \\((\\d+x\\d+)\\) differs from the photo's scan data \\((\\d+x\\d+)\\)"));
    if (const QRegularExpressionMatch match = sampleSampling.match(text); match.hasMatch())
        return uiTr("所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片")
            .arg(match.captured(1)).arg(match.captured(2));
    static const QRegularExpression sampleComponents(QStringLiteral(
        "^the sample does not fit this photo: its picture has (\\d+) colour components where the photo's scan data has (\\d+)"));
    if (const QRegularExpressionMatch match = sampleComponents.match(text); match.hasMatch())
        return uiTr("所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片")
            .arg(match.captured(1)).arg(match.captured(2));
    static const QRegularExpression sampleRestarts(QStringLiteral(
        "^the sample does not fit this photo: its restart interval of (\\d+) MCUs differs from the photo's scan data \\((\\d+)\\)"));
    if (const QRegularExpressionMatch match = sampleRestarts.match(text); match.hasMatch())
        return uiTr("所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片")
            .arg(match.captured(1)).arg(match.captured(2));
    if (containsAny(text, {"the sample does not fit this photo: its coding"}))
        return uiTr("所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片");
    if (containsAny(text, {"the sample does not fit this photo"}))
        return uiTr("所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片");
    if (containsAny(text, {"the sample file does not match this recording"}))
        return uiTr("所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件");
    for (const ErrorRule& rule : kErrorRules) {
        for (const char* phrase : rule.phrases)
            if (phrase != nullptr && text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
                return uiTr(rule.text);
    }
    return uiTr("修复引擎未能修复此文件");
}

} // namespace olm::repair
