<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>另有 %1 项同类发现未逐条列出</source>
        <translation>%1 autres constats de ce type ne sont pas listés un par un</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>音频</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>文档</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>压缩容器</source>
        <translation>Conteneur compressé</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>无法读取输入文件：%1</source>
        <translation>Impossible de lire le fichier d'entrée : %1</translation>
    </message>
    <message>
        <source>该文件格式尚未列入首发修复白名单</source>
        <translation>Ce format de fichier ne figure pas encore parmi les formats que cette version répare</translation>
    </message>
    <message>
        <source>系统未提供可写的应用缓存目录</source>
        <translation>Le système ne fournit aucun dossier de cache d'application accessible en écriture</translation>
    </message>
    <message>
        <source>无法创建私有修复缓存目录</source>
        <translation>Impossible de créer le dossier de cache privé de réparation</translation>
    </message>
    <message>
        <source>无法登记私有修复缓存任务</source>
        <translation>Impossible d'enregistrer la tâche dans le cache privé de réparation</translation>
    </message>
    <message>
        <source>应用缓存磁盘空间不足；长路径工作副本和修复输出均已计入预检</source>
        <translation>Espace disque insuffisant dans le cache de l'application ; les copies de travail des chemins longs et la sortie de réparation ont été prises en compte lors de la vérification</translation>
    </message>
    <message>
        <source>无法为 Windows 长路径创建私有工作副本</source>
        <translation>Impossible de créer une copie de travail privée pour un chemin Windows long</translation>
    </message>
    <message>
        <source>无法为长路径样本创建私有工作副本</source>
        <translation>Impossible de créer une copie de travail privée pour un échantillon à chemin long</translation>
    </message>
    <message>
        <source>无法为同源一致副本创建短路径工作副本</source>
        <translation>Impossible de créer une copie de travail à chemin court de la copie concordante de même origine</translation>
    </message>
    <message>
        <source>核心生成了输出，但独立格式验证未通过</source>
        <translation>Le moteur a produit une sortie, mais la validation indépendante du format a échoué</translation>
    </message>
    <message>
        <source>同源副本已精确恢复；源基线与扩展名声明不匹配（%1），已切换为安全数据预览</source>
        <translation>La copie de même origine a été restaurée à l'identique ; la base source ne correspond pas à ce que déclare l'extension (%1) ; passage à l'aperçu sécurisé des données</translation>
    </message>
    <message>
        <source>格式完整性未通过，保存前请确认：结果保留恢复出的原始字节，不代表扩展名所声明的文件结构可用。</source>
        <translation>Contrôle d'intégrité du format non réussi ; veuillez confirmer avant d'enregistrer : le résultat conserve les octets restaurés tels quels, ce qui ne signifie pas que la structure de fichier déclarée par l'extension est utilisable.</translation>
    </message>
    <message>
        <source>修复核心未返回可加密的结果文件</source>
        <translation>Le moteur de réparation n'a renvoyé aucun fichier de résultat pouvant être chiffré</translation>
    </message>
    <message>
        <source>无法安全加密临时修复结果：%1</source>
        <translation>Impossible de chiffrer de manière sûre le résultat temporaire de la réparation : %1</translation>
    </message>
    <message>
        <source>正在只读分析文件结构…</source>
        <translation>Analyse de la structure du fichier en lecture seule…</translation>
    </message>
    <message>
        <source>正在私有缓存中生成修复结果…</source>
        <translation>Génération du résultat de la réparation dans le cache privé…</translation>
    </message>
    <message>
        <source>请选择需要分析的文件</source>
        <translation>Veuillez sélectionner le fichier à analyser</translation>
    </message>
    <message>
        <source>已选择 %1；原文件将保持只读</source>
        <translation>%1 sélectionné ; le fichier d'origine reste en lecture seule</translation>
    </message>
    <message>
        <source>所选文件不存在或不是普通文件</source>
        <translation>Le fichier sélectionné n'existe pas ou n'est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>所选样本文件不存在或不是普通文件</source>
        <translation>Le fichier échantillon sélectionné n'existe pas ou n'est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>所选文件的名称包含无法识别的字符；请重命名文件后再试</source>
        <translation>Le nom du fichier sélectionné contient des caractères illisibles ; renommez le fichier et réessayez</translation>
    </message>
    <message>
        <source>所选样本文件的名称包含无法识别的字符；请重命名文件后再试</source>
        <translation>Le nom du fichier échantillon sélectionné contient des caractères illisibles ; renommez le fichier et réessayez</translation>
    </message>
    <message>
        <source>样本文件不能与待修复文件相同</source>
        <translation>Le fichier échantillon ne peut pas être le fichier à réparer</translation>
    </message>
    <message>
        <source>已选择样本文件：%1</source>
        <translation>Fichier échantillon sélectionné : %1</translation>
    </message>
    <message>
        <source>已移除样本文件</source>
        <translation>Fichier échantillon retiré</translation>
    </message>
    <message>
        <source>请先完成分析，再启动修复</source>
        <translation>Veuillez terminer l'analyse avant de lancer la réparation</translation>
    </message>
    <message>
        <source>正在安全取消…</source>
        <translation>Annulation en cours en toute sécurité…</translation>
    </message>
    <message>
        <source>检测到可尝试修复的问题</source>
        <translation>Des problèmes qu'une réparation peut tenter de corriger ont été détectés</translation>
    </message>
    <message>
        <source>任务已取消，原文件未被修改</source>
        <translation>La tâche a été annulée ; le fichier d'origine n'a pas été modifié</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>L'opération a échoué</translation>
    </message>
    <message>
        <source>分析完成，可以在私有缓存中尝试修复</source>
        <translation>Analyse terminée ; vous pouvez tenter la réparation dans le cache privé</translation>
    </message>
    <message>
        <source>修复完成并通过独立验证；结果可预览但尚未保存</source>
        <translation>Réparation terminée et validée de manière indépendante ; le résultat peut être prévisualisé mais n'est pas encore enregistré</translation>
    </message>
    <message>
        <source>修复完成，但结果无法在限制范围内完整验证；结果可预览但尚未保存</source>
        <translation>Réparation terminée, mais le résultat n'a pas pu être vérifié entièrement dans les limites ; il peut être prévisualisé mais n'est pas encore enregistré</translation>
    </message>
    <message>
        <source>同源数据已恢复；格式声明异常，结果可安全预览但尚未保存</source>
        <translation>Les données de même origine ont été récupérées ; la déclaration de format est anormale ; le résultat peut être prévisualisé en toute sécurité mais n'est pas encore enregistré</translation>
    </message>
    <message>
        <source>修复结果已加密，但无法生成受控预览：%1</source>
        <translation>Le résultat de la réparation est chiffré, mais aucun aperçu contrôlé n'a pu être produit : %1</translation>
    </message>
    <message>
        <source>已丢弃未保存结果，可以重新选择修复方式</source>
        <translation>Le résultat non enregistré a été supprimé ; vous pouvez de nouveau choisir un mode de réparation</translation>
    </message>
    <message>
        <source>缺少加密预览元数据</source>
        <translation>Les métadonnées de l'aperçu chiffré sont manquantes</translation>
    </message>
    <message>
        <source>无法解密受控预览：%1</source>
        <translation>Impossible de déchiffrer l'aperçu contrôlé : %1</translation>
    </message>
    <message>
        <source>目标目录不存在或不可写</source>
        <translation>Le dossier cible n'existe pas ou n'est pas accessible en écriture</translation>
    </message>
    <message>
        <source>报告目录不存在</source>
        <translation>Le dossier du rapport n'existe pas</translation>
    </message>
    <message>
        <source>已导出不含完整文件路径的修复报告：%1</source>
        <translation>Rapport de réparation exporté sans chemins de fichier complets : %1</translation>
    </message>
    <message>
        <source>报告导出失败：%1</source>
        <translation>Échec de l'exportation du rapport : %1</translation>
    </message>
    <message>
        <source>保护临时结果的主密钥已无法解锁，已自动换用新的主密钥</source>
        <translation>La clé principale qui protège les résultats temporaires ne pouvait plus être déverrouillée ; elle a été remplacée par une nouvelle</translation>
    </message>
    <message>
        <source>正在独立验证修复结果…</source>
        <translation>Vérification indépendante du résultat réparé…</translation>
    </message>
    <message>
        <source>正在加密封存修复结果…</source>
        <translation>Chiffrement et scellement du résultat réparé…</translation>
    </message>
    <message>
        <source>输入文件在分析后已被更改或替换，请重新分析后再修复</source>
        <translation>Le fichier d’entrée a été modifié ou remplacé après l’analyse ; analysez-le de nouveau avant de le réparer</translation>
    </message>
    <message>
        <source>保存失败，缓存结果仍保留：%1</source>
        <translation>Échec de l’enregistrement ; le résultat en cache est conservé : %1</translation>
    </message>
    <message>
        <source>目标磁盘空间不足</source>
        <translation>espace insuffisant sur le disque de destination</translation>
    </message>
    <message>
        <source>文件名或路径过长</source>
        <translation>le nom ou le chemin du fichier est trop long</translation>
    </message>
    <message>
        <source>目标文件夹不可写</source>
        <translation>impossible d’écrire dans le dossier de destination</translation>
    </message>
    <message>
        <source>所选文件夹是他人放置的链接</source>
        <translation>le dossier choisi est un lien placé là par quelqu’un d’autre</translation>
    </message>
    <message>
        <source>写入期间所选文件夹或其中的文件被他人替换</source>
        <translation>le dossier choisi ou un fichier qu’il contient a été remplacé par quelqu’un d’autre pendant l’écriture</translation>
    </message>
    <message>
        <source>文件大小超过了系统对单个文件的上限</source>
        <translation>Le fichier a atteint la taille maximale qu’autorise le système pour un fichier</translation>
    </message>
    <message>
        <source>应用缓存磁盘空间不足，无法封存修复结果（需要 %1）</source>
        <translation>Pas assez d’espace dans le cache de l’application pour sceller le résultat réparé (%1 nécessaires)</translation>
    </message>
    <message>
        <source>正在保存修复结果…（%1%）</source>
        <translation>Enregistrement du résultat réparé… (%1 %)</translation>
    </message>
    <message>
        <source>分析未完成</source>
        <translation>Analyse non terminée</translation>
    </message>
    <message>
        <source>需要同设备、同格式的正常样本才能修复</source>
        <translation>Un échantillon sain du même appareil et du même format est nécessaire à la réparation</translation>
    </message>
    <message>
        <source>未发现需要修复的损坏</source>
        <translation>Aucun dommage à réparer n'a été trouvé</translation>
    </message>
    <message>
        <source>修复未成功：%1。原文件未被修改；可以换用另一个同设备、同格式的正常样本后再试。</source>
        <translation>La réparation n'a pas abouti : %1. Le fichier d'origine n'a pas été modifié ; vous pouvez réessayer avec un autre échantillon sain du même appareil et du même format.</translation>
    </message>
    <message>
        <source>修复未成功：%1。原文件未被修改；可以进入高级修复，选择同设备、同格式的正常样本后再试。</source>
        <translation>La réparation n'a pas abouti : %1. Le fichier d'origine n'a pas été modifié ; vous pouvez essayer la réparation avancée avec un échantillon sain du même appareil et du même format.</translation>
    </message>
    <message>
        <source>修复未成功：%1。原文件未被修改；可以重新分析后再试，或从备份中取回此文件。</source>
        <translation>La réparation n'a pas abouti : %1. Le fichier d'origine n'a pas été modifié ; vous pouvez l'analyser à nouveau et réessayer, ou restaurer ce fichier depuis une sauvegarde.</translation>
    </message>
    <message>
        <source>结果已保存到 %1，但无法打开文件管理器</source>
        <translation>Le résultat a été enregistré dans %1, mais aucun gestionnaire de fichiers n'a pu être ouvert</translation>
    </message>
    <message>
        <source>所选文件夹已不存在：%1；结果未保存</source>
        <translation>Le dossier choisi n'existe plus : %1 ; rien n'a été enregistré</translation>
    </message>
    <message>
        <source>已保存到文件夹 %1：%2</source>
        <translation>Enregistré dans le dossier %1 sous le nom %2</translation>
    </message>
    <message>
        <source>修复结果（%1）超出了临时修复缓存上限（%2），未予保留；如需保留，请在设置中提高缓存上限</source>
        <translation>Le résultat réparé (%1) dépasse la limite du cache de réparation temporaire (%2) et n'a pas été conservé ; pour le conserver, augmentez la limite du cache dans les paramètres</translation>
    </message>
    <message>
        <source>您文件旁有多个内容相同的副本，但它们比您选择的文件内容少（%1），因此未采用；已直接修复您选择的文件</source>
        <translation>Plusieurs copies identiques se trouvent à côté de votre fichier, mais elles contiennent moins que le fichier choisi (%1) : elles n’ont pas été utilisées et votre propre fichier a été réparé</translation>
    </message>
    <message>
        <source>修复后的文件比您现有的文件内容少：%1。您的原文件仍是更值得保留的文件。</source>
        <translation>Le fichier réparé contient moins que le fichier que vous avez : %1. Votre original reste le meilleur fichier à garder.</translation>
    </message>
    <message>
        <source>您的文件本身完好，无需修复：结果与原文件内容相同</source>
        <translation>Votre fichier était déjà sain ; aucune réparation n’était nécessaire : le résultat contient la même chose que votre fichier</translation>
    </message>
    <message>
        <source>修复结果比您的原文件内容少，请保留原文件；结果仅供预览</source>
        <translation>Le résultat contient moins que votre original ; gardez l’original. Le résultat est présenté en aperçu seulement</translation>
    </message>
</context>
<context>
    <name>olm::repair</name>
    <message>
        <source>“%1”不是普通文件（可能是管道、设备或文件夹），未读取</source>
        <translation>« %1 » n’est pas un fichier ordinaire (peut-être un tube, un périphérique ou un dossier) et n’a pas été lu</translation>
    </message>
</context>
</TS>
