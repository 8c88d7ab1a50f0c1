<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>Dopo la fine del file era presente un altro file (un file %1, %2); non fa parte del suo file ed è stato escluso dal risultato.</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La parte inferiore dell’immagine è andata persa e non è stato possibile recuperarla; viene mostrata riempita.</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La parte superiore dell’immagine è andata persa e non è stato possibile recuperarla; viene mostrata riempita.</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>Alcune righe dell’immagine erano danneggiate; possono apparire errate o vengono mostrate riempite.</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>I fotogrammi dell’animazione dopo il punto di interruzione sono andati persi e non è stato possibile recuperarli.</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>Il file conteneva anche dati di un’altra registrazione, che non fanno parte di questa; sono stati omessi.</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>Le prime immagini del video non hanno più i parametri necessari alla decodifica e non possono essere riprodotte; sono state omesse e il video inizia dall’immagine chiave successiva.</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>Le scansioni successive dell’immagine sono andate perse e non è stato possibile recuperarle; può apparire sfocata, oppure la sua parte inferiore viene mostrata riempita.</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>Record della directory centrale ZIP mancante</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>Marcatore di fine immagine JPEG mancante</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>Marcatore di inizio immagine JPEG mancante</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>Identificatore di intestazione WMV/ASF e parametri chiave del flusso mancanti</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>Dimensione anomala del blocco dati multimediali MP4</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>Tabella dei riferimenti incrociati PDF mancante o danneggiata</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>Nessun danno rilevato per questo elemento</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>Questo formato di file non è ancora supportato</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>Intestazione del file mancante</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>Struttura di fine file mancante</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>Dati del file troncati o incompleti</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>Il checksum dei dati non corrisponde</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>Indice del contenitore del file danneggiato</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>Metadati necessari mancanti</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>Struttura interna del file anomala</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>Marcatore di struttura del file non valido</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>Dati di scansione dell'immagine mancanti</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>Contenuto dell'intestazione del file danneggiato</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>Rilevati dati di anteprima incorporati</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>Dati di anteprima incorporati mancanti</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>Il campione integro non corrisponde al file danneggiato</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>Il contenitore del file è cifrato</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>Indice del file mancante</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>Un componente di elaborazione necessario non è disponibile</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>È stata rilevata un'anomalia nel file; consultare il rapporto di riparazione per la diagnosi dettagliata</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>L'intestazione fondamentale del file è mancante; passare alla riparazione avanzata e scegliere un campione integro compatibile</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>La struttura dei pacchetti del campione integro selezionato non è compatibile con il file danneggiato</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>Il campione integro selezionato non ha una struttura ASF utilizzabile; scegliere un altro campione</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>Memoria insufficiente per elaborare questo file; chiudi gli altri programmi e riprova</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>Il motore di riparazione ha riscontrato un errore interno e non ha potuto elaborare questo file; riprova</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>L'immagine è troppo grande per essere recuperata: circa %1 MB decodificati, il limite è %2 MB</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>L'intestazione del file è andata persa, ma i dati audio potrebbero essere ancora integri; serve un campione integro registrato con le stesse impostazioni. Aprire la riparazione avanzata e scegliere il campione</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>La tabella di allocazione o la directory del documento non corrisponde ai suoi dati (potrebbe provenire da un altro file, oppure i dati sono spostati); il contenuto del documento non può essere letto</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Al file manca l'indice (moov) necessario per la riproduzione; serve un campione integro registrato dallo stesso dispositivo. Aprire la riparazione avanzata e scegliere il campione</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>Il campione integro selezionato non corrisponde a questa registrazione; scegliere un file integro registrato dallo stesso dispositivo con le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: la sua immagine misura %1 × %2 pixel (%3 unità di codifica), mentre i dati di scansione della foto ne contengono %4; scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: il suo sottocampionamento cromatico è %1, mentre i dati di scansione della foto sono codificati con %2; scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: ha %1 componenti di colore, mentre i dati di scansione della foto ne hanno %2; scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: il suo intervallo di risincronizzazione è di %1 unità di codifica, mentre i dati di scansione della foto usano %2; scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: è codificato in modo diverso (progressivo o sequenziale); scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Il campione non corrisponde a questa foto: le sue tabelle di Huffman non decodificano i dati di scansione della foto; scegli una foto scattata con la stessa fotocamera e le stesse impostazioni</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>Il catalogo del documento PDF (oggetto radice) è assente; il risultato potrebbe richiedere un recupero manuale</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>È stata mantenuta solo la traccia video; le altre tracce (come l’audio) non sono state ripristinate</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>I dati multimediali danneggiati sono stati omessi; in quel punto la riproduzione salta brevemente</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>Le informazioni del contenitore non sono state ripristinate; l’audio è stato salvato come flusso di frame semplice</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>Alcuni dati dell’immagine non sono stati ripristinati; nel risultato possono restare danni visibili</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>Il risultato potrebbe richiedere un recupero manuale</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>Le informazioni di flusso FLAC erano danneggiate e sono state ricostruite dai frame audio</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>La firma MD5 nelle informazioni di flusso FLAC non poteva verificare l’audio conservato ed è stata cancellata; la riproduzione non ne risente</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>Il numero totale di campioni nelle informazioni di flusso FLAC è stato impostato sulla durata dell’audio conservato</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>Il video non ha un indice di ricerca; i lettori potrebbero dover analizzare il file prima di poter saltare</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>L’operazione è stata annullata</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>Il risultato della riparazione non può sovrascrivere il file originale o il file di esempio</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>Impossibile aprire il file da riparare</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>Impossibile leggere completamente il file da riparare</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>Non è stato trovato alcun nome di file libero per il risultato della riparazione</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>Impossibile scrivere il file del risultato della riparazione</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>Un file è stato modificato durante l’elaborazione; esegui di nuovo l’analisi</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>Non è stato trovato alcun gruppo di copie identiche chiaramente concordanti</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>Il file di esempio integro selezionato non può essere usato per riparare questo file</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>Il file è troppo danneggiato; non sono stati trovati dati recuperabili</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>Il motore di riparazione non è riuscito a riparare questo file</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>Offset byte %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>Le voci danneggiate del pacchetto sono state omesse; il loro contenuto è andato perso</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>Non è stato possibile riparare nulla; il risultato sarebbe identico all’originale. Apri la riparazione avanzata e scegli un campione integro creato dallo stesso dispositivo o programma</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>Non è stato possibile riparare nulla: i problemi trovati non si possono correggere e il risultato sarebbe identico all’originale</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>La registrazione è più corta di quanto indichi il suo indice: mancano %1 s su %2 s</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Le posizioni dei blocchi nell'indice (moov) del file non corrispondono ai suoi dati multimediali; serve un campione integro registrato dallo stesso dispositivo. Aprire la riparazione avanzata e scegliere il campione</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>L'indice del video si trova dopo i dati multimediali; può essere spostato all'inizio perché la riproduzione parta prima</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>Il risultato è stato preso dalla copia identica «%1» nella stessa cartella, non dal file che hai scelto</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>Queste copie appartengono a un altro utente o possono essere modificate da altri, quindi sono state escluse dal confronto delle copie: %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>Queste copie appartengono a un altro utente o possono essere modificate da altri, quindi sono state escluse dal confronto delle copie: %1 e altre %2</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>Alcuni frame audio erano danneggiati e non è stato possibile conservarli: circa %1 frame, mancano %2 s di audio</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>I blocchi riempiti di zeri nel testo non sono testo; la riparazione li tralascia</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>Il documento è troncato: i settori che ne contengono i dati sono andati persi, quindi non può essere recuperato in un file apribile</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>Il testo dopo il paragrafo %1 di %2 è danneggiato e non è stato possibile leggerlo</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>Le righe dopo la riga %1 di %2 sono danneggiate e non è stato possibile leggerle</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>La fine di %1 è danneggiata e non è stato possibile leggerla</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 è stato letto fino alla fine, ma parte del testo potrebbe essere danneggiata</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>Una parte principale del documento mancava ed è stata sostituita da una parte vuota; il contenuto originale non è stato recuperato</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>La fine del file è tagliata; l’ultimo frammento del contenuto, che non poteva più essere riprodotto per intero, è stato omesso</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>L’indice di alcune tracce (ad esempio l’audio) è andato perso con la fine del file; queste tracce sono state omesse</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>Mancano contenuti delle pagine PDF: %1 delle %2 pagine non sono state recuperate</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>Mancano contenuti delle pagine PDF: il contenuto di %1 pagine non è stato recuperato; queste pagine appaiono vuote</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>Mancano contenuti delle pagine PDF: le immagini o i disegni di %1 pagine non sono stati recuperati e non vengono mostrati</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>Mancano contenuti delle pagine PDF: i caratteri di %1 pagine non sono stati recuperati; il loro testo è mostrato con un carattere standard</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>Alcune tracce del campione (come l’audio) non sono presenti nei dati multimediali di questo file; sono state omesse</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>I collegamenti del documento a parti che non è stato possibile recuperare sono stati rimossi</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>I dati del pacchetto che appartengono a un altro file sono stati omessi</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>Alla presentazione ripristinata manca lo schema diapositiva; PowerPoint potrebbe comunque proporre di ripararla all’apertura</translation>
    </message>
</context>
</TS>
