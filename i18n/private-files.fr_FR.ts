<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>Le dossier « %1 » est un lien symbolique ou n’appartient pas à l’utilisateur actuel ; le programme n’y écrit rien</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>« %1 » est un lien symbolique ou n’est pas un fichier ordinaire de l’utilisateur actuel ; le programme n’y écrit pas</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Paramètres non enregistrés : %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>Le fichier de clé de protection des données était endommagé : il a été conservé sous le nom %1 et une nouvelle clé est utilisée ; les résultats temporaires scellés auparavant ne peuvent plus être ouverts</translation>
    </message>
</context>
</TS>
