// User texts for engine findings and engine errors.

#include "app/engine_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

using namespace olm::repair;

namespace {

data_repair::Finding finding(int32_t category, int32_t severity, const char* message)
{
    data_repair::Finding value;
    value.category = category;
    value.severity = severity;
    value.message = message;
    return value;
}

} // namespace

class EngineTextsTest : public QObject {
    Q_OBJECT

private slots:
    void findingTexts_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        // The engines' messages that name what is missing.
        QTest::newRow("zip eocd") << 7 << 1 << "ZIP EOCD record is missing" << "ZIP 中央目录记录缺失";
        QTest::newRow("jpeg eoi") << 4 << 1 << "JPEG EOI marker is missing" << "JPEG 文件结束标记缺失";
        QTest::newRow("eoi beats category") << 9 << 2 << "JPEG EOI marker is missing" << "JPEG 文件结束标记缺失";
        QTest::newRow("jpeg soi") << 3 << 2 << "JPEG SOI marker was not found" << "JPEG 文件头起始标记缺失";
        QTest::newRow("asf guid") << 3 << 1 << "ASF header GUID was not found" << "WMV/ASF 文件头标识与关键流参数缺失";
        QTest::newRow("m4a mdat") << 11 << 2 << "M4A mdat audio payload atom was not found" << "MP4 媒体数据块尺寸异常";
        QTest::newRow("m4a mdat status") << 11 << 2 << "M4A mdat atom not found" << "MP4 媒体数据块尺寸异常";
        QTest::newRow("mp4 mdat clamp") << 5 << 1 << "top-level atom size overran file and can be clamped: mdat" << "MP4 媒体数据块尺寸异常";
        QTest::newRow("pdf xref capitals") << 7 << 1 << "PDF XREF TABLE IS DAMAGED" << "PDF 交叉引用表缺失或损坏";
        QTest::newRow("pdf cross-reference") << 7 << 1 << "PDF cross-reference table is missing or damaged" << "PDF 交叉引用表缺失或损坏";
        QTest::newRow("inside a word") << 4 << 1 << "MYEOI-block NOT FOUND" << "JPEG 文件结束标记缺失";
        // What the pages of a repaired PDF lost, with the pages it concerns.
        QTest::newRow("pdf pages lost") << 5 << 1 << "PDF page contents are missing; 3 of 8 pages were lost"
                                        << "PDF 的页面内容已丢失：原有 8 页，其中 3 页无法恢复";
        QTest::newRow("pdf content lost")
            << 5 << 1 << "PDF page contents are missing; the content streams of 4 pages were lost"
            << "PDF 的页面内容已丢失：4 页的内容无法恢复，这些页面显示为空白";
        QTest::newRow("pdf images lost") << 5 << 1
                                         << "PDF page contents are missing; the images or drawings of 6 pages were lost"
                                         << "PDF 的页面内容已丢失：6 页中的图像或图形无法恢复，不再显示";
        QTest::newRow("pdf fonts lost")
            << 9 << 1
            << "PDF page contents are missing; the fonts of 5 pages were lost, a standard font draws their text"
            << "PDF 的页面内容已丢失：5 页所用的字体无法恢复，其文字改用标准字体显示";

        // Messages that only mention a marker that is present keep their category's text.
        QTest::newRow("bytes after eoi") << 5 << 1 << "trailing bytes after JPEG EOI marker" << "文件数据被截断或不完整";
        QTest::newRow("bytes before soi") << 12 << 1 << "garbage bytes before JPEG SOI marker" << "文件头内容损坏";
        QTest::newRow("bytes before asf guid") << 12 << 1 << "garbage bytes before ASF header GUID" << "文件头内容损坏";
        QTest::newRow("fast start info") << 7 << 0 << "moov atom is after mdat and can be moved for fast-start playback" << "视频索引位于媒体数据之后，可移到文件开头以便更快开始播放";
        QTest::newRow("m4a fast start info") << 7 << 0 << "M4A moov atom can be moved before mdat" << "文件容器索引损坏";
        QTest::newRow("zero-filled text") << 9 << 1 << "zero-filled blocks are not text: their bytes will be left out"
                                          << "文本中以零填充的区块不是文字，修复时将略去";

