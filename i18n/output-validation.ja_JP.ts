<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="zh_CN">
<context>
    <name>olm::repair::OutputValidationService</name>
    <message>
        <source>输出文件不存在或为空</source>
        <translation>出力ファイルが存在しないか空です</translation>
    </message>
    <message>
        <source>文本验证大小超过安全限制</source>
        <translation>テキスト検証のサイズが安全上の制限を超えています</translation>
    </message>
    <message>
        <source>无法读取文本输出</source>
        <translation>テキスト出力を読み取れません</translation>
    </message>
    <message>
        <source>JSON 解析失败：%1</source>
        <translation>JSON の解析に失敗しました：%1</translation>
    </message>
    <message>
        <source>XML 解析失败：%1</source>
        <translation>XML の解析に失敗しました：%1</translation>
    </message>
    <message>
        <source>文本输出解析成功</source>
        <translation>テキスト出力を正常に解析しました</translation>
    </message>
    <message>
        <source>图片可由独立解码器读取</source>
        <translation>画像は独立したデコーダーで読み取れます</translation>
    </message>
    <message>
        <source>图片解码验证失败：%1</source>
        <translation>画像のデコード検証に失敗しました：%1</translation>
    </message>
    <message>
        <source>输出无法在限制范围内完成验证</source>
        <translation>制限内で出力を検証できませんでした</translation>
    </message>
    <message>
        <source>输出内容过多，无法完整验证：已检查的部分没有发现问题</source>
        <translation>出力が大きすぎて完全には検証できません：検証した部分に問題はありません</translation>
    </message>
    <message>
        <source>无法读取输出文件</source>
        <translation>出力ファイルを読み取れません</translation>
    </message>
    <message>
        <source>RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览</source>
        <translation>RAW には共通のコンテナー構造がありません。復元したデータが空でなく、アプリ内で安全にプレビューできることを確認しました</translation>
    </message>
    <message>
        <source>尚未为该格式建立独立验证规则</source>
        <translation>この形式にはまだ独立した検証ルールがありません</translation>
    </message>
    <message>
        <source>输出结构验证通过</source>
        <translation>出力構造の検証に合格しました</translation>
    </message>
    <message>
        <source>输出结构验证失败</source>
        <translation>出力構造の検証に失敗しました</translation>
    </message>
    <message>
        <source>文档类型声明了实体，验证不展开实体</source>
        <translation>ドキュメント型がエンティティを宣言しています。検証ではエンティティを展開しません</translation>
    </message>
    <message>
        <source>元素嵌套超过 %1 层</source>
        <translation>要素の入れ子が %1 階層を超えています</translation>
    </message>
    <message>
        <source>图像数据不完整</source>
        <translation>画像データが不完全です</translation>
    </message>
    <message>
        <source>第 %1 帧的 LZW 图像数据无法解码</source>
        <translation>フレーム %1 の LZW 画像データをデコードできません</translation>
    </message>
    <message>
        <source>图片声明的画面远超其数据所能容纳的内容，未予解码</source>
        <translation>画像が宣言する内容はデータが保持できる量をはるかに超えています。デコードしませんでした</translation>
    </message>
    <message>
        <source>未找到可解码的图像或内嵌预览</source>
        <translation>デコードできる画像や埋め込みプレビューが見つかりません</translation>
    </message>
    <message>
        <source>%1 帧（原文件 %2 帧）</source>
        <translation>%1 フレーム（元のファイルは %2 フレーム）</translation>
    </message>
    <message>
        <source>%1 秒（原文件 %2 秒）</source>
        <translation>%1 秒（元のファイルは %2 秒）</translation>
    </message>
    <message>
        <source>%1 个数据包（原文件 %2 个）</source>
        <translation>%1 パケット（元のファイルは %2 パケット）</translation>
    </message>
    <message>
        <source>%1 个抽样点可解码（原文件 %2 个）</source>
        <translation>%1 か所のサンプル位置がデコード可能（元のファイルは %2 か所）</translation>
    </message>
    <message>
        <source>%1 行像素可无错解码（原文件 %2 行）</source>
        <translation>%1 行のピクセルがエラーなくデコード可能（元のファイルは %2 行）</translation>
    </message>
    <message>
        <source>%1 页（原文件 %2 页）</source>
        <translation>%1 ページ（元のファイルは %2 ページ）</translation>
    </message>
    <message>
        <source>%1 个词（原文件 %2 个）</source>
        <translation>%1 語（元のファイルは %2 語）</translation>
    </message>
    <message>
        <source>%1 个字符（原文件 %2 个）</source>
        <translation>%1 文字（元のファイルは %2 文字）</translation>
    </message>
    <message>
        <source>%1 个完好条目（原文件 %2 个）</source>
        <translation>%1 個の完全なエントリ（元のファイルは %2 個）</translation>
    </message>
    <message>
        <source>无法启动独立验证程序（korvex-output-check 不在本程序旁或无法执行），修复结果未经验证</source>
        <translation>独立した検証プログラムを起動できませんでした（korvex-output-check が本プログラムの隣にないか、実行できません）。修復したファイルは検証されていません</translation>
    </message>
    <message>
        <source>PDF 第 %1 页的内容数据已损坏，无法解码</source>
        <translation>PDF の %1 ページ目の内容データが破損しており、デコードできません</translation>
    </message>
</context>
</TS>
