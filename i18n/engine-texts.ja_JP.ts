<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::RepairWorkflowController</name>
    <message>
        <source>您的文件末尾还附带了另一个文件（%1 文件，%2），它不属于您的文件，修复结果已将其略去</source>
        <translation>ファイルの末尾に別のファイル（%1 ファイル、%2）が続いていました。お客様のファイルの一部ではないため、修復結果から除外しました。</translation>
    </message>
    <message>
        <source>图片下部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>画像の下部のデータが失われ、復元できませんでした。その部分は塗りつぶして表示されます。</translation>
    </message>
    <message>
        <source>图片上部的数据已丢失，无法恢复，该部分以填充色显示</source>
        <translation>画像の上部のデータが失われ、復元できませんでした。その部分は塗りつぶして表示されます。</translation>
    </message>
    <message>
        <source>图片部分行的数据已损坏，这些行可能显示异常或以填充色显示</source>
        <translation>画像の一部の行のデータが破損しています。これらの行は正しく表示されないか、塗りつぶして表示されます。</translation>
    </message>
    <message>
        <source>截断处之后的动画帧已丢失，无法恢复</source>
        <translation>途切れた箇所より後のアニメーションのフレームは失われ、復元できませんでした。</translation>
    </message>
    <message>
        <source>文件中夹带了另一段录像的数据，它不属于此录像，修复时已略去</source>
        <translation>ファイルには別の録画のデータも含まれていました。この録画の一部ではないため、除外しました。</translation>
    </message>
    <message>
        <source>视频开头的画面缺少解码所需的参数，无法播放，已略去；视频从下一个关键画面开始</source>
        <translation>動画の冒頭の画面はデコードに必要な設定が失われているため再生できません。これらを除外し、動画は次のキー画面から始まります。</translation>
    </message>
    <message>
        <source>图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示</source>
        <translation>画像の後続のスキャンデータが失われ、復元できませんでした。画像がぼやけるか、下部が塗りつぶして表示されることがあります。</translation>
    </message>
    <message>
        <source>ZIP 中央目录记录缺失</source>
        <translation>ZIP セントラルディレクトリレコードがありません</translation>
    </message>
    <message>
        <source>JPEG 文件结束标记缺失</source>
        <translation>JPEG の画像終了マーカーがありません</translation>
    </message>
    <message>
        <source>JPEG 文件头起始标记缺失</source>
        <translation>JPEG の画像開始マーカーがありません</translation>
    </message>
    <message>
        <source>WMV/ASF 文件头标识与关键流参数缺失</source>
        <translation>WMV/ASF のヘッダー識別子と主要なストリームパラメーターがありません</translation>
    </message>
    <message>
        <source>MP4 媒体数据块尺寸异常</source>
        <translation>MP4 メディアデータブロックのサイズが異常です</translation>
    </message>
    <message>
        <source>PDF 交叉引用表缺失或损坏</source>
        <translation>PDF の相互参照テーブルがないか破損しています</translation>
    </message>
    <message>
        <source>未发现此项损坏</source>
        <translation>この項目に損傷は見つかりませんでした</translation>
    </message>
    <message>
        <source>此文件格式尚不支持</source>
        <translation>このファイル形式にはまだ対応していません</translation>
    </message>
    <message>
        <source>文件头缺失</source>
        <translation>ファイルヘッダーがありません</translation>
    </message>
    <message>
        <source>文件结束结构缺失</source>
        <translation>ファイル終端の構造がありません</translation>
    </message>
    <message>
        <source>文件数据被截断或不完整</source>
        <translation>ファイルデータが途中で切れているか不完全です</translation>
    </message>
    <message>
        <source>数据校验值不匹配</source>
        <translation>データのチェックサムが一致しません</translation>
    </message>
    <message>
        <source>文件容器索引损坏</source>
        <translation>ファイルコンテナーのインデックスが破損しています</translation>
    </message>
    <message>
        <source>必要的元数据缺失</source>
        <translation>必要なメタデータがありません</translation>
    </message>
    <message>
        <source>文件内部结构异常</source>
        <translation>ファイルの内部構造が異常です</translation>
    </message>
    <message>
        <source>文件结构标记无效</source>
        <translation>ファイル構造のマーカーが無効です</translation>
    </message>
    <message>
        <source>图像扫描数据缺失</source>
        <translation>画像のスキャンデータがありません</translation>
    </message>
    <message>
        <source>文件头内容损坏</source>
        <translation>ファイルヘッダーの内容が破損しています</translation>
    </message>
    <message>
        <source>检测到内嵌预览数据</source>
        <translation>埋め込みプレビューデータを検出しました</translation>
    </message>
    <message>
        <source>内嵌预览数据缺失</source>
        <translation>埋め込みプレビューデータがありません</translation>
    </message>
    <message>
        <source>正常样本与待修复文件不匹配</source>
        <translation>正常なサンプルが修復対象のファイルと一致しません</translation>
    </message>
    <message>
        <source>文件容器已加密</source>
        <translation>ファイルコンテナーは暗号化されています</translation>
    </message>
    <message>
        <source>文件索引缺失</source>
        <translation>ファイルのインデックスがありません</translation>
    </message>
    <message>
        <source>所需的处理组件不可用</source>
        <translation>必要な処理コンポーネントを利用できません</translation>
    </message>
    <message>
        <source>检测到文件异常，详细诊断见修复报告</source>
        <translation>ファイルの異常を検出しました。詳しい診断は修復レポートをご覧ください</translation>
    </message>
    <message>
        <source>文件关键头部已缺失，请进入高级修复并选择兼容的正常样本</source>
        <translation>ファイルの重要なヘッダーが失われています。高度な修復に進み、互換性のある正常なサンプルを選択してください</translation>
    </message>
    <message>
        <source>所选正常样本与待修复文件的数据包结构不兼容</source>
        <translation>選択した正常なサンプルのパケット構造は修復対象のファイルと互換性がありません</translation>
    </message>
    <message>
        <source>所选正常样本本身缺少可用的 ASF 结构，请更换样本</source>
        <translation>選択した正常なサンプル自体に使用可能な ASF 構造がありません。別のサンプルを選択してください</translation>
    </message>
    <message>
        <source>内存不足，无法处理此文件，请关闭其他程序后重试</source>
        <translation>メモリが不足しているため、このファイルを処理できません。他のプログラムを閉じてから再試行してください</translation>
    </message>
    <message>
        <source>修复引擎内部出错，未能处理此文件，请重试</source>
        <translation>修復エンジンで内部エラーが発生したため、このファイルを処理できませんでした。もう一度お試しください</translation>
    </message>
    <message>
        <source>图像过大，无法抢救：解码后约 %1 MB，上限为 %2 MB</source>
        <translation>画像が大きすぎて復元できません：デコード後 約 %1 MB、上限は %2 MB です</translation>
    </message>
    <message>
        <source>文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本</source>
        <translation>ファイルヘッダーは失われましたが、音声データは残っている可能性があります。同じ設定で録音した正常なサンプルが必要です。高度な修復を開いてサンプルを選択してください</translation>
    </message>
    <message>
        <source>文档的分配表或目录与其数据不符（可能来自另一个文件，或数据已移位），无法读出文档内容</source>
        <translation>文書の割り当てテーブルまたはディレクトリがデータと一致しません（別のファイルのものか、データがずれている可能性があります）。文書の内容を読み取れません</translation>
    </message>
    <message>
        <source>文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>再生に必要なインデックス（moov）がファイルにありません。同じデバイスで録画した正常なサンプルが必要です。高度な修復を開いてサンプルを選択してください</translation>
    </message>
    <message>
        <source>所选正常样本与这段录制不匹配，请选择同一设备、相同设置录制的正常文件</source>
        <translation>選択した正常なサンプルはこの録画と一致しません。同じデバイス・同じ設定で録画した正常なファイルを選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的画面为 %1 × %2 像素（%3 个编码单元），而照片的扫描数据有 %4 个编码单元；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：サンプルの画像は %1 × %2 ピクセル（%3 個の符号化単位）ですが、写真のスキャンデータは %4 個の符号化単位です。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的色度采样为 %1，而照片的扫描数据按 %2 编码；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：サンプルの色差サンプリングは %1 ですが、写真のスキャンデータは %2 で符号化されています。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本有 %1 个颜色分量，而照片的扫描数据有 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：サンプルの色成分は %1 個ですが、写真のスキャンデータは %2 個です。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的重新同步间隔为 %1 个编码单元，而照片的扫描数据为 %2 个；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：サンプルのリスタート間隔は %1 個の符号化単位ですが、写真のスキャンデータは %2 個です。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本与照片的编码方式（渐进式或顺序式）不同；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：符号化方式（プログレッシブまたはシーケンシャル）が異なります。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>所选样本与这张照片不匹配：样本的哈夫曼表无法解码照片的扫描数据；请选择同一相机、相同设置拍摄的照片</source>
        <translation>サンプルがこの写真に合いません：サンプルのハフマン表では写真のスキャンデータをデコードできません。同じカメラ・同じ設定で撮影した写真を選択してください</translation>
    </message>
    <message>
        <source>PDF 文档目录（根对象）缺失，输出可能需要手工恢复</source>
        <translation>PDF の文書カタログ（ルートオブジェクト）がありません。出力は手動での復旧が必要な場合があります</translation>
    </message>
    <message>
        <source>只保留了视频轨道，其他轨道（如音频）未能恢复</source>
        <translation>映像トラックのみ残しました。ほかのトラック（音声など）は復元できませんでした</translation>
    </message>
    <message>
        <source>损坏的媒体数据已被略去，播放时会有短暂跳跃</source>
        <translation>破損したメディアデータは除外しました。その箇所で再生が一瞬飛びます</translation>
    </message>
    <message>
        <source>容器信息无法恢复，已改存为纯音频帧流</source>
        <translation>コンテナー情報を復元できなかったため、音声をフレームのみのストリームとして保存しました</translation>
    </message>
    <message>
        <source>部分图像数据无法恢复，结果中可能仍有可见损坏</source>
        <translation>一部の画像データは復元できませんでした。結果に目に見える破損が残る場合があります</translation>
    </message>
    <message>
        <source>输出可能需要手工恢复</source>
        <translation>出力は手動での復旧が必要な場合があります</translation>
    </message>
    <message>
        <source>FLAC 流信息已损坏，已根据音频帧重建</source>
        <translation>FLAC のストリーム情報が破損していたため、音声フレームから再構築しました</translation>
    </message>
    <message>
        <source>FLAC 流信息中的 MD5 校验值无法用于核对保留的音频，已被清除；播放不受影响</source>
        <translation>FLAC ストリーム情報の MD5 署名では残した音声を確認できないため消去しました。再生には影響しません</translation>
    </message>
    <message>
        <source>FLAC 流信息中的总采样数已改为实际保留的音频长度</source>
        <translation>FLAC ストリーム情報の総サンプル数を、残した音声の長さに合わせました</translation>
    </message>
    <message>
        <source>视频缺少跳转索引，播放器可能需要先扫描文件才能跳转</source>
        <translation>動画にシーク用のインデックスがありません。プレーヤーはシークの前にファイルを走査する必要がある場合があります</translation>
    </message>
    <message>
        <source>操作已取消</source>
        <translation>操作はキャンセルされました</translation>
    </message>
    <message>
        <source>修复结果不能写到原文件或样本文件上</source>
        <translation>修復結果を元のファイルやサンプルファイルに上書きすることはできません</translation>
    </message>
    <message>
        <source>无法打开待修复文件</source>
        <translation>修復するファイルを開けませんでした</translation>
    </message>
    <message>
        <source>无法完整读取待修复文件</source>
        <translation>修復するファイルを最後まで読み込めませんでした</translation>
    </message>
    <message>
        <source>找不到可用的修复结果文件名</source>
        <translation>修復結果に使える空きファイル名が見つかりませんでした</translation>
    </message>
    <message>
        <source>无法写入修复结果文件</source>
        <translation>修復結果ファイルを書き込めませんでした</translation>
    </message>
    <message>
        <source>文件在处理期间被更改，请重新分析</source>
        <translation>処理中にファイルが変更されました。もう一度分析してください</translation>
    </message>
    <message>
        <source>未找到可一致确认的同源副本</source>
        <translation>明確に一致する同一コピーが見つかりませんでした</translation>
    </message>
    <message>
        <source>所选正常样本无法用于修复此文件</source>
        <translation>選択した正常なサンプルはこのファイルの修復に使用できません</translation>
    </message>
    <message>
        <source>文件损坏过重，未找到可恢复的数据</source>
        <translation>ファイルの破損がひどく、復元できるデータが見つかりませんでした</translation>
    </message>
    <message>
        <source>修复引擎未能修复此文件</source>
        <translation>修復エンジンはこのファイルを修復できませんでした</translation>
    </message>
    <message>
        <source>字节偏移 %1</source>
        <translation>バイト位置 %1</translation>
    </message>
    <message>
        <source>损坏的压缩包条目已被略去，其中的内容已丢失</source>
        <translation>パッケージ内の破損したエントリは除外されました。その内容は失われています</translation>
    </message>
    <message>
        <source>未能修复任何损坏，结果将与原文件完全相同；请进入高级修复并选择同一设备或程序生成的正常样本</source>
        <translation>何も修復できませんでした。結果は元のファイルと同一になります。高度な修復を開き、同じ機器またはプログラムで作成された正常なサンプルを選択してください</translation>
    </message>
    <message>
        <source>未能修复任何损坏：发现的问题无法修复，结果将与原文件完全相同</source>
        <translation>何も修復できませんでした。見つかった問題は修正できず、結果は元のファイルと同一になります</translation>
    </message>
    <message>
        <source>录制比索引所述的时长短：共 %2 秒，缺少 %1 秒</source>
        <translation>録画はインデックスが示す長さより短くなっています：%2 秒のうち %1 秒が失われています</translation>
    </message>
    <message>
        <source>文件索引（moov）中的数据块位置与媒体数据不符，需要同一设备录制的正常样本；请进入高级修复并选择样本</source>
        <translation>ファイルのインデックス（moov）内のチャンク位置がメディアデータと一致しません。同じデバイスで録画した正常なサンプルが必要です。高度な修復を開いてサンプルを選択してください</translation>
    </message>
    <message>
        <source>视频索引位于媒体数据之后，可移到文件开头以便更快开始播放</source>
        <translation>動画のインデックスはメディアデータの後にあります。先頭に移動すると再生をより早く開始できます</translation>
    </message>
    <message>
        <source>修复结果取自同一文件夹中的一致副本“%1”，而不是您选择的文件</source>
        <translation>修復結果は、選択したファイルではなく、同じフォルダーにある一致したコピー「%1」から取得されました</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1</source>
        <translation>次のコピーは別のユーザーのものか、他のユーザーが変更できるため、コピーの比較から除外されました: %1</translation>
    </message>
    <message>
        <source>以下同名副本属于其他用户或可被他人修改，未参与副本比对：%1，另有 %2 个未列出</source>
        <translation>次のコピーは別のユーザーのものか、他のユーザーが変更できるため、コピーの比較から除外されました: %1 ほか %2 件</translation>
    </message>
    <message>
        <source>部分音频帧已损坏，无法保留：约 %1 帧，缺少 %2 秒音频</source>
        <translation>一部のオーディオフレームが破損していたため保持できませんでした：約 %1 フレーム、%2 秒の音声が欠けています</translation>
    </message>
    <message>
        <source>文本中以零填充的区块不是文字，修复时将略去</source>
        <translation>テキスト内のゼロで埋められたブロックは文字ではないため、修復時に除外します</translation>
    </message>
    <message>
        <source>文档被截断，其数据所在的扇区已丢失，无法恢复为可打开的文件</source>
        <translation>文書が途中で切れています。データを保持するセクターが失われているため、開けるファイルとして復元できません</translation>
    </message>
    <message>
        <source>%2 中第 %1 段之后的文字已损坏，无法读取</source>
        <translation>%2 の第 %1 段落より後のテキストは破損しており、読み取れませんでした</translation>
    </message>
    <message>
        <source>%2 中第 %1 行之后的内容已损坏，无法读取</source>
        <translation>%2 の第 %1 行より後の行は破損しており、読み取れませんでした</translation>
    </message>
    <message>
        <source>%1 的末尾部分已损坏，无法读取</source>
        <translation>%1 の末尾は破損しており、読み取れませんでした</translation>
    </message>
    <message>
        <source>%1 已读到结尾，但其中部分文字可能已损坏</source>
        <translation>%1 は最後まで読み取れましたが、一部のテキストが破損している可能性があります</translation>
    </message>
    <message>
        <source>文档的主要部分缺失，已用空白部分代替，原有内容未能恢复</source>
        <translation>文書の主要部分が失われていたため、空の部分で置き換えました。元の内容は復元できませんでした</translation>
    </message>
    <message>
        <source>文件末尾被截断，最后一段无法完整播放的媒体数据已略去</source>
        <translation>ファイルの末尾が途切れています。最後まで再生できなくなった最後の部分のメディアデータは除外しました</translation>
    </message>
    <message>
        <source>部分轨道（如音频）的索引随文件末尾一起丢失，这些轨道已略去</source>
        <translation>一部のトラック（音声など）のインデックスがファイル末尾とともに失われたため、それらのトラックは除外しました</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：原有 %2 页，其中 %1 页无法恢复</source>
        <translation>PDF のページ内容が失われています：全 %2 ページのうち %1 ページを復元できませんでした</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页的内容无法恢复，这些页面显示为空白</source>
        <translation>PDF のページ内容が失われています：%1 ページの内容を復元できず、これらのページは空白で表示されます</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页中的图像或图形无法恢复，不再显示</source>
        <translation>PDF のページ内容が失われています：%1 ページの画像または図形を復元できず、表示されません</translation>
    </message>
    <message>
        <source>PDF 的页面内容已丢失：%1 页所用的字体无法恢复，其文字改用标准字体显示</source>
        <translation>PDF のページ内容が失われています：%1 ページで使われているフォントを復元できず、その文字は標準フォントで表示されます</translation>
    </message>
    <message>
        <source>样本中的部分轨道（如音频）在此文件的媒体数据中找不到，这些轨道已略去</source>
        <translation>サンプルの一部のトラック（音声など）はこのファイルのメディアデータに見つからないため、除外されました</translation>
    </message>
    <message>
        <source>文档中指向无法恢复部分的链接已被删除</source>
        <translation>復元できなかった部分への文書内のリンクは削除されました</translation>
    </message>
    <message>
        <source>压缩包中属于另一个文件的数据已被略去</source>
        <translation>パッケージ内の別のファイルに属するデータは除外されました</translation>
    </message>
    <message>
        <source>恢复的演示文稿缺少幻灯片母版，PowerPoint 打开时可能仍会提示修复</source>
        <translation>復元したプレゼンテーションにはスライドマスターがありません。PowerPoint で開くと修復を提案されることがあります</translation>
    </message>
</context>
</TS>
