<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>The folder “%1” is a symbolic link or not the current user's own folder; the program writes nothing in it</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>“%1” is a symbolic link or not a regular file of the current user's own; the program does not write to it</translation>
    </message>
</context>
<context>
    <name>olm::repair::EncryptedFileStore</name>
    <message>
        <source>无法创建应用私有安全配置目录：%1</source>
        <translation>Cannot create the application's private security configuration folder: %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Settings not saved: %1</translation>
    </message>
</context>
</TS>
