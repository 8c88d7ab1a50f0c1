<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>The output file does not exist or is empty</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>The text validation size exceeds the safety limit</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>Cannot read the text output</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>JSON parsing failed: %1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>XML parsing failed: %1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>Text output parsed successfully</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>The image can be read by an independent decoder</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>Image decoding check failed: %1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>The output could not be verified within the limits</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>The output is too large to check in full: the part checked shows no fault</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>Cannot read the output file</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>RAW has no common container structure; the recovered data was found non-empty and can be previewed safely inside the application</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>No independent validation rule exists for this format yet</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>Output structure check passed</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>Output structure check failed</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>the document type declares entities, which the check does not expand</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>elements are nested more than %1 levels deep</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>the image data is incomplete</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>the LZW image data of frame %1 does not decode</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>the picture claims far more than its data can hold; it was not decoded</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>no decodable image or embedded preview was found</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 of %2 frames</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 s of %2 s</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 of %2 packets</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 of %2 sampled points decode</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 of %2 pixel rows decode without error</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 of %2 pages</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 of %2 words</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 of %2 characters</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 of %2 intact entries</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>The independent check program could not be started (korvex-output-check is missing beside this program or cannot be run); the repaired file was not verified</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>The content data of PDF page %1 is damaged and cannot be decoded</translation>
    </message>
</context>
</TS>
