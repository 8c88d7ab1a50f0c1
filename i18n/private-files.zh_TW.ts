<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>資料夾「%1」是符號連結或不是目前使用者自己的資料夾，程式不會在其中寫入</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>「%1」是符號連結或不是目前使用者自己的一般檔案，程式不會寫入</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>設定未儲存：%1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>使用者資料保護金鑰檔案已損壞，已改名保留為 %1 並改用新金鑰；先前封存的暫存結果無法再開啟</translation>
    </message>
</context>
</TS>
