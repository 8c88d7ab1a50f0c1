<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>フォルダー「%1」はシンボリックリンクか、現在のユーザー自身のフォルダーではないため、プログラムは書き込みません</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>「%1」はシンボリックリンクか、現在のユーザー自身の通常ファイルではないため、プログラムは書き込みません</translation>
    </message>
</context>
<context>
    <name>olm::repair::EncryptedFileStore</name>
    <message>
        <source>无法创建应用私有安全配置目录：%1</source>
        <translation>アプリケーション専用のセキュリティ設定フォルダーを作成できません：%1</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>設定は保存されませんでした：%1</translation>
    </message>
</context>
</TS>
