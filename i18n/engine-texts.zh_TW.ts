<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>您的檔案末尾還附帶了另一個檔案（%1 檔案，%2），它不屬於您的檔案，修復結果已將其略去</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>圖片下部的資料已遺失，無法復原，該部分以填充色顯示</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>圖片上部的資料已遺失，無法復原，該部分以填充色顯示</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>圖片部分行的資料已損壞，這些行可能顯示異常或以填充色顯示</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>截斷處之後的動畫影格已遺失，無法復原</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>檔案中夾帶了另一段錄影的資料，它不屬於此錄影，修復時已略去</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>影片開頭的畫面缺少解碼所需的參數，無法播放，已略去；影片從下一個關鍵畫面開始</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>圖片後續的掃描資料已遺失，無法復原，畫面可能模糊或下部以填充色顯示</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>ZIP 中央目錄記錄缺失</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>JPEG 檔案結束標記缺失</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>JPEG 檔案標頭起始標記缺失</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>WMV/ASF 檔案標頭識別與關鍵串流參數缺失</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>MP4 媒體資料區塊尺寸異常</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>PDF 交互參照表缺失或損壞</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>未發現此項損壞</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>此檔案格式尚不支援</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>檔案標頭缺失</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>檔案結束結構缺失</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>檔案資料被截斷或不完整</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>資料校驗值不相符</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>檔案容器索引損壞</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>必要的中繼資料缺失</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>檔案內部結構異常</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>檔案結構標記無效</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>影像掃描資料缺失</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>檔案標頭內容損壞</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>偵測到內嵌預覽資料</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>內嵌預覽資料缺失</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>正常樣本與待修復檔案不相符</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>檔案容器已加密</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>檔案索引缺失</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>所需的處理元件無法使用</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>偵測到檔案異常，詳細診斷請見修復報告</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>檔案關鍵標頭已缺失，請進入進階修復並選擇相容的正常樣本</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>所選正常樣本與待修復檔案的封包結構不相容</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>所選正常樣本本身缺少可用的 ASF 結構，請更換樣本</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>記憶體不足，無法處理此檔案，請關閉其他程式後重試</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>修復引擎內部出錯，未能處理此檔案，請重試</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>圖像過大，無法搶救：解碼後約 %1 MB，上限為 %2 MB</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>檔案標頭已遺失，但音訊資料可能仍完整；需要一個以相同設定錄製的正常樣本，請進入進階修復並選擇樣本</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>文件的配置表或目錄與其資料不符（可能來自另一個檔案，或資料已移位），無法讀出文件內容</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>檔案缺少播放所需的索引（moov），需要同一裝置錄製的正常樣本；請進入進階修復並選擇樣本</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>所選正常樣本與這段錄製不相符，請選擇同一裝置、相同設定錄製的正常檔案</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本的畫面為 %1 × %2 像素（%3 個編碼單元），而照片的掃描資料有 %4 個編碼單元；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本的色度取樣為 %1，而照片的掃描資料以 %2 編碼；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本有 %1 個色彩分量，而照片的掃描資料有 %2 個；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本的重新同步間隔為 %1 個編碼單元，而照片的掃描資料為 %2 個；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本與照片的編碼方式（漸進式或循序式）不同；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>所選樣本與這張照片不符：樣本的霍夫曼表無法解碼照片的掃描資料；請選擇同一相機、相同設定拍攝的照片</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>PDF 文件目錄（根物件）遺失，輸出可能需要手動復原</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>只保留了視訊軌道，其他軌道（如音訊）未能復原</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>損壞的媒體資料已略去，播放時會有短暫跳躍</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>容器資訊無法復原，已改存為純音訊影格串流</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>部分影像資料無法復原，結果中可能仍有可見損壞</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>輸出可能需要手動復原</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>FLAC 串流資訊已損壞，已根據音訊影格重建</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>FLAC 串流資訊中的 MD5 校驗值無法用於核對保留的音訊，已被清除；播放不受影響</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>FLAC 串流資訊中的總取樣數已改為實際保留的音訊長度</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>視訊缺少跳轉索引，播放器可能需要先掃描檔案才能跳轉</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>操作已取消</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>修復結果不能寫到原檔案或樣本檔案上</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>無法開啟待修復檔案</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>無法完整讀取待修復檔案</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>找不到可用的修復結果檔案名稱</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>無法寫入修復結果檔案</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>檔案在處理期間被變更，請重新分析</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>未找到可一致確認的同源副本</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>所選正常樣本無法用於修復此檔案</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>檔案損壞過於嚴重，未找到可恢復的資料</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>修復引擎未能修復此檔案</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>位元組偏移 %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>損壞的壓縮包條目已被略去，其中的內容已遺失</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>未能修復任何損壞，結果將與原檔案完全相同；請進入進階修復並選擇同一裝置或程式產生的正常樣本</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>未能修復任何損壞：發現的問題無法修復，結果將與原檔案完全相同</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>錄製比索引所述的時長短：共 %2 秒，缺少 %1 秒</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>檔案索引（moov）中的資料區塊位置與媒體資料不符，需要同一裝置錄製的正常樣本；請進入進階修復並選擇樣本</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>影片索引位於媒體資料之後，可移到檔案開頭以便更快開始播放</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>修復結果取自同一資料夾中的一致副本「%1」，而不是您選擇的檔案</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>下列同名副本屬於其他使用者或可被他人修改，未參與副本比對：%1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>下列同名副本屬於其他使用者或可被他人修改，未參與副本比對：%1，另有 %2 個未列出</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>部分音訊幀已損毀，無法保留：約 %1 幀，缺少 %2 秒音訊</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>文字中以零填充的區塊不是文字，修復時將略去</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>文件被截斷，其資料所在的磁區已遺失，無法恢復為可開啟的檔案</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>%2 中第 %1 段之後的文字已損壞，無法讀取</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>%2 中第 %1 列之後的內容已損壞，無法讀取</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>%1 的結尾部分已損壞，無法讀取</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 已讀到結尾，但其中部分文字可能已損壞</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>文件的主要部分遺失，已用空白部分代替，原有內容未能復原</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>檔案末尾被截斷，最後一段無法完整播放的媒體資料已略去</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>部分軌道（如音訊）的索引隨檔案末尾一起遺失，這些軌道已略去</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>PDF 的頁面內容已遺失：原有 %2 頁，其中 %1 頁無法復原</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>PDF 的頁面內容已遺失：%1 頁的內容無法復原，這些頁面顯示為空白</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>PDF 的頁面內容已遺失：%1 頁中的影像或圖形無法復原，不再顯示</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>PDF 的頁面內容已遺失：%1 頁所用的字型無法復原，其文字改用標準字型顯示</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>樣本中的部分軌道（如音訊）在此檔案的媒體資料中找不到，這些軌道已略去</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>文件中指向無法復原部分的連結已被刪除</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>壓縮包中屬於另一個檔案的資料已被略去</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>復原的簡報缺少投影片母片，PowerPoint 開啟時可能仍會提示修復</translation>
    </message>
</context>
</TS>