        // A JPEG whose scan was cut or turned into foreign data, finished with flat blocks, and one
        // whose first image is its thumbnail.
        const QString lowerPartLost = QStringLiteral("图片下部的数据已丢失，无法恢复，该部分以填充色显示");
        QTest::newRow("jpeg cut scan") << 5 << 1 << "JPEG scan data is cut short; the lower part of the picture is lost"
                                       << lowerPartLost;
        QTest::newRow("jpeg foreign data")
            << 9 << 1 << "JPEG scan data turns into data that does not decode; the lower part of the picture is lost"
            << lowerPartLost;
        QTest::newRow("jpeg thumbnail first")
            << 12 << 1
            << "JPEG start is damaged; the first image found is an embedded thumbnail, the main image's header follows it"
            << "文件头内容损坏";
        QTest::newRow("jpeg main header lost")
            << 3 << 2 << "JPEG header of the main image was not found; the first image found is an embedded thumbnail"
            << "文件头缺失";

        // The category table.
        const char* texts[] = {"未发现此项损坏", nullptr, "此文件格式尚不支持", "文件头缺失", "文件结束结构缺失",
                               "文件数据被截断或不完整", "数据校验值不匹配", "文件容器索引损坏", "必要的元数据缺失",
                               "文件内部结构异常", "文件结构标记无效", "图像扫描数据缺失", "文件头内容损坏",
                               "检测到内嵌预览数据", "内嵌预览数据缺失", "正常样本与待修复文件不匹配", "文件容器已加密",
                               "文件索引缺失", "所需的处理组件不可用"};
        const QString fallback = QStringLiteral("检测到文件异常，详细诊断见修复报告");
        for (int category = 0; category <= 18; ++category) {
            QTest::addRow("category %d", category)
                << category << 1 << "something else" << (texts[category] != nullptr ? QString::fromUtf8(texts[category]) : fallback);
        }
        QTest::newRow("category 19") << 19 << 1 << "" << fallback;
        QTest::newRow("negative category") << -1 << 1 << "x" << fallback;
        // A damaged or cut picture, in the words of its loss.
        const QString lowerLost = QStringLiteral("图片下部的数据已丢失，无法恢复，该部分以填充色显示");
        QTest::newRow("png damaged rows") << 9 << 1 << "PNG image data is damaged; the lower part of the picture is lost"
                                          << lowerLost;
        QTest::newRow("png interlaced cut")
            << 5 << 1 << "PNG image data is cut short; detail in the lower part of the picture is lost" << lowerLost;
        QTest::newRow("progressive jpeg cut")
            << 5 << 1 << "JPEG scan data is cut short; detail in the lower part of the picture is lost"
            << QStringLiteral("图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示");
        const QString rowsDamaged = QStringLiteral("图片部分行的数据已损坏，这些行可能显示异常或以填充色显示");
        QTest::newRow("tiff rows lost") << 9 << 1 << "TIFF image data is damaged; rows 36 to 47 could not be read"
                                        << rowsDamaged;
        QTest::newRow("tiff strip checksum")
            << 9 << 1 << "TIFF image data is damaged; rows 32 to 47 decode, but their strip data fails its checksum"
            << rowsDamaged;
        QTest::newRow("tiff directory damaged")
            << 7 << 1 << "TIFF first image directory is damaged: its entries or their values do not fit the file"
            << "文件容器索引损坏";
        // What a recording's repair leaves out, in words the user can act on.
        QTest::newRow("another transport stream") << 9 << 1 << "bytes of another MPEG-TS stream were found and left out"
                                                  << QStringLiteral("文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去");
        QTest::newRow("another file after the user's")
            << 9 << 1 << "another file follows the end of this file and is left out: pdf file of 2097152 bytes"
            << QStringLiteral("您的文件末尾还附带了另一个文件（PDF 文件，2.0 MB），它不属于您的文件，修复结果已将其略去");
        QTest::newRow("raw pictures without parameter sets")
            << 3 << 1 << "pictures before the first parameter sets cannot be decoded and are left out"
            << QStringLiteral("视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始");
    }

    void findingTexts()
    {
        QFETCH(int, category);
        QFETCH(int, severity);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const QByteArray utf8 = message.toUtf8();
        QCOMPARE(findingUserMessage(finding(category, severity, utf8.constData())).toString(), expected);
    }

    // What a finding is about: the entry the engine names, else where in the file it is.
    void findingSubjects_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zip entry") << "ZIP entry payload is truncated: word/document.xml" << qulonglong(812) << "word/document.xml";
        QTest::newRow("entry with a colon") << "ZIP stored entry CRC mismatch: a: b.xml" << qulonglong(0) << "a: b.xml";
        QTest::newRow("non-ASCII entry") << "OOXML core part is missing: 文档/页.xml" << qulonglong(0) << "文档/页.xml";
        QTest::newRow("offset only") << "PDF cross-reference table is missing or damaged" << qulonglong(4096) << "字节偏移 4096";
        QTest::newRow("nothing named") << "ZIP EOCD record is missing" << qulonglong(0) << "";
        QTest::newRow("empty after the colon") << "box damaged: " << qulonglong(17) << "字节偏移 17";
    }

    void findingSubjects()
    {
        QFETCH(QString, message);
        QFETCH(qulonglong, offset);
        QFETCH(QString, expected);
        const QByteArray utf8 = message.toUtf8();
        data_repair::Finding value = finding(7, 1, utf8.constData());
        value.offset = offset;
        QCOMPARE(findingSubject(value).toString(), expected);
    }

    void engineErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        const QString needSample = QStringLiteral("文件关键头部已缺失，请进入高级修复并选择兼容的正常样本");
        const QString badSample = QStringLiteral("所选正常样本本身缺少可用的 ASF 结构，请更换样本");
        QTest::newRow("jpeg needs sample") << "JPEG header is missing; a compatible normal sample is required" << needSample;
        QTest::newRow("asf needs sample") << "ASF header not found; a compatible normal sample is required" << needSample;
        QTest::newRow("asf sample word") << "a COMPATIBLE normal ASF sample is required" << needSample;
        QTest::newRow("packets") << "sample does not contain a compatible run of ASF packets"
                                 << "所选正常样本与待修复文件的数据包结构不兼容";
        QTest::newRow("sample header") << "normal sample does not contain a usable ASF header and packet layout" << badSample;
        QTest::newRow("sample signature") << "sample ASF packet signature is not usable" << badSample;
        QTest::newRow("memory") << "not enough memory to process the file" << "内存不足，无法处理此文件，请关闭其他程序后重试";
        QTest::newRow("internal") << "unexpected engine error: std::bad_cast"
                                  << "修复引擎内部出错，未能处理此文件，请重试";
        QTest::newRow("too large") << "image too large to salvage: 536944641 bytes decoded, limit 536870912"
                                   << "图像过大，无法抢救：解码后约 513 MB，上限为 512 MB";
        const QString same = QStringLiteral("；请选择同一相机、相同设置拍摄的照片");
        const QString sampleMisfit = QStringLiteral("所选样本与这张照片不匹配：");
        const std::string needed = "; a sample taken with the same camera and settings is needed";
        const std::string misfit = "the sample does not fit this photo: ";
        QTest::newRow("photo sample frame")
            << QString::fromStdString(misfit + "its frame of 500 x 450 pixels holds 928 MCUs where the photo's scan data holds 690" + needed)
            << sampleMisfit + QStringLiteral("样本的画面为 500 × 450 像素（928 个编码单元），而照片的扫描数据有 690 个编码单元") + same;
        QTest::newRow("photo sample sampling")
            << QString::fromStdString(misfit + "its chroma sampling (1x1) differs from the photo's scan data (2x2)" + needed)
            << sampleMisfit + QStringLiteral("样本的色度采样为 1x1，而照片的扫描数据按 2x2 编码") + same;
        QTest::newRow("photo sample components")
            << QString::fromStdString(misfit + "its picture has 1 colour components where the photo's scan data has 3" + needed)
            << sampleMisfit + QStringLiteral("样本有 1 个颜色分量，而照片的扫描数据有 3 个") + same;
        QTest::newRow("photo sample restarts")
            << QString::fromStdString(misfit + "its restart interval of 30 MCUs differs from the photo's scan data (0)" + needed)
            << sampleMisfit + QStringLiteral("样本的重新同步间隔为 30 个编码单元，而照片的扫描数据为 0 个") + same;
        QTest::newRow("photo sample coding")
            << QString::fromStdString(misfit + "its coding (progressive or sequential) differs from the photo's" + needed)
            << sampleMisfit + QStringLiteral("样本与照片的编码方式（渐进式或顺序式）不同") + same;
        QTest::newRow("photo sample tables")
            << QString::fromStdString(misfit + "its Huffman tables do not decode the photo's scan data" + needed)
            << sampleMisfit + QStringLiteral("样本的哈夫曼表无法解码照片的扫描数据") + same;
        const QString needIndexSample =
            QStringLiteral("文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本");
        const QString otherRecording = QStringLiteral("所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件");
        QTest::newRow("mp4 needs index sample")
            << "MP4/MOV moov index is missing; a healthy sample file recorded by the same device is needed to rebuild it"
            << needIndexSample;
        QTest::newRow("m4a needs index sample")
            << "M4A moov atom is missing; a healthy sample file recorded by the same device is needed to rebuild it"
            << needIndexSample;
        const QString misplacedOffsets = QStringLiteral(
            "文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本");
        QTest::newRow("mp4 misplaced chunk offsets")
            << "MP4/MOV chunk offsets do not point at the samples in the media data and could not be moved onto "
               "them; a healthy sample file recorded by the same device is needed to rebuild the index"
            << misplacedOffsets;
        QTest::newRow("m4a misplaced chunk offsets")
            << "M4A chunk offsets do not point at the audio frames and could not be moved onto them; a healthy "
               "sample file recorded by the same device is needed to rebuild the index"
            << misplacedOffsets;
        QTest::newRow("wav needs sample")
            << "WAV header not found: the audio may survive, but its sample rate, channels and sample format are not "
               "known without it; a healthy sample recorded with the same settings is needed"
            << QStringLiteral("文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本");
        QTest::newRow("mp4 sample mismatch") << "the sample file does not match this recording: its moov index does not "
                                                "fit the media data and the sample tables could not be rebuilt from it"
                                             << otherRecording;
        QTest::newRow("m4a sample mismatch")
            << "the sample file does not match this recording: its M4A moov atom does not fit the audio data"
            << otherRecording;
        // Every other failure by its kind, never in the engine's English.
        const QString damaged = QStringLiteral("文件损坏过重，未找到可恢复的数据");
        QTest::newRow("open input") << "failed to open input file" << "无法打开待修复文件";
        QTest::newRow("short read") << "failed to read input file completely" << "无法完整读取待修复文件";
        QTest::newRow("input too large") << "input file is too large to read" << "无法完整读取待修复文件";
        QTest::newRow("output over input") << "output path names the input or sample file" << "修复结果不能写到原文件或样本文件上";
        QTest::newRow("no free name") << "no free output file name" << "找不到可用的修复结果文件名";
        QTest::newRow("write output") << "failed to write output file" << "无法写入修复结果文件";
        QTest::newRow("cancelled") << "video repair cancelled" << "操作已取消";
        QTest::newRow("copy changed") << "the chosen copy changed after its siblings were compared"
                                      << "文件在处理期间被更改，请重新分析";
        QTest::newRow("no consensus") << "no unambiguous sibling consensus was found" << "未找到可一致确认的同源副本";
        QTest::newRow("unsupported") << "unsupported audio format" << "此文件格式尚不支持";
        QTest::newRow("png damaged") << "unsupported or severely damaged PNG" << damaged;
        QTest::newRow("flac") << "FLAC STREAMINFO missing" << damaged;
        QTest::newRow("pdf objects") << "no recoverable PDF objects" << damaged;
        QTest::newRow("ts alignment") << "MPEG-TS packet alignment not found" << damaged;
        QTest::newRow("wav chunks") << "WAV repair requires fmt and data chunks" << damaged;
        QTest::newRow("pdf pages") << "no recoverable PDF pages: the page tree and every page are lost" << damaged;
        QTest::newRow("only zeros") << "no recoverable text: the file holds only zero-filled blocks" << damaged;
        QTest::newRow("nothing repaired")
            << "nothing could be repaired: the damage found was left as it was, the output would be identical to the input"
            << "未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同";
        QTest::newRow("nothing repaired without sample")
            << "nothing could be repaired without a sample: the damage found was left as it was; a repair with a "
               "healthy sample file recorded by the same device or program may help"
            << "未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本";
        QTest::newRow("office cut short") << "Office binary file is cut short: sectors its streams use are missing"
                                          << "文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件";
        QTest::newRow("office tables lost") << "Office binary file is cut short: its allocation table or directory is lost"
                                            << "文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件";
        const QString foreignTables =
            QStringLiteral("文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容");
        QTest::newRow("office streams unreadable")
            << "Office binary streams cannot be read: the document's main stream does not read whole from its "
               "allocation table and directory"
            << foreignTables;
        QTest::newRow("office records unread")
            << "Office binary streams cannot be read: the document's main stream does not read to its end (zeros "
               "where its records or text stand, or records and offsets that lead past it)"
            << foreignTables;
        QTest::newRow("office directory of another file")
            << "Office binary directory does not describe this file's data: the document's last edit is not where "
               "its streams place it (a header or directory of another file, or data moved)"
            << foreignTables;
        QTest::newRow("office package inside")
            << "Office binary header of this file is missing: the compound file found inside it is another file kept "
               "in one of its streams, not its start"
            << damaged;
        QTest::newRow("jpeg main header needs sample")
            << "JPEG header of the main image is missing (the file starts with its embedded thumbnail); a compatible "
               "normal sample is required"
            << needSample;
        QTest::newRow("unknown text") << "kann nicht öffnen" << "修复引擎未能修复此文件";
        // Photos whose damage leaves too little to write a picture a reader opens.
        QTest::newRow("photo fill refused")
            << "GIF picture is mostly missing: 268435456 bytes would have to be filled from a file of 35 bytes, more "
               "than the data that survived can stand for"
            << damaged;
        QTest::newRow("tiff no row decodes") << "TIFF image data is damaged: no row of the picture could be read"
                                             << damaged;
        QTest::newRow("tiff directory damaged")
            << "the first image directory of this TIFF file is damaged and no other was found" << damaged;
        QTest::newRow("tiff strips past end")
            << "TIFF image data lies past the end of the file: 1073712528 bytes of it are missing, more than the file "
               "can stand for"
            << damaged;
        QTest::newRow("gif blocks astray")
            << "GIF block structure is damaged before its first image: no picture survives" << damaged;
        QTest::newRow("gif no image") << "GIF image data is missing: the file ends before its first image" << damaged;
    }

    void engineErrors()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(engineErrorUserMessage(message.toStdString()).toString(), expected);
    }

    // The engine's notes about its output, as it words them, become the warnings the user reads.
    void engineNotes_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zip entries left out") << "damaged ZIP entries were left out, their content is lost: word/document.xml"
                                              << "损坏的压缩包条目已被略去，其中的内容已丢失";
        QTest::newRow("pdf catalog") << "PDF catalog root was not found; output may require manual recovery"
                                     << "PDF 文档目录（根对象）缺失，输出可能需要手工恢复";
        QTest::newRow("pdf object streams") << "objects inside PDF object streams could not be indexed; output may require manual recovery"
                                            << "输出可能需要手工恢复";
        QTest::newRow("video alone") << "kept the video track alone: the sample's other tracks cannot be matched to this file's media data"
                                     << "只保留了视频轨道，其他轨道（如音频）未能恢复";
        QTest::newRow("asf gap") << "damaged ASF packets were omitted; playback contains a short gap at the deleted region"
                                 << "损坏的媒体数据已被略去，播放时会有短暂跳跃";
        QTest::newRow("m4a as adts") << "M4A container metadata was not recoverable; repaired as an AAC ADTS frame stream"
                                     << "容器信息无法恢复，已改存为纯音频帧流";
        QTest::newRow("png idat") << "PNG IDAT stream could not be decoded into a complete image"
                                  << "部分图像数据无法恢复，结果中可能仍有可见损坏";
        QTest::newRow("mkv cues") << "Matroska Cues index was not found; players may scan clusters to rebuild seeking"
                                  << "视频缺少跳转索引，播放器可能需要先扫描文件才能跳转";
        QTest::newRow("flac stream info rebuilt") << "FLAC STREAMINFO was damaged and was rebuilt from the audio frames"
                                                  << "FLAC 流信息已损坏，已根据音频帧重建";
        const QString md5 = QStringLiteral("FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响");
        QTest::newRow("flac md5 of a rebuild") << "FLAC stream info MD5 signature was damaged with the stream info and was cleared"
                                               << md5;
        QTest::newRow("flac md5 of a cut") << "FLAC stream info MD5 signature described the whole recording and was cleared"
                                           << md5;
        QTest::newRow("flac sample count")
            << "FLAC stream info announced 132300 samples per channel but the complete frames hold 61440; the sample "
               "count was set to the kept audio"
            << "FLAC 流信息中的总采样数已改为实际保留的音频长度";
        QTest::newRow("recording cut short")
            << "the recording is shorter than its index said: 16 s of 540 s are missing"
            << "录制比索引所述的时长短：共 540 秒，缺少 16 秒";
        QTest::newRow("recording cut short by less than ten seconds")
            << "the recording is shorter than its index said: 0.3 s of 10 s are missing"
            << "录制比索引所述的时长短：共 10 秒，缺少 0.3 秒";
        QTest::newRow("damaged frames left out")
            << "damaged frames could not be kept: about 47 frames, 1.2 s of audio are missing"
            << "部分音频帧已损坏，无法保留：约 47 帧，缺少 1.2 秒音频";
        QTest::newRow("document text lost after a paragraph")
            << "the text after paragraph 198 of word/document.xml could not be read"
            << "word/document.xml 中第 198 段之后的文字已损坏，无法读取";
        QTest::newRow("sheet rows lost after a row") << "the rows after row 447 of xl/worksheets/sheet1.xml could not be read"
                                                     << "xl/worksheets/sheet1.xml 中第 447 行之后的内容已损坏，无法读取";
        QTest::newRow("part end lost") << "the end of ppt/presentation.xml could not be read"
                                       << "ppt/presentation.xml 的末尾部分已损坏，无法读取";
        QTest::newRow("part read whole") << "content.xml was read to its end, but some of its text may be damaged"
                                         << "content.xml 已读到结尾，但其中部分文字可能已损坏";
        QTest::newRow("empty main part")
            << "a main part of the document was missing and an empty one stands in its place: restored minimal Word "
               "document body"
            << "文档的主要部分缺失，已用空白部分代替，原有内容未能恢复";
        QTest::newRow("raw stream cut picture") << "the last picture was cut short by the end of the file and is left out"
                                                << "文件末尾被截断，最后一段无法完整播放的媒体数据已略去";
        QTest::newRow("fragment cut short") << "the last movie fragment was cut short by the end of the file and is left out"
                                            << "文件末尾被截断，最后一段无法完整播放的媒体数据已略去";
        QTest::newRow("tracks of a cut index") << "the index of 1 track(s) was cut off with the end of the file; they are left out"
                                               << "部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去";
        QTest::newRow("copies left out")
            << "copies that another user owns or may change did not vote: a__2.jpg, a__3.jpg"
            << "以下同名副本属于其他用户或可被他人修改，未参与副本比对：a__2.jpg, a__3.jpg";
        QTest::newRow("many copies left out, a name holding a placeholder")
            << "copies that another user owns or may change did not vote: a__%2.jpg, a__3.jpg and 39995 more"
            << "以下同名副本属于其他用户或可被他人修改，未参与副本比对：a__%2.jpg, a__3.jpg，另有 39995 个未列出";
        QTest::newRow("dangling links removed")
            << "links to parts that could not be recovered were removed: word/media/image1.png"
            << "文档中指向无法恢复部分的链接已被删除";
        QTest::newRow("another file's entries")
            << "ZIP entries that hold another file's data were left out: xl/worksheets/sheet2.xml"
            << "压缩包中属于另一个文件的数据已被略去";
        QTest::newRow("no slide master")
            << "restored presentation has no slide master; PowerPoint may still offer to repair it"
            << "恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复";
        const QString tracksLeftOut = QStringLiteral("样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去");
        QTest::newRow("sample track not in the fragments")
            << "the sample's audio track is not in this recording's fragments and is left out" << tracksLeftOut;
        QTest::newRow("sample track not rebuilt")
            << "the sample's audio track could not be rebuilt from this file's media data and is left out"
            << tracksLeftOut;
        // How the engine went about it is nothing the user can check: no warning at all, rather
        // than one that only says a note exists.
        QTest::newRow("how it was done") << "text is kept in its original encoding; no bytes were replaced" << "";
        QTest::newRow("layout kept") << "kept the original atom layout because the media is not held in a single mdat atom"
                                     << "";
        QTest::newRow("empty") << "" << "";
    }

    void engineNotes()
    {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        QCOMPARE(engineNoteUserMessage(note.toStdString()).toString(), expected);
    }

    // In a German window an engine failure reads in German, whatever English the engine wrote.
    void engineFailuresReadInTheUiLanguage()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/korvex_file_repair_de_DE.qm")));
        QCoreApplication::installTranslator(&german);
        for (const char* message : {"failed to read input file completely", "failed to open input file", "photo repair cancelled",
                                    "unsupported or severely damaged GIF", "no free output file name", "kann nicht öffnen"}) {
            const UiText text = engineErrorUserMessage(message);
            const QString shown = text.toString();
            QVERIFY2(!shown.isEmpty() && !shown.contains(QString::fromUtf8(message), Qt::CaseInsensitive), qPrintable(shown));
            // Translated: the German catalogue's text, not the Chinese source.
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), qPrintable(shown));
        }
        QCoreApplication::removeTranslator(&german);
    }

    void anEmptyEngineMessageGivesAnEmptyText()
    {
        QVERIFY(engineErrorUserMessage(std::string()).isEmpty());
        QVERIFY(engineErrorUserMessage(std::string()).toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(EngineTextsTest)
#include "engine_texts_test.moc"
