/*
 * Keeps the account's refresh token in the application settings, encrypted with the platform's
 * per-user data protection and stored as base64, and derives a stable device fingerprint. Each
 * write and removal first passes checkSettingsTarget, so a settings file that fails that check is
 * left untouched.
 */
#include "services/account_token_store.h"

#include "common/regular_file.h"
#include "platform/user_data_protection.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

namespace olm::repair {

namespace {
const QString kProtectedRefreshTokenKey = QStringLiteral("account/protectedRefreshToken");
const QString kDeviceLocalIdKey = QStringLiteral("device/localId");
} // namespace

// An empty token means there is no session to keep, so the stored entry is removed and the call
// counts as success. Returns false when the target check fails or protection yields no bytes, and
// any earlier value then stays.
bool RefreshTokenStore::storeProtectedRefreshToken(const QString& token) const
{
    if (token.isEmpty()) {
        removeProtectedRefreshToken();
        return true;
    }
    QSettings settings;
    // Never written through a link put in place of the store's file.
    if (!checkSettingsTarget(settings))
        return false;
    const QByteArray blob = UserDataProtection::protect(token.toUtf8());
    if (blob.isEmpty())
        return false;
    settings.setValue(kProtectedRefreshTokenKey, blob.toBase64());
    return true;
}

QString RefreshTokenStore::loadProtectedRefreshToken() const
{
    const QByteArray blob = QByteArray::fromBase64(QSettings().value(kProtectedRefreshTokenKey).toByteArray());
    if (blob.isEmpty())
        return {};
    const std::optional<QByteArray> plain = UserDataProtection::unprotect(blob);
    // A stored blob that no longer unprotects is removed, so the next load finds nothing instead
    // of failing again.
    if (!plain) {
        removeProtectedRefreshToken();
        return {};
    }
    return QString::fromUtf8(*plain);
}

void RefreshTokenStore::removeProtectedRefreshToken() const
{
    QSettings settings;
    if (checkSettingsTarget(settings))
        settings.remove(kProtectedRefreshTokenKey);
}

// Prefers the machine's unique id. Without one, a random UUID saved under the settings key is used
// from then on. The result is the SHA-256 of a fixed prefix plus that identity, as 64 hex digits,
// so the raw id does not appear in it.
QString deviceFingerprint()
{
    QByteArray identity = QSysInfo::machineUniqueId();
    if (identity.isEmpty()) {
        QSettings settings;
        identity = settings.value(kDeviceLocalIdKey).toByteArray();
        if (identity.isEmpty()) {
            identity = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
            if (checkSettingsTarget(settings))
                settings.setValue(kDeviceLocalIdKey, identity);
        }
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("korvex.file_repair:") + identity, QCryptographicHash::Sha256).toHex());
}

} // namespace olm::repair
