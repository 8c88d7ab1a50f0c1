<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>El archivo de salida no existe o está vacío</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>El tamaño de validación del texto supera el límite de seguridad</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>No se puede leer la salida de texto</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>Error al analizar el JSON: %1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>Error al analizar el XML: %1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>Salida de texto analizada correctamente</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>La imagen se puede leer con un decodificador independiente</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>Error en la comprobación de decodificación de la imagen: %1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>No se pudo verificar la salida dentro de los límites</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>La salida es demasiado grande para comprobarla por completo: la parte comprobada no muestra ningún fallo</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>No se puede leer el archivo de salida</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>RAW no tiene una estructura de contenedor común; se comprobó que los datos recuperados no están vacíos y se pueden previsualizar de forma segura en la aplicación</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>Todavía no existe una regla de validación independiente para este formato</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>Comprobación de la estructura de salida superada</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>Error en la comprobación de la estructura de salida</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>el tipo de documento declara entidades, que la verificación no expande</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>los elementos están anidados en más de %1 niveles</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>los datos de la imagen están incompletos</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>los datos de imagen LZW del fotograma %1 no se decodifican</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>la imagen declara mucho más de lo que sus datos pueden contener; no se ha decodificado</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>no se encontró ninguna imagen ni vista previa incrustada que se pueda decodificar</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 de %2 fotogramas</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 s de %2 s</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 de %2 paquetes</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 de %2 puntos de muestra se decodifican</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 de %2 filas de píxeles se decodifican sin errores</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 de %2 páginas</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 de %2 palabras</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 de %2 caracteres</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 de %2 entradas intactas</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>No se pudo iniciar el programa de verificación independiente (korvex-output-check no está junto a este programa o no se puede ejecutar); el archivo reparado no se ha verificado</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>Los datos de contenido de la página %1 del PDF están dañados y no se pueden decodificar</translation>
    </message>
</context>
</TS>
