/*
 * Loads one legal document at a time into a title and text pair, reading the licence files beside
 * the executable under a size cap. The notices try a per-language file, then the untranslated one,
 * then a message saying the file is missing; noticesShown_ records that the notices are on show,
 * so a change of language reloads only them.
 */
#include "services/legal_documents.h"

#define KORVEX_TR_CONTEXT "olm::repair::SettingsService"
#include "common/ui_tr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace olm::repair {

QString LegalDocuments::licenseFilePath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("licenses/%1").arg(name));
}

QString LegalDocuments::readLegalFile(const QString& path)
{
    const QFileInfo info(path);
    // A path that is not a regular file, or a file over kLegalFileLimit, reads as empty just like
    // a missing one, so callers fall back to their missing-file message.
    if (!info.isFile() || info.size() > kLegalFileLimit)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the limit tells a file that grew since the size check from one that fits.
    const QByteArray bytes = file.read(kLegalFileLimit + 1);
    if (bytes.size() > kLegalFileLimit)
        return {};
    return QString::fromUtf8(bytes);
}

void LegalDocuments::setDocument(const UiText& title, const UiText& text)
{
    const QString titleBefore = title_.toString();
    const QString textBefore = text_.toString();
    title_ = title;
    text_ = text;
    // Comparing the rendered strings keeps documentChanged silent when the same document is shown
    // again.
    if (title_.toString() != titleBefore || text_.toString() != textBefore)
        emit documentChanged();
}

void LegalDocuments::loadNotices(const QString& language)
{
    // For language "de-DE" this tries THIRD_PARTY_NOTICES.de-DE.md first and
    // THIRD_PARTY_NOTICES.md only when that reads as empty.
    QString text = readLegalFile(licenseFilePath(QStringLiteral("THIRD_PARTY_NOTICES.%1.md").arg(language)));
    if (text.isEmpty())
        text = readLegalFile(licenseFilePath(QStringLiteral("THIRD_PARTY_NOTICES.md")));
    const UiText body = text.isEmpty()
        ? uiTr("发行目录中未找到 THIRD_PARTY_NOTICES.md。正式发布前必须重新构建程序，使 licenses 文件夹位于可执行文件旁。")
        : UiText(text);
    setDocument(uiTr("第三方软件声明"), body);
}

void LegalDocuments::reloadForLanguage(const QString& language)
{
    if (noticesShown_)
        loadNotices(language);
}

void LegalDocuments::showThirdPartyNotices(const QString& language)
{
    noticesShown_ = true;
    loadNotices(language);
}

void LegalDocuments::showLgplLicense()
{
    // Any other document clears noticesShown_, so a later change of language does not swap it back
    // to the notices.
    noticesShown_ = false;
    const QString text = readLegalFile(licenseFilePath(QStringLiteral("LGPL-3.0-only.txt")));
    const UiText body = text.isEmpty()
        ? uiTr("发行目录中未找到 LGPL-3.0-only.txt。正式发布前必须重新构建程序，使 licenses 文件夹位于可执行文件旁。")
        : UiText(text);
    setDocument(uiTr("GNU LGPLv3 许可证"), body);
}

void LegalDocuments::showQtSourceInstructions()
{
    noticesShown_ = false;
    const QString version = QString::fromLatin1(qVersion());
    setDocument(uiTr("获取对应 Qt 源码"),
                uiTr("本应用使用 Qt %1 Open Source 共享库，并按 LGPLv3 动态链接路径发行。\n"
                     "\n"
                     "对应 Qt 源码：\n"
                     "• Qt 官方源码仓库：https://code.qt.io/cgit/qt/\n"
                     "• Qt 官方归档：https://download.qt.io/archive/qt/\n"
                     "• 请选择与应用完全对应的 Qt %1 源码。\n"
                     "\n"
                     "重新链接权利：用户可以将应用所用的 Qt 共享库替换为兼容修改版。许可证正文和第三方声明位于应用目录的 licenses 文件夹。")
                    .arg(version));
}

} // namespace olm::repair
