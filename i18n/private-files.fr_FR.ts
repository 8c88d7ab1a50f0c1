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
    <name>olm::repair::EncryptedFileStore</name>
    <message>
        <source>无法创建应用私有安全配置目录：%1</source>
        <translation>Impossible de créer le dossier privé de configuration de sécurité de l’application : %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Paramètres non enregistrés : %1</translation>
    </message>
</context>
</TS>
