<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>Le fichier de sortie n'existe pas ou est vide</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>La taille de validation du texte dépasse la limite de sécurité</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>Impossible de lire la sortie texte</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>Échec de l'analyse JSON : %1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>Échec de l'analyse XML : %1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>Sortie texte analysée avec succès</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>L'image peut être lue par un décodeur indépendant</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>Échec de la vérification du décodage de l'image : %1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>La sortie n'a pas pu être vérifiée dans les limites</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>Le résultat est trop volumineux pour être vérifié entièrement : la partie vérifiée ne montre aucun défaut</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>Impossible de lire le fichier de sortie</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>Le format RAW n'a pas de structure de conteneur commune ; les données récupérées ne sont pas vides et peuvent être prévisualisées en toute sécurité dans l'application</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>Aucune règle de validation indépendante n'existe encore pour ce format</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>Vérification de la structure de sortie réussie</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>Échec de la vérification de la structure de sortie</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>le type de document déclare des entités, que la vérification ne développe pas</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>les éléments sont imbriqués sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>les données de l’image sont incomplètes</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>les données d'image LZW de l'image %1 ne se décodent pas</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>l'image annonce bien plus que ses données ne peuvent contenir ; elle n'a pas été décodée</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>aucune image ni aperçu intégré décodable trouvé</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 images sur %2</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 s sur %2 s</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 paquets sur %2</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 points échantillonnés sur %2 se décodent</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 lignes de pixels sur %2 se décodent sans erreur</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 pages sur %2</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 mots sur %2</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 caractères sur %2</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 entrées intactes sur %2</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>Le programme de vérification indépendant n’a pas pu être lancé (korvex-output-check est absent à côté de ce programme ou ne peut pas être exécuté) ; le fichier réparé n’a pas été vérifié</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>Les données de contenu de la page PDF %1 sont endommagées et ne peuvent pas être décodées</translation>
    </message>
</context>
</TS>
