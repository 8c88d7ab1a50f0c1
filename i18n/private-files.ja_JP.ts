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
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>設定は保存されませんでした：%1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>データ保護キーファイルが破損していたため、%1 という名前で保管し、新しいキーに切り替えました。以前に封印した一時結果は開けなくなりました</translation>
    </message>
</context>
</TS>
