<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>Der Ordner „%1“ ist ein symbolischer Link oder gehört nicht dem aktuellen Benutzer; das Programm schreibt nichts hinein</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>„%1“ ist ein symbolischer Link oder keine normale Datei des aktuellen Benutzers; das Programm schreibt nicht hinein</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Einstellungen nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>Die Schlüsseldatei des Datenschutzes war beschädigt: Sie wurde unter dem Namen %1 aufbewahrt und ein neuer Schlüssel wird verwendet; zuvor versiegelte temporäre Ergebnisse können nicht mehr geöffnet werden</translation>
    </message>
</context>
</TS>
