<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>輸出檔案不存在或為空</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>文字驗證大小超過安全限制</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>無法讀取文字輸出</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>JSON 解析失敗：%1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>XML 解析失敗：%1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>文字輸出解析成功</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>圖片可由獨立解碼器讀取</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>圖片解碼驗證失敗：%1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>輸出無法在限制範圍內完成驗證</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>輸出內容過多，無法完整驗證：已檢查的部分沒有發現問題</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>無法讀取輸出檔案</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>RAW 無統一容器結構；已驗證復原資料非空並可在應用程式內安全預覽</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>尚未為此格式建立獨立驗證規則</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>輸出結構驗證通過</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>輸出結構驗證失敗</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>文件類型宣告了實體，驗證不展開實體</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>元素巢狀超過 %1 層</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>影像資料不完整</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>第 %1 幀的 LZW 影像資料無法解碼</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>圖片宣告的畫面遠超其資料所能容納的內容，未予解碼</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>找不到可解碼的影像或內嵌預覽</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 幀（原檔案 %2 幀）</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 秒（原檔案 %2 秒）</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 個資料封包（原檔案 %2 個）</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 個抽樣點可解碼（原檔案 %2 個）</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 列像素可無誤解碼（原檔案 %2 列）</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 頁（原檔案 %2 頁）</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 個詞（原檔案 %2 個）</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 個字元（原檔案 %2 個）</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 個完好項目（原檔案 %2 個）</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>無法啟動獨立驗證程式（korvex-output-check 不在本程式旁或無法執行），修復結果未經驗證</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>PDF 第 %1 頁的內容資料已損壞，無法解碼</translation>
    </message>
</context>
</TS>
