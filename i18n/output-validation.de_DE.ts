<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>Die Ausgabedatei ist nicht vorhanden oder leer</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>Die Größe für die Textprüfung überschreitet die Sicherheitsgrenze</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>Die Textausgabe kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>JSON-Analyse fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>XML-Analyse fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>Textausgabe erfolgreich analysiert</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>Das Bild kann von einem unabhängigen Decoder gelesen werden</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>Prüfung der Bilddekodierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>Die Ausgabe konnte nicht innerhalb der Grenzen geprüft werden</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>Die Ausgabe ist zu groß, um sie vollständig zu prüfen: der geprüfte Teil zeigt keinen Fehler</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>Die Ausgabedatei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>RAW hat keine einheitliche Containerstruktur; die wiederhergestellten Daten sind nicht leer und können sicher in der Anwendung angezeigt werden</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>Für dieses Format gibt es noch keine unabhängige Prüfregel</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>Prüfung der Ausgabestruktur bestanden</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>Prüfung der Ausgabestruktur fehlgeschlagen</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>der Dokumenttyp deklariert Entitäten, die die Prüfung nicht auflöst</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>Elemente sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>die Bilddaten sind unvollständig</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>die LZW-Bilddaten von Einzelbild %1 lassen sich nicht dekodieren</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>das Bild gibt weit mehr an, als seine Daten fassen können; es wurde nicht dekodiert</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>kein dekodierbares Bild und keine eingebettete Vorschau gefunden</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 von %2 Bildern</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 s von %2 s</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 von %2 Paketen</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 von %2 Stichprobenstellen lassen sich dekodieren</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 von %2 Pixelzeilen lassen sich fehlerfrei dekodieren</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 von %2 Seiten</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 von %2 Wörtern</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 von %2 Zeichen</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 von %2 unversehrten Einträgen</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>Das unabhängige Prüfprogramm konnte nicht gestartet werden (korvex-output-check fehlt neben diesem Programm oder ist nicht ausführbar); die reparierte Datei wurde nicht geprüft</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>Die Inhaltsdaten der PDF-Seite %1 sind beschädigt und können nicht decodiert werden</translation>
    </message>
</context>
</TS>
