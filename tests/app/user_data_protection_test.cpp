// The user-scope protection of small secrets and its wrapping key file.

#include "platform/secure_random.h"
#include "platform/user_data_protection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace olm::repair;

// Tests the per-user sealing of small secrets and the wrapping key file behind it. Before each
// test, init points XDG_DATA_HOME at a fresh temporary profile, so every test begins with no key
// file, as the first round-trip test confirms. Each test seals with protect and opens with
// unprotect, then damages the blob, deletes the key folder, loosens the key's permissions or
// resizes the key file. It checks the errno-style code written through the optional out-parameter,
// and the set-aside notice, which is reported once and then cleared.
class UserDataProtectionTest : public QObject {
    Q_OBJECT

private:
    // Replacing this in init destroys the previous test's temporary directory, taking its key file
    // with it.
    std::unique_ptr<QTemporaryDir> profile_;

    QString keyFile() const { return UserDataProtection::keyFolderPath() + QStringLiteral("/wrapping.key"); }
    // Group and other permission bits; a key file or folder passes only when masking with these
    // leaves nothing.
    static QFileDevice::Permissions othersMask()
    {
        return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    }

private slots:
    void init()
    {
        profile_ = std::make_unique<QTemporaryDir>();
        QVERIFY(profile_->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(profile_->filePath(QStringLiteral("data"))));
    }

    void randomBytesAreFilled()
    {
        QByteArray a(64, '\0'), b(64, '\0');
        QCOMPARE(fillSecureRandom(a.data(), a.size()), 0);
        QCOMPARE(fillSecureRandom(b.data(), b.size()), 0);
        // Two 64-byte draws that match, or a draw that stays all zero, would mean the buffer was
        // not filled.
        QVERIFY(a != b);
        QVERIFY(a != QByteArray(64, '\0'));
    }

    void protectsAndUnprotectsWithAPrivateKeyFile()
    {
        QVERIFY(!QFile::exists(keyFile()));
        const QByteArray secret("refresh-token-0123456789");
        int code = -1;
        const QByteArray blob = UserDataProtection::protect(secret, &code);
        QVERIFY(!blob.isEmpty());
        QVERIFY(!blob.contains(secret));
        // Sealing the same secret twice gives different blobs, so the output is not a fixed
        // function of the secret.
        QVERIFY(UserDataProtection::protect(secret) != blob);

        // The first protect call created the key: 32 bytes, no group or other bits on the file or
        // its folder, and nothing else in that folder.
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
        QCOMPARE(QFileInfo(keyFile()).permissions() & othersMask(), QFileDevice::Permissions());
        QCOMPARE(QFileInfo(UserDataProtection::keyFolderPath()).permissions() & othersMask(), QFileDevice::Permissions());
        QCOMPARE(QDir(UserDataProtection::keyFolderPath()).entryList(QDir::Files), QStringList{QStringLiteral("wrapping.key")});

        const std::optional<QByteArray> opened = UserDataProtection::unprotect(blob);
        QVERIFY(opened.has_value());
        QCOMPARE(*opened, secret);
        // An empty secret comes back as an engaged but empty value, which is distinct from the
        // nullopt that marks failure.
        const std::optional<QByteArray> empty = UserDataProtection::unprotect(UserDataProtection::protect(QByteArray()));
        QVERIFY(empty.has_value() && empty->isEmpty());
    }

    void damagedValuesDoNotOpen()
    {
        const QByteArray blob = UserDataProtection::protect(QByteArray("secret"));
        for (int i = 0; i < blob.size(); ++i) {
            QByteArray damaged = blob;
            // XOR with 0x20 flips one bit at each position in turn; every single-bit change must
            // fail with EBADMSG.
            damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
            int code = 0;
            QVERIFY2(!UserDataProtection::unprotect(damaged, &code).has_value(), qPrintable(QString::number(i)));
            QCOMPARE(code, EBADMSG);
        }
        QVERIFY(!UserDataProtection::unprotect(blob.left(blob.size() - 1)).has_value());
        QVERIFY(!UserDataProtection::unprotect(QByteArray()).has_value());
    }

