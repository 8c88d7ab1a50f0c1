<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>Nach dem Ende Ihrer Datei folgte eine weitere Datei (eine %1-Datei, %2); sie gehört nicht zu Ihrer Datei und wurde im Ergebnis weggelassen.</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>Der untere Teil des Bildes ging verloren und konnte nicht wiederhergestellt werden; er wird gefüllt angezeigt.</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>Der obere Teil des Bildes ging verloren und konnte nicht wiederhergestellt werden; er wird gefüllt angezeigt.</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>Einige Zeilen des Bildes waren beschädigt; sie können fehlerhaft aussehen oder werden gefüllt angezeigt.</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>Die Animationsbilder nach der Abbruchstelle gingen verloren und konnten nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>Die Datei enthielt auch Daten einer anderen Aufnahme, die nicht zu dieser gehören; sie wurden weggelassen.</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>Den ersten Bildern des Videos fehlen die zum Dekodieren nötigen Einstellungen, sie lassen sich nicht abspielen; sie wurden weggelassen, und das Video beginnt beim nächsten Schlüsselbild.</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>Die späteren Scans des Bildes gingen verloren und konnten nicht wiederhergestellt werden; es kann unscharf wirken, oder sein unterer Teil wird gefüllt angezeigt.</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>ZIP-Zentralverzeichniseintrag fehlt</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>JPEG-Bildendemarkierung fehlt</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>JPEG-Bildanfangsmarkierung fehlt</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>WMV/ASF-Kopfkennung und wichtige Streamparameter fehlen</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>Größe des MP4-Mediendatenblocks ist fehlerhaft</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>PDF-Querverweistabelle fehlt oder ist beschädigt</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>Für diesen Punkt wurde kein Schaden gefunden</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>Dieses Dateiformat wird noch nicht unterstützt</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>Dateikopf fehlt</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>Dateiendestruktur fehlt</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>Dateidaten abgeschnitten oder unvollständig</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>Datenprüfsumme stimmt nicht überein</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>Index des Dateicontainers beschädigt</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>Erforderliche Metadaten fehlen</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>Interne Dateistruktur fehlerhaft</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>Ungültige Dateistrukturmarkierung</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>Bildscandaten fehlen</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>Inhalt des Dateikopfs beschädigt</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>Eingebettete Vorschaudaten erkannt</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>Eingebettete Vorschaudaten fehlen</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>Die intakte Beispieldatei passt nicht zur beschädigten Datei</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>Der Dateicontainer ist verschlüsselt</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>Dateiindex fehlt</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>Eine erforderliche Verarbeitungskomponente ist nicht verfügbar</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>Eine Dateiauffälligkeit wurde erkannt; die ausführliche Diagnose steht im Reparaturbericht</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>Der wichtige Dateikopf fehlt; wechseln Sie zur erweiterten Reparatur und wählen Sie eine kompatible intakte Beispieldatei</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>Die Paketstruktur der gewählten intakten Beispieldatei ist nicht mit der beschädigten Datei kompatibel</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>Der gewählten intakten Beispieldatei selbst fehlt eine verwendbare ASF-Struktur; wählen Sie eine andere Beispieldatei</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>Nicht genügend Arbeitsspeicher, um diese Datei zu verarbeiten; schließen Sie andere Programme und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>In der Reparatur-Engine ist ein interner Fehler aufgetreten und die Datei konnte nicht verarbeitet werden; bitte versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>Das Bild ist zu groß für eine Rettung: etwa %1 MB dekodiert, die Grenze liegt bei %2 MB</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>Der Dateikopf ist verloren, die Audiodaten können aber noch vollständig sein; eine intakte Beispieldatei, die mit denselben Einstellungen aufgenommen wurde, wird benötigt. Öffnen Sie die erweiterte Reparatur und wählen Sie die Beispieldatei</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>Zuordnungstabelle oder Verzeichnis des Dokuments passen nicht zu seinen Daten (sie stammen womöglich aus einer anderen Datei, oder die Daten sind verschoben); der Inhalt des Dokuments kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Der Datei fehlt der für die Wiedergabe nötige Index (moov); eine intakte Beispieldatei vom selben Gerät wird benötigt. Öffnen Sie die erweiterte Reparatur und wählen Sie die Beispieldatei</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>Die gewählte intakte Beispieldatei passt nicht zu dieser Aufnahme; wählen Sie eine intakte Datei, die mit demselben Gerät und denselben Einstellungen aufgenommen wurde</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Sein Bild hat %1 × %2 Pixel (%3 Codiereinheiten), die Scandaten des Fotos enthalten aber %4 Codiereinheiten; wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Seine Farbunterabtastung ist %1, die Scandaten des Fotos sind aber mit %2 codiert; wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Es hat %1 Farbkomponenten, die Scandaten des Fotos haben %2; wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Sein Restart-Intervall beträgt %1 Codiereinheiten, die Scandaten des Fotos verwenden %2; wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Es ist anders codiert (progressiv oder sequenziell); wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>Das Muster passt nicht zu diesem Foto: Seine Huffman-Tabellen können die Scandaten des Fotos nicht dekodieren; wählen Sie ein Foto derselben Kamera mit denselben Einstellungen</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>Der Dokumentkatalog (Stammobjekt) der PDF fehlt; die Ausgabe muss eventuell von Hand wiederhergestellt werden</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>Nur die Videospur wurde behalten; die anderen Spuren (etwa Audio) ließen sich nicht wiederherstellen</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>Beschädigte Mediendaten wurden ausgelassen; die Wiedergabe springt dort kurz</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>Die Containerdaten ließen sich nicht wiederherstellen; der Ton wurde als reiner Frame-Strom gespeichert</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>Einige Bilddaten ließen sich nicht wiederherstellen; im Ergebnis können sichtbare Schäden bleiben</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>Die Ausgabe muss eventuell von Hand wiederhergestellt werden</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>Die FLAC-Streaminformationen waren beschädigt und wurden aus den Audioframes neu aufgebaut</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>Die MD5-Signatur in den FLAC-Streaminformationen konnte das erhaltene Audio nicht bestätigen und wurde gelöscht; die Wiedergabe ist nicht betroffen</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>Die Gesamtzahl der Samples in den FLAC-Streaminformationen wurde auf die Länge des erhaltenen Audios gesetzt</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>Dem Video fehlt der Sprungindex; Player müssen die Datei eventuell erst durchsuchen, bevor sie springen können</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>Der Vorgang wurde abgebrochen</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>Das Reparaturergebnis kann nicht über die Originaldatei oder die Musterdatei geschrieben werden</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>Die zu reparierende Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>Die zu reparierende Datei konnte nicht vollständig gelesen werden</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>Für das Reparaturergebnis wurde kein freier Dateiname gefunden</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>Die Datei mit dem Reparaturergebnis konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>Eine Datei wurde während der Verarbeitung geändert; bitte analysieren Sie erneut</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>Es wurden keine eindeutig übereinstimmenden identischen Kopien gefunden</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>Die ausgewählte intakte Musterdatei kann für die Reparatur dieser Datei nicht verwendet werden</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>Die Datei ist zu stark beschädigt; es wurden keine wiederherstellbaren Daten gefunden</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>Die Reparatur-Engine konnte diese Datei nicht reparieren</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>Byte-Offset %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>Beschädigte Einträge des Pakets wurden ausgelassen; ihr Inhalt ist verloren</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>Es konnte nichts repariert werden; das Ergebnis wäre mit dem Original identisch. Öffnen Sie die erweiterte Reparatur und wählen Sie eine intakte Beispieldatei desselben Geräts oder Programms</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>Es konnte nichts repariert werden: Die gefundenen Probleme lassen sich nicht beheben, das Ergebnis wäre mit dem Original identisch</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>Die Aufnahme ist kürzer, als ihr Index angibt: %1 s von %2 s fehlen</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Die Blockpositionen im Index (moov) der Datei passen nicht zu ihren Mediendaten; eine intakte Beispieldatei vom selben Gerät wird benötigt. Öffnen Sie die erweiterte Reparatur und wählen Sie die Beispieldatei</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>Der Index des Videos steht hinter seinen Mediendaten; er kann an den Anfang verschoben werden, damit die Wiedergabe schneller beginnt</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>Das Ergebnis stammt aus der übereinstimmenden Kopie „%1“ im selben Ordner, nicht aus der von Ihnen gewählten Datei</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>Diese Kopien gehören einem anderen Benutzer oder können von anderen geändert werden und wurden beim Vergleich der Kopien nicht berücksichtigt: %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>Diese Kopien gehören einem anderen Benutzer oder können von anderen geändert werden und wurden beim Vergleich der Kopien nicht berücksichtigt: %1 und %2 weitere</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>Einige Audio-Frames waren beschädigt und konnten nicht übernommen werden: etwa %1 Frames, es fehlen %2 s Audio</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>Mit Nullen gefüllte Blöcke im Text sind kein Text; die Reparatur lässt sie weg</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>Das Dokument ist abgeschnitten: Die Sektoren mit seinen Daten fehlen, daher lässt es sich nicht zu einer Datei wiederherstellen, die sich öffnen lässt</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>Der Text nach Absatz %1 von %2 ist beschädigt und konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>Die Zeilen nach Zeile %1 von %2 sind beschädigt und konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>Das Ende von %1 ist beschädigt und konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 wurde bis zum Ende gelesen, doch ein Teil des Textes kann beschädigt sein</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>Ein Hauptteil des Dokuments fehlte und wurde durch einen leeren ersetzt; sein ursprünglicher Inhalt konnte nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>Das Ende der Datei ist abgeschnitten; der letzte Teil der Mediendaten, der sich nicht mehr vollständig abspielen lässt, wurde ausgelassen</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>Der Index einiger Spuren (etwa des Tons) ging mit dem Ende der Datei verloren; diese Spuren wurden ausgelassen</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>PDF-Seiteninhalte fehlen: %1 von %2 Seiten konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>PDF-Seiteninhalte fehlen: Der Inhalt von %1 Seiten konnte nicht wiederhergestellt werden; diese Seiten werden leer angezeigt</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>PDF-Seiteninhalte fehlen: Die Bilder oder Grafiken von %1 Seiten konnten nicht wiederhergestellt werden und werden nicht angezeigt</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>PDF-Seiteninhalte fehlen: Die Schriften von %1 Seiten konnten nicht wiederhergestellt werden; ihr Text wird in einer Standardschrift angezeigt</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>Einige Spuren der Probedatei (etwa Audio) fehlen in den Mediendaten dieser Datei; sie wurden ausgelassen</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>Verweise im Dokument auf Teile, die sich nicht wiederherstellen ließen, wurden entfernt</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>Daten im Paket, die zu einer anderen Datei gehören, wurden ausgelassen</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>Der wiederhergestellten Präsentation fehlt der Folienmaster; PowerPoint bietet beim Öffnen möglicherweise trotzdem eine Reparatur an</translation>
    </message>
</context>
</TS>
