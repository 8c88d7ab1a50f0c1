<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>La cartella «%1» è un collegamento simbolico o non appartiene all’utente corrente; il programma non vi scrive nulla</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>«%1» è un collegamento simbolico o non è un file normale dell’utente corrente; il programma non vi scrive</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Impostazioni non salvate: %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>Il file della chiave di protezione dei dati era danneggiato: è stato conservato con il nome %1 ed è in uso una nuova chiave; i risultati temporanei sigillati in precedenza non possono più essere aperti</translation>
    </message>
</context>
</TS>
