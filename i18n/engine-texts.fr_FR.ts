<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>Un autre fichier (un fichier %1, %2) suivait la fin de votre fichier ; il n’en fait pas partie et a été écarté du résultat.</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La partie inférieure de l’image a été perdue et n’a pas pu être récupérée ; elle est affichée remplie.</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>La partie supérieure de l’image a été perdue et n’a pas pu être récupérée ; elle est affichée remplie.</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>Certaines lignes de l’image étaient endommagées ; elles peuvent paraître incorrectes ou sont affichées remplies.</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>Les images de l’animation situées après la coupure ont été perdues et n’ont pas pu être récupérées.</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>Le fichier contenait aussi les données d’un autre enregistrement, qui n’en fait pas partie ; elles ont été écartées.</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>Les premières images de la vidéo n’ont plus les paramètres nécessaires à leur décodage et ne peuvent pas être lues ; elles ont été écartées et la vidéo commence à l’image clé suivante.</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>Les passes suivantes de l’image ont été perdues et n’ont pas pu être récupérées ; elle peut paraître floue, ou sa partie inférieure est affichée remplie.</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>Enregistrement du répertoire central ZIP manquant</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>Marqueur de fin d'image JPEG manquant</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>Marqueur de début d'image JPEG manquant</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>Identifiant d'en-tête WMV/ASF et paramètres de flux essentiels manquants</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>Taille anormale du bloc de données multimédia MP4</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>Table de références croisées PDF manquante ou endommagée</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>Aucun dommage trouvé pour cet élément</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>Ce format de fichier n'est pas encore pris en charge</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>En-tête de fichier manquant</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>Structure de fin de fichier manquante</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>Données du fichier tronquées ou incomplètes</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>La somme de contrôle des données ne correspond pas</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>Index du conteneur de fichier endommagé</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>Métadonnées requises manquantes</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>Structure interne du fichier anormale</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>Marqueur de structure de fichier non valide</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>Données de balayage de l'image manquantes</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>Contenu de l'en-tête de fichier endommagé</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>Données d'aperçu intégrées détectées</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>Données d'aperçu intégrées manquantes</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>L'échantillon sain ne correspond pas au fichier endommagé</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>Le conteneur du fichier est chiffré</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>Index du fichier manquant</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>Un composant de traitement requis n'est pas disponible</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>Une anomalie de fichier a été détectée ; consultez le rapport de réparation pour le diagnostic détaillé</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>L'en-tête essentiel du fichier est manquant ; passez à la réparation avancée et choisissez un échantillon sain compatible</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>La structure de paquets de l'échantillon sain sélectionné n'est pas compatible avec le fichier endommagé</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>L'échantillon sain sélectionné ne possède lui-même aucune structure ASF utilisable ; choisissez un autre échantillon</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>Mémoire insuffisante pour traiter ce fichier ; fermez d'autres programmes et réessayez</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>Le moteur de réparation a rencontré une erreur interne et n'a pas pu traiter ce fichier ; veuillez réessayer</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>L'image est trop grande pour être récupérée : environ %1 Mo décodés, la limite est de %2 Mo</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>L'en-tête du fichier est perdu, mais les données audio peuvent être encore entières ; un échantillon sain enregistré avec les mêmes réglages est nécessaire. Ouvrez la réparation avancée et choisissez l'échantillon</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>La table d'allocation ou le répertoire du document ne correspond pas à ses données (ils proviennent peut-être d'un autre fichier, ou les données sont décalées) ; le contenu du document ne peut pas être lu</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Il manque au fichier l'index (moov) nécessaire à la lecture ; un échantillon sain enregistré par le même appareil est nécessaire. Ouvrez la réparation avancée et choisissez l'échantillon</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>L'échantillon sain sélectionné ne correspond pas à cet enregistrement ; choisissez un fichier sain enregistré par le même appareil avec les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : son image mesure %1 × %2 pixels (%3 unités de codage), alors que les données de balayage de la photo en contiennent %4 ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : son sous-échantillonnage de chrominance est %1, alors que les données de balayage de la photo sont codées en %2 ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : il a %1 composantes de couleur, alors que les données de balayage de la photo en ont %2 ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : son intervalle de resynchronisation est de %1 unités de codage, alors que les données de balayage de la photo utilisent %2 ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : il est codé autrement (progressif ou séquentiel) ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>L'échantillon ne correspond pas à cette photo : ses tables de Huffman ne décodent pas les données de balayage de la photo ; choisissez une photo prise avec le même appareil et les mêmes réglages</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>Le catalogue du document PDF (objet racine) est absent ; la sortie peut nécessiter une récupération manuelle</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>Seule la piste vidéo a été conservée ; les autres pistes (comme l’audio) n’ont pas pu être restaurées</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>Des données média endommagées ont été omises ; la lecture saute brièvement à cet endroit</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>Les informations du conteneur n’ont pas pu être restaurées ; l’audio a été enregistré en flux de trames brut</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>Certaines données d’image n’ont pas pu être restaurées ; des dégâts visibles peuvent subsister</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>La sortie peut nécessiter une récupération manuelle</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>Les informations de flux FLAC étaient endommagées et ont été reconstruites à partir des trames audio</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>La signature MD5 des informations de flux FLAC ne pouvait pas vérifier l’audio conservé et a été effacée ; la lecture n’est pas affectée</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>Le nombre total d’échantillons des informations de flux FLAC a été ramené à la durée de l’audio conservé</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>La vidéo n’a pas d’index de recherche ; les lecteurs devront peut-être parcourir le fichier avant de pouvoir s’y déplacer</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>L’opération a été annulée</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>Le résultat de la réparation ne peut pas remplacer le fichier d’origine ni le fichier d’exemple</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>Impossible d’ouvrir le fichier à réparer</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>Impossible de lire entièrement le fichier à réparer</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>Aucun nom de fichier libre n’a été trouvé pour le résultat de la réparation</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>Impossible d’écrire le fichier du résultat de la réparation</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>Un fichier a été modifié pendant son traitement ; veuillez relancer l’analyse</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>Aucun ensemble de copies identiques clairement concordantes n’a été trouvé</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>L’exemple sain sélectionné ne peut pas servir à réparer ce fichier</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>Le fichier est trop endommagé ; aucune donnée récupérable n’a été trouvée</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>Le moteur de réparation n’a pas pu réparer ce fichier</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>Position %1 (octets)</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>Les entrées endommagées du paquet ont été omises ; leur contenu est perdu</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>Rien n’a pu être réparé ; le résultat serait identique à l’original. Ouvrez la réparation avancée et choisissez un échantillon sain créé par le même appareil ou programme</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>Rien n’a pu être réparé : les problèmes trouvés ne peuvent pas être corrigés et le résultat serait identique à l’original</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>L'enregistrement est plus court que ne l'indique son index : il manque %1 s sur %2 s</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>Les positions des blocs dans l'index (moov) du fichier ne correspondent pas à ses données multimédias ; un échantillon sain enregistré par le même appareil est nécessaire. Ouvrez la réparation avancée et choisissez l'échantillon</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>L'index de la vidéo se trouve après ses données multimédias ; il peut être placé au début pour que la lecture démarre plus tôt</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>Le résultat provient de la copie identique « %1 » du même dossier, et non du fichier que vous avez choisi</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>Ces copies appartiennent à un autre utilisateur ou peuvent être modifiées par d'autres ; elles n'ont pas été prises en compte dans la comparaison des copies : %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>Ces copies appartiennent à un autre utilisateur ou peuvent être modifiées par d'autres ; elles n'ont pas été prises en compte dans la comparaison des copies : %1 et %2 autres</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>Certaines trames audio étaient endommagées et n’ont pas pu être conservées : environ %1 trames, il manque %2 s d’audio</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>Les blocs remplis de zéros dans le texte ne sont pas du texte ; la réparation les omet</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>Le document est tronqué : les secteurs qui contiennent ses données sont perdus, il ne peut donc pas être récupéré en un fichier qui s'ouvre</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>Le texte après le paragraphe %1 de %2 est endommagé et n’a pas pu être lu</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>Les lignes après la ligne %1 de %2 sont endommagées et n’ont pas pu être lues</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>La fin de %1 est endommagée et n’a pas pu être lue</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 a été lu jusqu’à la fin, mais une partie de son texte peut être endommagée</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>Une partie principale du document manquait et a été remplacée par une partie vide ; son contenu d’origine n’a pas pu être récupéré</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>La fin du fichier est coupée ; le dernier morceau du média, qui ne pouvait plus être lu en entier, a été écarté</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>L’index de certaines pistes (le son, par exemple) a été perdu avec la fin du fichier ; ces pistes ont été écartées</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>Des contenus de pages PDF manquent : %1 des %2 pages n'ont pas pu être récupérées</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>Des contenus de pages PDF manquent : le contenu de %1 pages n'a pas pu être récupéré ; ces pages s'affichent vides</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>Des contenus de pages PDF manquent : les images ou dessins de %1 pages n'ont pas pu être récupérés et ne s'affichent pas</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>Des contenus de pages PDF manquent : les polices de %1 pages n'ont pas pu être récupérées ; leur texte s'affiche dans une police standard</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>Certaines pistes de l’échantillon (comme l’audio) ne figurent pas dans les données multimédias de ce fichier ; elles ont été omises</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>Les liens du document vers des parties qui n’ont pas pu être récupérées ont été supprimés</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>Les données du paquet appartenant à un autre fichier ont été omises</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>La présentation restaurée n’a pas de masque des diapositives ; PowerPoint peut encore proposer de la réparer à l’ouverture</translation>
    </message>
</context>
</TS>
