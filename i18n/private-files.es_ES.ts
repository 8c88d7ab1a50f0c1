<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="zh_CN">
<context>
    <name>olm::repair</name>
    <message>
        <source>文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入</source>
        <translation>La carpeta «%1» es un enlace simbólico o no pertenece al usuario actual; el programa no escribe nada en ella</translation>
    </message>
    <message>
        <source>“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入</source>
        <translation>«%1» es un enlace simbólico o no es un archivo normal del usuario actual; el programa no escribe en él</translation>
    </message>
</context>
<context>
    <name>olm::repair::SettingsService</name>
    <message>
        <source>设置未保存：%1</source>
        <translation>Configuración no guardada: %1</translation>
    </message>
</context>
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开</source>
        <translation>El archivo de clave de protección de datos estaba dañado: se conservó con el nombre %1 y se usa una clave nueva; los resultados temporales sellados antes ya no se pueden abrir</translation>
    </message>
</context>
</TS>
