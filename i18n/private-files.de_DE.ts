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
    <name>olm::repair::EncryptedFileStore</name>
    <message>
        <source>无法创建应用私有安全配置目录：%1</source>
        <translation>Der private Sicherheitskonfigurationsordner der Anwendung kann nicht erstellt werden: %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Einstellungen nicht gespeichert: %1</translation>
    </message>
</context>
</TS>