    // Another account has another wrapping key: a value from there does not open here.
    void aValueUnderAnotherKeyDoesNotOpen()
    {
        const QByteArray blob = UserDataProtection::protect(QByteArray("secret"));
        // Deleting the key folder stands in for a blob that was sealed under another account's
        // key.
        QVERIFY(QDir(UserDataProtection::keyFolderPath()).removeRecursively());
        int code = 0;
        QVERIFY(!UserDataProtection::unprotect(blob, &code).has_value());
        QCOMPARE(code, ENOKEY);
        QVERIFY(!QFile::exists(keyFile())); // opening never creates a key

        // Once protect makes a new key, the old blob fails with EBADMSG instead of ENOKEY, because
        // a key now exists but does not match.
        QVERIFY(!UserDataProtection::protect(QByteArray("other")).isEmpty());
        QVERIFY(!UserDataProtection::unprotect(blob, &code).has_value());
        QCOMPARE(code, EBADMSG);
    }

    void anExposedKeyFileIsRefusedAndKept()
    {
        const QByteArray blob = UserDataProtection::protect(QByteArray("secret"));
        QFile key(keyFile());
        // Adding ReadOther exposes the key, so both protect and unprotect refuse with EPERM, and
        // the file is left at 32 bytes and not set aside.
        QVERIFY(key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        int code = 0;
        QVERIFY(!UserDataProtection::unprotect(blob, &code).has_value());
        QCOMPARE(code, EPERM);
        QVERIFY(UserDataProtection::protect(QByteArray("x"), &code).isEmpty());
        QCOMPARE(code, EPERM);
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
        QCOMPARE(UserDataProtection::takeSetAsideKeyNotice(), QString());
    }

    // A key file that holds no key (cut short, or grown) is renamed beside itself, never deleted,
    // and a new key is made; values sealed under the old one are told apart from damaged ones.
    // Last: once a key was set aside, this process reports every value that fails that way.
    void aDamagedKeyFileIsSetAsideAndReplaced_data()
    {
        // Each row's size (7, 33 or 0 bytes) differs from the 32 bytes of a valid key.
        QTest::addColumn<qint64>("size");
        QTest::newRow("cut to 7 bytes") << qint64(7);
        QTest::newRow("grown by a byte") << qint64(33);
        QTest::newRow("empty") << qint64(0);
    }

    void aDamagedKeyFileIsSetAsideAndReplaced()
    {
        QFETCH(qint64, size);
        const QByteArray blob = UserDataProtection::protect(QByteArray("secret"));
        QVERIFY(!blob.isEmpty());
        QFile key(keyFile());
        QVERIFY(key.open(QIODevice::ReadWrite));
        QVERIFY(key.resize(size));
        // Captures the damaged bytes so they can be compared with the renamed copy.
        const QByteArray damaged = key.readAll();
        key.close();

        int code = 0;
        // Sealing must still succeed: the bad key file is renamed next to itself and a new key is
        // written.
        const QByteArray fresh = UserDataProtection::protect(QByteArray("after"), &code);
        QVERIFY2(!fresh.isEmpty(), qPrintable(QString::number(code)));
        const QString aside = UserDataProtection::takeSetAsideKeyNotice();
        QVERIFY2(QFileInfo(aside).fileName().startsWith(QStringLiteral("wrapping.key.damaged-")), qPrintable(aside));
        QCOMPARE(QFileInfo(aside).absolutePath(), UserDataProtection::keyFolderPath());
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        QCOMPARE(QFileInfo(keyFile()).size(), 32);
        QCOMPARE(QFileInfo(keyFile()).permissions() & othersMask(), QFileDevice::Permissions());
        QCOMPARE(UserDataProtection::takeSetAsideKeyNotice(), QString()); // told once

        QCOMPARE(UserDataProtection::unprotect(fresh).value_or(QByteArray()), QByteArray("after"));
        QVERIFY(!UserDataProtection::unprotect(blob, &code).has_value());
        // Because this process set a key aside, the old blob reports EKEYREVOKED rather than
        // EBADMSG.
        QCOMPARE(code, EKEYREVOKED);
    }
};

QTEST_GUILESS_MAIN(UserDataProtectionTest)
#include "user_data_protection_test.moc"
