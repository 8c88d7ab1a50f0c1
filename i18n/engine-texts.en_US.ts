<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>Another file (a %1 file, %2) was written after the end of your file; it is not part of your file and was left out of the result.</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>The lower part of the picture was lost and could not be recovered; it is shown filled in.</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>The upper part of the picture was lost and could not be recovered; it is shown filled in.</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>Some rows of the picture were damaged; they may look wrong or are shown filled in.</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>The animation frames after the cut were lost and could not be recovered.</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>The file also held data of another recording, which is not part of this one; it was left out.</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>The first pictures of the video lack the settings needed to decode them and cannot be played; they were left out, and the video starts at the next key picture.</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>The picture's later scans were lost and could not be recovered; it may look blurred, or its lower part is shown filled in.</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>ZIP central directory record missing</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>JPEG end-of-image marker missing</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>JPEG start-of-image marker missing</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>WMV/ASF header identifier and key stream parameters missing</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>MP4 media data block size abnormal</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>PDF cross-reference table missing or damaged</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>No damage found for this item</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>This file format is not supported yet</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>File header missing</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>End-of-file structure missing</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>File data truncated or incomplete</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>Data checksum does not match</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>File container index damaged</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>Required metadata missing</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>Internal file structure abnormal</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>Invalid file structure marker</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>Image scan data missing</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>File header content damaged</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>Embedded preview data detected</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>Embedded preview data missing</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>The healthy sample does not match the damaged file</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>The file container is encrypted</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>File index missing</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>A required processing component is unavailable</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>A file anomaly was detected; see the repair report for the detailed diagnosis</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>The file's key header is missing; enter advanced repair and choose a compatible healthy sample</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>The packet structure of the selected healthy sample is not compatible with the damaged file</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>The selected healthy sample itself lacks a usable ASF structure; choose another sample</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>Not enough memory to process this file; close other programs and try again</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>The repair engine hit an internal error and could not process this file; please try again</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>The image is too large to salvage: about %1 MB decoded, the limit is %2 MB</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>The file header is lost, but the audio data may still be whole; a healthy sample recorded with the same settings is needed. Open the advanced repair and choose the sample</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>The document's allocation table or directory does not match its data (it may come from another file, or the data has shifted); the document's content cannot be read</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>The file lacks the index (moov) needed for playback; a healthy sample recorded by the same device is needed. Open the advanced repair and choose the sample</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>The selected healthy sample does not match this recording; choose a healthy file recorded by the same device with the same settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: its picture is %1 × %2 pixels (%3 coding units), while the photo's scan data holds %4 coding units; choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: its chroma sampling is %1, while the photo's scan data is coded with %2; choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: it has %1 colour components, while the photo's scan data has %2; choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: its restart interval is %1 coding units, while the photo's scan data uses %2; choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: it is coded differently (progressive or sequential); choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>The sample does not fit this photo: its Huffman tables cannot decode the photo's scan data; choose a photo taken with the same camera and settings</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>The PDF's document catalog (root object) is missing; the output may need manual recovery</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>Only the video track was kept; the other tracks (such as audio) could not be restored</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>Damaged media data was left out; playback skips briefly there</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>The container information could not be restored; the audio was saved as a plain frame stream</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>Some image data could not be restored; visible damage may remain in the result</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>The output may need manual recovery</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>The FLAC stream information was damaged and has been rebuilt from the audio frames</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>The MD5 signature in the FLAC stream information could not vouch for the audio kept and was cleared; playback is not affected</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>The total sample count in the FLAC stream information was set to the length of the audio kept</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>The video has no seek index; players may have to scan the file before they can seek</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>The operation was cancelled</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>The repair result cannot be written over the original file or the sample file</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>The file to repair could not be opened</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>The file to repair could not be read completely</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>No free file name was found for the repair result</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>The repair result file could not be written</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>A file was changed while it was being processed; please analyse again</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>No set of identical copies that clearly agree was found</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>The selected healthy sample cannot be used to repair this file</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>The file is too badly damaged; no recoverable data was found</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>The repair engine could not repair this file</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>Byte offset %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>Damaged entries of the package were left out; their content is lost</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>Nothing could be repaired; the result would be identical to the original. Open advanced repair and choose a healthy sample made by the same device or program</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>Nothing could be repaired: the problems found cannot be fixed, and the result would be identical to the original</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>The recording is shorter than its index says: %1 s of %2 s are missing</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>The chunk positions in the file's index (moov) do not match its media data; a healthy sample recorded by the same device is needed. Open the advanced repair and choose the sample</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>The video's index comes after its media data; it can be moved to the front so that playback starts sooner</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>The result was taken from the identical copy “%1” in the same folder, not from the file you chose</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>These copies belong to another user or can be changed by others, so they were left out of the comparison of copies: %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>These copies belong to another user or can be changed by others, so they were left out of the comparison of copies: %1 and %2 more</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>Some audio frames were damaged and could not be kept: about %1 frames, %2 s of audio are missing</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>Zero-filled blocks in the text are not text; the repair leaves them out</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>The document is cut short: the sectors holding its data are lost, so it cannot be recovered into a file that opens</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>The text after paragraph %1 of %2 is damaged and could not be read</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>The rows after row %1 of %2 are damaged and could not be read</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>The end of %1 is damaged and could not be read</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 was read to its end, but some of its text may be damaged</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>A main part of the document was missing and has been replaced by an empty one; its original content could not be recovered</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>The end of the file is cut off; the last piece of media that could no longer play in full was left out</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>The index of some tracks (such as the sound) was lost with the end of the file; those tracks were left out</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>PDF page contents are missing: %1 of its %2 pages could not be recovered</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>PDF page contents are missing: the content of %1 pages could not be recovered; these pages are shown blank</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>PDF page contents are missing: the images or drawings of %1 pages could not be recovered and are not shown</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>PDF page contents are missing: the fonts of %1 pages could not be recovered; their text is shown in a standard font</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>Some tracks of the sample (such as audio) are not in this file's media data; they were left out</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>Links in the document to parts that could not be recovered were removed</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>Data in the package that belongs to another file was left out</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>The restored presentation has no slide master; PowerPoint may still offer to repair it when it opens it</translation>
    </message>
</context>
</TS>
