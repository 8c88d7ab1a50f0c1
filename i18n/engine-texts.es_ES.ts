<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>Después del final de su archivo había otro archivo (un archivo %1, %2); no forma parte de su archivo y se ha omitido en el resultado.</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La parte inferior de la imagen se perdió y no se pudo recuperar; se muestra rellenada.</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La parte superior de la imagen se perdió y no se pudo recuperar; se muestra rellenada.</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>Algunas filas de la imagen estaban dañadas; pueden verse mal o se muestran rellenadas.</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>Los fotogramas de la animación posteriores al corte se perdieron y no se pudieron recuperar.</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>El archivo contenía también datos de otra grabación, que no forman parte de esta; se han omitido.</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>A las primeras imágenes del vídeo les faltan los parámetros necesarios para decodificarlas y no se pueden reproducir; se han omitido y el vídeo empieza en la siguiente imagen clave.</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>Los barridos posteriores de la imagen se perdieron y no se pudieron recuperar; puede verse borrosa, o su parte inferior se muestra rellenada.</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>Falta el registro del directorio central ZIP</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>Falta el marcador de fin de imagen JPEG</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>Falta el marcador de inicio de imagen JPEG</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>Faltan el identificador de encabezado WMV/ASF y los parámetros clave del flujo</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>Tamaño anómalo del bloque de datos multimedia MP4</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>Tabla de referencias cruzadas PDF ausente o dañada</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>No se encontraron daños en este elemento</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>Este formato de archivo aún no es compatible</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>Falta el encabezado del archivo</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>Falta la estructura de fin de archivo</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>Datos del archivo truncados o incompletos</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>La suma de comprobación de los datos no coincide</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>Índice del contenedor del archivo dañado</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>Faltan metadatos necesarios</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>Estructura interna del archivo anómala</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>Marcador de estructura de archivo no válido</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>Faltan los datos de escaneo de la imagen</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>Contenido del encabezado del archivo dañado</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>Se detectaron datos de vista previa incrustados</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>Faltan los datos de vista previa incrustados</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>La muestra sana no coincide con el archivo dañado</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>El contenedor del archivo está cifrado</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>Falta el índice del archivo</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>Un componente de procesamiento necesario no está disponible</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>Se detectó una anomalía en el archivo; consulte el informe de reparación para ver el diagnóstico detallado</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>Falta el encabezado esencial del archivo; entre en la reparación avanzada y elija una muestra sana compatible</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>La estructura de paquetes de la muestra sana seleccionada no es compatible con el archivo dañado</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>La muestra sana seleccionada carece de una estructura ASF utilizable; elija otra muestra</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>No hay memoria suficiente para procesar este archivo; cierre otros programas y vuelva a intentarlo</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>El motor de reparación sufrió un error interno y no pudo procesar este archivo; vuelva a intentarlo</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>La imagen es demasiado grande para recuperarla: unos %1 MB decodificados, el límite es de %2 MB</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>El encabezado del archivo se ha perdido, pero los datos de audio pueden seguir completos; se necesita una muestra sana grabada con la misma configuración. Abra la reparación avanzada y elija la muestra</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>La tabla de asignación o el directorio del documento no coincide con sus datos (puede proceder de otro archivo, o los datos se han desplazado); no se puede leer el contenido del documento</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Al archivo le falta el índice (moov) necesario para la reproducción; se necesita una muestra sana grabada con el mismo dispositivo. Abra la reparación avanzada y elija la muestra</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>La muestra sana seleccionada no coincide con esta grabación; elija un archivo sano grabado con el mismo dispositivo y la misma configuración</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: su imagen mide %1 × %2 píxeles (%3 unidades de codificación), mientras que los datos de escaneo de la foto contienen %4; elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: su submuestreo de croma es %1, mientras que los datos de escaneo de la foto están codificados con %2; elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: tiene %1 componentes de color, mientras que los datos de escaneo de la foto tienen %2; elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: su intervalo de reinicio es de %1 unidades de codificación, mientras que los datos de escaneo de la foto usan %2; elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: está codificada de otra forma (progresiva o secuencial); elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>La muestra no corresponde a esta foto: sus tablas de Huffman no decodifican los datos de escaneo de la foto; elija una foto tomada con la misma cámara y los mismos ajustes</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>Falta el catálogo del documento PDF (objeto raíz); el resultado puede requerir una recuperación manual</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>Solo se conservó la pista de vídeo; las demás pistas (como el audio) no se pudieron restaurar</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>Se omitieron datos multimedia dañados; la reproducción salta brevemente en ese punto</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>No se pudo restaurar la información del contenedor; el audio se guardó como flujo de tramas simple</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>No se pudieron restaurar algunos datos de imagen; pueden quedar daños visibles en el resultado</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>El resultado puede requerir una recuperación manual</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>La información de flujo FLAC estaba dañada y se ha reconstruido a partir de las tramas de audio</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>La firma MD5 de la información de flujo FLAC no podía verificar el audio conservado y se ha borrado; la reproducción no se ve afectada</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>El número total de muestras de la información de flujo FLAC se ha ajustado a la duración del audio conservado</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>El vídeo no tiene índice de búsqueda; los reproductores pueden tener que recorrer el archivo antes de poder saltar</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>La operación se ha cancelado</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>El resultado de la reparación no puede escribirse sobre el archivo original ni sobre el archivo de muestra</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>No se pudo abrir el archivo que se va a reparar</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>No se pudo leer por completo el archivo que se va a reparar</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>No se encontró ningún nombre de archivo libre para el resultado de la reparación</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>No se pudo escribir el archivo con el resultado de la reparación</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>Un archivo se modificó mientras se procesaba; vuelva a analizarlo</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>No se encontró ningún grupo de copias idénticas que coincidan claramente</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>La muestra en buen estado seleccionada no se puede usar para reparar este archivo</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>El archivo está demasiado dañado; no se encontraron datos recuperables</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>El motor de reparación no pudo reparar este archivo</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>Desplazamiento de byte %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>Se omitieron las entradas dañadas del paquete; su contenido se ha perdido</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>No se pudo reparar nada; el resultado sería idéntico al original. Abra la reparación avanzada y elija una muestra en buen estado creada por el mismo dispositivo o programa</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>No se pudo reparar nada: los problemas encontrados no tienen arreglo y el resultado sería idéntico al original</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>La grabación es más corta de lo que indica su índice: faltan %1 s de %2 s</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Las posiciones de los bloques en el índice (moov) del archivo no coinciden con sus datos multimedia; se necesita una muestra sana grabada con el mismo dispositivo. Abra la reparación avanzada y elija la muestra</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>El índice del vídeo está detrás de sus datos multimedia; puede moverse al principio para que la reproducción empiece antes</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>El resultado se tomó de la copia idéntica «%1» de la misma carpeta, no del archivo que eligió</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>Estas copias pertenecen a otro usuario o pueden ser modificadas por otros, por lo que se excluyeron de la comparación de copias: %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>Estas copias pertenecen a otro usuario o pueden ser modificadas por otros, por lo que se excluyeron de la comparación de copias: %1 y %2 más</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>Algunas tramas de audio estaban dañadas y no se pudieron conservar: unas %1 tramas, faltan %2 s de audio</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>Los bloques rellenos de ceros en el texto no son texto; la reparación los omite</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>El documento está truncado: los sectores que contienen sus datos se han perdido, por lo que no se puede recuperar como un archivo que se abra</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>El texto posterior al párrafo %1 de %2 está dañado y no se pudo leer</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>Las filas posteriores a la fila %1 de %2 están dañadas y no se pudieron leer</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>El final de %1 está dañado y no se pudo leer</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 se leyó hasta el final, pero parte de su texto puede estar dañada</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>Faltaba una parte principal del documento y se sustituyó por una vacía; su contenido original no se pudo recuperar</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>El final del archivo está cortado; se ha omitido el último fragmento de contenido que ya no podía reproducirse completo</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>El índice de algunas pistas (como el sonido) se perdió con el final del archivo; esas pistas se han omitido</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>Faltan contenidos de páginas del PDF: no se pudieron recuperar %1 de sus %2 páginas</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>Faltan contenidos de páginas del PDF: no se pudo recuperar el contenido de %1 páginas; estas páginas se muestran en blanco</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>Faltan contenidos de páginas del PDF: no se pudieron recuperar las imágenes o dibujos de %1 páginas y no se muestran</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>Faltan contenidos de páginas del PDF: no se pudieron recuperar las fuentes de %1 páginas; su texto se muestra con una fuente estándar</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>Algunas pistas de la muestra (como el audio) no están en los datos multimedia de este archivo; se omitieron</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>Se eliminaron los vínculos del documento a partes que no se pudieron recuperar</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>Se omitieron los datos del paquete que pertenecen a otro archivo</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>A la presentación restaurada le falta el patrón de diapositivas; PowerPoint puede seguir ofreciendo repararla al abrirla</translation>
    </message>
</context>
</TS>
