// The sealed result container and its master-key store, on a private configuration folder.

#define KORVEX_TR_CONTEXT "olm::repair::EncryptedFileStore"
#include "common/ui_tr.h"

#include "app/encrypted_file_store.h"
#include "app/incremental_aead.h"
#include "services/session_cache.h"
#include "platform/user_data_protection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sodium.h>

#include <memory>

#include <sys/stat.h>

using namespace olm::repair;
namespace store = olm::repair::EncryptedFileStore;

namespace {

// Fills a buffer of `size` bytes from libsodium's random source, so every key, nonce and payload
// differs from run to run; a size of 0 gives an empty array.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    randombytes_buf(bytes.data(), static_cast<size_t>(size));
    return bytes;
}

// Truncates any existing file first, and reports success only when the file opened and every byte
// was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to callers.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns the uiTr lookup of a source text into a QString, so expected messages can be compared with
// the text of the UiText errors the store reports.
QString text(const char* source) { return uiTr(source).toString(); }

// Uses lstat, so the mode is that of the path itself even if it is a link. The 07777 mask drops
// the file-type bits and keeps the permission and special bits; a regular file with st_mode
// 0100644 gives 0644. Returns -1 when lstat fails.
int modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace

// Every test runs in its own temporary profile, and the seal/open helpers drive the real
// encryptFile and decryptFile through files in the work folder, so the store's checks on disk take
// part in each case.
class EncryptedFileStoreTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init(); the old QTemporaryDir is then destroyed and its folder deleted, so no
    // key store carries over from one test into the next.
    std::unique_ptr<QTemporaryDir> profile_;
    // Scratch folder inside the profile for plain, sealed and output files.
    QString work_;

    QString configFolder() const
    {
        // AppConfigLocation comes from XDG_CONFIG_HOME and the organization and application names
        // set in initTestCase, so this folder lies inside the current profile.
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/security");
    }
    QString iniPath() const { return configFolder() + QLatin1Char('/') + QLatin1String(store::kMasterKeyFileName); }

    // Seals `plain` and returns the container's bytes.
    QByteArray seal(const QByteArray& plain)
    {
        // Fixed names: each call overwrites the previous call's plain and sealed files, so the
        // returned bytes come from this call alone.
        const QString source = work_ + QStringLiteral("/plain.bin");
        const QString container = work_ + QStringLiteral("/sealed.drcache");
        // An empty result means failure. A real container is never empty (70 bytes even for empty
        // input), so callers can test isEmpty().
        if (!writeBytes(source, plain))
            return {};
        UiText error;
        if (!store::encryptFile(source, container, &error)) {
            qWarning() << "sealing failed:" << error;
            return {};
        }
        return readBytes(container);
    }

    // Opens container bytes; returns the error text ("" on success) and leaves the plain bytes in `plain`.
    QString open(const QByteArray& container, QByteArray* plain = nullptr)
    {
        // The output sits in a subfolder named out, which nothing creates beforehand.
        const QString path = work_ + QStringLiteral("/opened.drcache");
        const QString output = work_ + QStringLiteral("/out/plain.bin");
        // Removes any earlier output first, so the check below sees only what this call wrote.
        QFile::remove(output);
        writeBytes(path, container);
        UiText error;
        const bool ok = store::decryptFile(path, output, &error);
        // A failed decrypt must leave no output. This case gets its own message, so it can never
        // pass for the expected error text.
        if (!ok && QFile::exists(output))
            return QStringLiteral("output written despite failure");
        if (ok && plain != nullptr)
            *plain = readBytes(output);
        // An empty string means success; otherwise the store's error text is returned for
        // comparison.
        return ok ? QString() : error.toString();
    }

private slots:
    void initTestCase()
    {
        // Together these names form the application configuration path used by configFolder().
        QCoreApplication::setOrganizationName(QStringLiteral("KorvexTests"));
        QCoreApplication::setApplicationName(QStringLiteral("Result Store"));
    }

    // Every test starts with an empty configuration and data location: no key yet.
    void init()
    {
        // Fresh temporary folder for each test, so each one starts with no key.
        profile_ = std::make_unique<QTemporaryDir>();
        QVERIFY(profile_->isValid());
        // Points the standard XDG locations at the profile, so QStandardPaths resolves inside it
        // on this platform.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile_->filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(profile_->filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(profile_->filePath(QStringLiteral("cache"))));
        work_ = profile_->filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work_));
    }

    // Checks the incremental AEAD against libsodium's one-shot constructions, byte for byte.
    void firstChunkIsXChaCha20Poly1305AndLaterChunksChain()
    {
        const QByteArray key = randomBytes(32);
        const QByteArray nonce = randomBytes(24);
        const QByteArray ad = randomBytes(66);
        const QByteArray first = randomBytes(1000);
        const QByteArray second = randomBytes(333);
        const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
        const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
        const auto* a = reinterpret_cast<const unsigned char*>(ad.constData());

        aead::Context context;
        // A 32-byte key and a 24-byte nonce, as the XChaCha20 call below needs.
        aead::initX(context, k, n);
        QByteArray c1(first.size(), '\0'), c2(second.size(), '\0');
        unsigned char t1[16], t2[16];
        // The two writes use the same context and the same 66 bytes of associated data. The
        // context moves on after the first write, so the second chunk comes out under a different
        // key.
        aead::write(context, reinterpret_cast<unsigned char*>(c1.data()), t1, a, 66,
                    reinterpret_cast<const unsigned char*>(first.constData()), first.size());
        aead::write(context, reinterpret_cast<unsigned char*>(c2.data()), t2, a, 66,
                    reinterpret_cast<const unsigned char*>(second.constData()), second.size());

        // Message 0: XChaCha20-Poly1305-IETF under the same key and nonce.
        QByteArray expected1(first.size(), '\0');
        unsigned char expectedTag1[16];
        // The reference output for chunk 0 is a plain detached XChaCha20-Poly1305-IETF encryption
        // with the same inputs.
        crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
            reinterpret_cast<unsigned char*>(expected1.data()), expectedTag1, nullptr,
            reinterpret_cast<const unsigned char*>(first.constData()), first.size(), a, 66, nullptr, n, k);
        QCOMPARE(c1, expected1);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(t1), 16), QByteArray(reinterpret_cast<char*>(expectedTag1), 16));

        // Message 1: ChaCha20-Poly1305-IETF under bytes 32..63 of the first XChaCha20 block.
        unsigned char block[64];
        // Makes 64 bytes of XChaCha20 keystream under the same key and nonce; bytes 32..63 act as
        // the key for message 1.
        crypto_stream_xchacha20(block, sizeof block, n, k);
        unsigned char nonce12[12] = {};
        // The 12-byte IETF nonce is four zero bytes followed by bytes 16..23 of the 24-byte nonce.
        std::memcpy(nonce12 + 4, n + 16, 8);
        QByteArray expected2(second.size(), '\0');
        unsigned char expectedTag2[16];
        crypto_aead_chacha20poly1305_ietf_encrypt_detached(
            reinterpret_cast<unsigned char*>(expected2.data()), expectedTag2, nullptr,
            reinterpret_cast<const unsigned char*>(second.constData()), second.size(), a, 66, nullptr, nonce12,
            block + 32);
        QCOMPARE(c2, expected2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(t2), 16), QByteArray(reinterpret_cast<char*>(expectedTag2), 16));

        // Opening: message 1 cannot open first; a failed attempt leaves the context usable.
        aead::Context reader;
        aead::initX(reader, k, n);
        QByteArray plain(second.size(), 'x');
        // The reader is still at message 0, so the tag of message 1 fails.
        QVERIFY(!aead::read(reader, reinterpret_cast<unsigned char*>(plain.data()), t2, a, 66,
                            reinterpret_cast<const unsigned char*>(c2.constData()), c2.size()));
        // The buffer still holds only 'x' bytes, which shows a failed read writes no plaintext.
        QCOMPARE(plain, QByteArray(second.size(), 'x'));
        QByteArray plain1(first.size(), '\0'), plain2(second.size(), '\0');
        // After the failure the reader opens the messages in their own order, so a rejected
        // attempt does not advance or spoil the context.
        QVERIFY(aead::read(reader, reinterpret_cast<unsigned char*>(plain1.data()), t1, a, 66,
                           reinterpret_cast<const unsigned char*>(c1.constData()), c1.size()));
        QVERIFY(aead::read(reader, reinterpret_cast<unsigned char*>(plain2.data()), t2, a, 66,
                           reinterpret_cast<const unsigned char*>(c2.constData()), c2.size()));
        QCOMPARE(plain1, first);
        QCOMPARE(plain2, second);
    }

    void sealsAndOpensAcrossChunkBoundaries_data()
    {
        // Sizes sit on both sides of the chunk boundary. Empty and exact-multiple inputs check the
        // record count.
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("exactly 4 MiB") << qint64(store::kChunkSize);
        QTest::newRow("4 MiB + 1") << qint64(store::kChunkSize) + 1;
        QTest::newRow("three chunks") << qint64(store::kChunkSize) * 2 + 12345;
    }

    void sealsAndOpensAcrossChunkBoundaries()
    {
        QFETCH(qint64, size);
        const QByteArray plain = randomBytes(size);
        const QByteArray container = seal(plain);
        QVERIFY(!container.isEmpty());

        // Header fields as read here: bytes 0..7 magic, 8..9 version 2, 10..13 chunk size, 14..21
        // plain size, 22..25 nonce length 24. All integers are little-endian.
        QCOMPARE(container.left(8), QByteArray("KRVXSEC2"));
        QCOMPARE(qFromLittleEndian<qint16>(container.constData() + 8), qint16(2));
        QCOMPARE(qFromLittleEndian<qint32>(container.constData() + 10), store::kChunkSize);
        QCOMPARE(qFromLittleEndian<qint64>(container.constData() + 14), size);
        QCOMPARE(qFromLittleEndian<quint32>(container.constData() + 22), 24u);

        // Walk the records: their lengths are min(rest, 4 MiB), at least one record, nothing after.
        qint64 pos = store::kHeaderSize;
        // Each record starts with a 4-byte little-endian length. The do-while runs at least once,
        // so empty input still has one record of length 0.
        qint64 rest = size;
        int records = 0;
        do {
            const qint32 length = qFromLittleEndian<qint32>(container.constData() + pos);
            // With size 2·4 MiB + 12345 the lengths are 4 MiB, 4 MiB, then 12345; with exactly 4
            // MiB there is a single full record.
            QCOMPARE(qint64(length), std::min<qint64>(rest, store::kChunkSize));
            pos += store::kRecordHeaderSize + length;
            rest -= length;
            ++records;
        } while (rest > 0);
        // The walk must end exactly at the end of the container, so no bytes may follow the last
        // record.
        QCOMPARE(pos, qint64(container.size()));
        // Ceiling division: 4 MiB + 1 gives (4 MiB + 1 + 4 MiB − 1) / 4 MiB = 2 records.
        QCOMPARE(records, size == 0 ? 1 : int((size + store::kChunkSize - 1) / store::kChunkSize));
        // For empty input the container is the header plus one record header with no data.
        if (size == 0)
            QCOMPARE(container.size(), 70);

        QByteArray opened;
        QCOMPARE(open(container, &opened), QString());
        QCOMPARE(opened.size(), plain.size());
        QVERIFY(opened == plain);
        const QFileInfo output(work_ + QStringLiteral("/out/plain.bin"));
        // The opened output must not be readable by group or others, nor writable by others.
        QCOMPARE(output.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void everyHeaderByteIsChecked()
    {
        const QByteArray container = seal(randomBytes(100));
        QVERIFY(!container.isEmpty());
        const QString notContainer = text("临时结果不是 Korvex 加密容器");
        const QString badHeader = text("临时结果加密容器头无效");
        const QString badRecord = text("加密临时结果分块记录无效");
        const QString badTag = text("加密临时结果认证失败，文件可能已损坏或被篡改");
        // Flips the low bit of each header byte in turn and expects the error class for that
        // field.
        for (int offset = 0; offset < store::kHeaderSize; ++offset) {
            QByteArray damaged = container;
            damaged[offset] = static_cast<char>(damaged[offset] ^ 0x01);
            const QString error = open(damaged);
            // Bytes 0..7 fail as the not-a-container text; the version, chunk-size and
            // nonce-length fields fail as a bad header. A changed plain size may show up as a
            // record-length mismatch or at the tag. Later bytes hold the per-seal random nonce, so
            // changing them fails authentication.
            if (offset < 8)
                QCOMPARE(error, notContainer);
            else if (offset < 14 || (offset >= 22 && offset < 26))
                QCOMPARE(error, badHeader);
            else if (offset < 22)
                QVERIFY2(error == badRecord || error == badTag, qPrintable(QString::number(offset) + ": " + error));
            else
                QCOMPARE(error, badTag);
        }
    }

    // Hostile header values are refused before anything is read or allocated for them.
    void hostileHeaderValuesAreRefused()
    {
        const QByteArray container = seal(randomBytes(5));
        QVERIFY(!container.isEmpty());
        const QString badHeader = text("临时结果加密容器头无效");

        // A negative plain size with a record claiming the same negative length.
        QByteArray negative = container;
        // The record length is set to the same negative value, so only a range check on the header
        // can catch it.
        qToLittleEndian<qint64>(-5, negative.data() + 14);
        qToLittleEndian<qint32>(-5, negative.data() + store::kHeaderSize);
        QCOMPARE(open(negative), badHeader);

        QByteArray huge = container;
        // The header accepts the size, but the first record's length 5 is not min(size, chunk
        // size), so the record check rejects it.
        qToLittleEndian<qint64>(std::numeric_limits<qint64>::max(), huge.data() + 14);
        QCOMPARE(open(huge), text("加密临时结果分块记录无效"));

        QByteArray nonceLength = container;
        // A nonce length other than 24 is refused as a bad header.
        qToLittleEndian<quint32>(0xFFFFFFFFu, nonceLength.data() + 22);
        QCOMPARE(open(nonceLength), badHeader);

        // Thirty bytes keep the magic but cut the header short, so the magic passes and the header
        // fails. Four bytes are shorter than the magic itself.
        QCOMPARE(open(container.left(30)), badHeader);
        QCOMPARE(open(QByteArray("KRVX")), text("临时结果不是 Korvex 加密容器"));
    }

    void damagedRecordsFailWithoutOutput()
    {
        // Two full chunks plus 10 bytes give three records; `record` is the size of one full
        // record on disk.
        const qint64 size = qint64(store::kChunkSize) * 2 + 10;
        const QByteArray container = seal(randomBytes(size));
        QVERIFY(!container.isEmpty());
        const qint64 record = store::kRecordHeaderSize + store::kChunkSize;
        const QString badTag = text("加密临时结果认证失败，文件可能已损坏或被篡改");

        // Both full records have the same length, so the swapped file is still well formed; only
        // authentication can tell the order has changed.
        QByteArray swapped = container;
        swapped.replace(store::kHeaderSize, record, container.mid(store::kHeaderSize + record, record));
        swapped.replace(store::kHeaderSize + record, record, container.mid(store::kHeaderSize, record));
        QCOMPARE(open(swapped), badTag);

        QByteArray tagFlip = container;
        // Offset 4 into the second record is past its 4-byte length field, inside its tag.
        tagFlip[store::kHeaderSize + record + 4] = static_cast<char>(tagFlip[store::kHeaderSize + record + 4] ^ 0x40);
        QCOMPARE(open(tagFlip), badTag);

        QByteArray cipherFlip = container;
        // The last byte is ciphertext of the final record.
        cipherFlip[container.size() - 1] = static_cast<char>(cipherFlip[container.size() - 1] ^ 0x01);
        QCOMPARE(open(cipherFlip), badTag);

        // Cutting 3 bytes off the final record, cutting in the middle of the third record's length
        // field, and adding one trailing byte each give their own distinct error.
        QCOMPARE(open(container.left(container.size() - 3)), text("加密临时结果已被截断"));
        QCOMPARE(open(container.left(store::kHeaderSize + record + 2)), text("加密临时结果分块记录无效"));
        QCOMPARE(open(container + QByteArray("x")), text("加密临时结果完整性检查失败"));

        // A record moved in from another container of the same size fails too.
        const QByteArray other = seal(randomBytes(size));
        QByteArray mixed = container;
        // Replaces the tail of the last record with the same bytes from a container sealed under a
        // different random nonce, so its tag cannot verify here.
        mixed.replace(mixed.size() - 30, 30, other.right(30));
        QCOMPARE(open(mixed), badTag);
    }

    void aFailedOpenKeepsAnExistingOutput()
    {
        const QByteArray container = seal(QByteArray("payload"));
        const QString output = work_ + QStringLiteral("/keep.txt");
        // An existing output file must keep its old content when a decrypt fails.
        QVERIFY(writeBytes(output, "previous"));
        QByteArray damaged = container;
        damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x01);
        QVERIFY(writeBytes(work_ + QStringLiteral("/damaged.drcache"), damaged));
        UiText error;
        QVERIFY(!store::decryptFile(work_ + QStringLiteral("/damaged.drcache"), output, &error));
        QCOMPARE(readBytes(output), QByteArray("previous"));
    }

    void twoSealsOfOneFileDiffer()
    {
        const QByteArray plain = randomBytes(4096);
        const QByteArray first = seal(plain);
        const QByteArray second = seal(plain);
        QCOMPARE(first.size(), second.size());
        // Bytes 26..49 differ between two seals of the same input, and so do the records, which
        // shows each seal uses a fresh nonce.
        QVERIFY(first.mid(26, 24) != second.mid(26, 24));
        QVERIFY(first.mid(store::kHeaderSize) != second.mid(store::kHeaderSize));
        QByteArray opened;
        QCOMPARE(open(second, &opened), QString());
        QCOMPARE(opened, plain);
    }

    void missingSourceAndFolderAreReported()
    {
        UiText error;
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/absent"), work_ + QStringLiteral("/x.drcache"), &error));
        // Only the start of the template before its %1 placeholder is compared, since the full
        // message includes the path and a system error text.
        QVERIFY(error.toString().startsWith(text("无法读取待加密修复结果：%1").left(8)));
        QVERIFY(!QFile::exists(work_ + QStringLiteral("/x.drcache")));

        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        // The target folder does not exist, so creating the container fails after the source was
        // read.
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/no/such/x.drcache"), &error));
        QVERIFY(error.toString().startsWith(text("无法创建加密临时结果：%1").left(9)));

        QVERIFY(!store::decryptFile(work_ + QStringLiteral("/absent"), work_ + QStringLiteral("/o"), &error));
        QVERIFY(error.toString().startsWith(text("无法读取加密临时结果：%1").left(9)));
        // "p" holds "abc", not a container; the call must still fail cleanly without an error
        // pointer.
        QVERIFY(!store::decryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/o"), nullptr));
    }

    void firstUseCreatesOnePrivateKey()
    {
        // The profile is fresh, so this seal is the first use of the key store.
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(!seal(QByteArray("first")).isEmpty());
        QVERIFY(QFileInfo(configFolder()).isDir());
        QVERIFY(QFile::exists(iniPath()));
        // The key lock file is gone once sealing finishes.
        QVERIFY(!QFile::exists(configFolder() + QLatin1Char('/') + QLatin1String(store::kMasterKeyLockFileName)));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(iniPath()).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(configFolder()).permissions() & others, QFileDevice::Permissions());
        // The folder holds only the key file, and the file holds a single setting.
        QCOMPARE(QDir(configFolder()).entryList(QDir::Files), QStringList{QLatin1String(store::kMasterKeyFileName)});

        QSettings settings(iniPath(), QSettings::IniFormat);
        QCOMPARE(settings.allKeys(), QStringList{QLatin1String(store::kMasterKeySetting)});
        const QByteArray stored = settings.value(QLatin1String(store::kMasterKeySetting)).toByteArray();
        // The setting is Base64 of a value protected by UserDataProtection; unwrapped, it must
        // give a 32-byte master key.
        const std::optional<QByteArray> key = UserDataProtection::unprotect(QByteArray::fromBase64(stored));
        QVERIFY(key.has_value());
        QCOMPARE(key->size(), 32);

        // Later operations use the same key: an earlier container still opens, the value is unchanged.
        const QByteArray container = seal(QByteArray("second"));
        QByteArray opened;
        QCOMPARE(open(container, &opened), QString());
        QCOMPARE(opened, QByteArray("second"));
        // The stored value is byte-for-byte the same after the second seal, so the key was reused
        // and not rewritten.
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(QLatin1String(store::kMasterKeySetting)).toByteArray(), stored);
    }

    void aKeyThatCanNoLongerOpenIsKeptWhileSealedResultsNeedIt()
    {
        // A result sealed by a running session waits in the cache.
        const QString cached = repairOutputPath()
            + QStringLiteral("/session-00000000-0000-4000-8000-000000000001/00000000-0000-4000-8000-000000000002/result.drcache");
        // A container waiting under repairOutputPath() counts as a sealed result that still needs
        // the current key.
        QVERIFY(QDir().mkpath(QFileInfo(cached).absolutePath()));
        const QByteArray container = seal(QByteArray("sealed before the key was lost"));
        QVERIFY(!container.isEmpty());
        QVERIFY(writeBytes(cached, container));
        const QByteArray before = readBytes(iniPath());
        // The wrapping key goes away: the stored value can never open again.
        QVERIFY(QDir(UserDataProtection::keyFolderPath()).removeRecursively());

        // Keeps only the text before %1, since the error code in the message can vary.
        const QString unlockPrefix = text("用户数据保护无法解锁临时结果主密钥（错误 %1）").section(QStringLiteral("%1"), 0, 0);
        QVERIFY(open(container).startsWith(unlockPrefix));
        UiText error;
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/new.drcache"), &error));
        QVERIFY(error.toString().startsWith(unlockPrefix));
        QVERIFY(!QFile::exists(work_ + QStringLiteral("/new.drcache")));
        // While the cached result exists, both opening and sealing fail, the key store stays
        // untouched and no replacement is reported.
        QCOMPARE(readBytes(iniPath()), before);
        QVERIFY(!store::takeMasterKeyReplacedNotice());

        // Once nothing sealed is left, the next seal makes a new key instead of failing for ever,
        // and says so once.
        QVERIFY(QFile::remove(cached));
        // With the cached result gone, sealing makes a new key. The notice is true on the first
        // take and false afterwards.
        QVERIFY(store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/new.drcache"), &error));
        QVERIFY(readBytes(iniPath()) != before);
        QVERIFY(store::takeMasterKeyReplacedNotice());
        QVERIFY(!store::takeMasterKeyReplacedNotice());
        QByteArray opened;
        QCOMPARE(open(readBytes(work_ + QStringLiteral("/new.drcache")), &opened), QString());
        QCOMPARE(opened, QByteArray("abc"));
        QVERIFY(!seal(QByteArray("later")).isEmpty());
        QVERIFY(!store::takeMasterKeyReplacedNotice());

        // A damaged stored value is treated the same way.
        QSettings settings(iniPath(), QSettings::IniFormat);
        // 80 random bytes do not unwrap as a protected value, so the stored key cannot be opened.
        settings.setValue(QLatin1String(store::kMasterKeySetting), randomBytes(80).toBase64());
        settings.sync();
        QVERIFY(writeBytes(cached, container));
        const QByteArray damaged = readBytes(iniPath());
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/other.drcache"), &error));
        // With a cached result present again, the damaged value is kept and sealing fails; once
        // the result is removed, a new key replaces it.
        QCOMPARE(readBytes(iniPath()), damaged);
        QVERIFY(QFile::remove(cached));
        QVERIFY(store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/other.drcache"), &error));
        QVERIFY(store::takeMasterKeyReplacedNotice());
    }

    void aWrappingKeyOthersCouldReadIsRefusedAndKept()
    {
        const QByteArray container = seal(QByteArray("sealed"));
        QVERIFY(!container.isEmpty());
        const QString keyFile = UserDataProtection::keyFilePath();
        const QByteArray key = readBytes(keyFile);
        const QByteArray stored = readBytes(iniPath());
        QCOMPARE(key.size(), 32);
        // Makes the wrapping key file readable by group and others (0644).
        QVERIFY(::chmod(QFile::encodeName(keyFile).constData(), 0644) == 0);

        const QString refused = text("用户数据保护密钥文件 %1 的权限不安全（只允许当前用户读写），已拒绝使用").arg(keyFile);
        QCOMPARE(open(container), refused);
        UiText error;
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/new.drcache"), &error));
        // Both open and seal refuse with a text naming the key file; the key file and the stored
        // master key stay as they were.
        QCOMPARE(error.toString(), refused);
        QCOMPARE(readBytes(keyFile), key);
        QCOMPARE(readBytes(iniPath()), stored);
        QVERIFY(!store::takeMasterKeyReplacedNotice());

        // Put right by the user, the same key opens the earlier result again.
        QVERIFY(::chmod(QFile::encodeName(keyFile).constData(), 0600) == 0);
        // After chmod 0600 the same wrapping key works again, so refusing it destroyed nothing.
        QByteArray opened;
        QCOMPARE(open(container, &opened), QString());
        QCOMPARE(opened, QByteArray("sealed"));
    }

    void aProtectedKeyOfTheWrongLengthIsRefused()
    {
        QVERIFY(QDir().mkpath(configFolder()));
        QSettings settings(iniPath(), QSettings::IniFormat);
        // A correctly protected value holding only 16 bytes; the store accepts only a 32-byte
        // master key.
        settings.setValue(QLatin1String(store::kMasterKeySetting), UserDataProtection::protect(randomBytes(16)).toBase64());
        settings.sync();
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        UiText error;
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/c.drcache"), &error));
        QCOMPARE(error.toString(), text("受保护的主密钥长度无效"));
    }

    void anUnreadableKeyStoreIsNeverOverwritten()
    {
        // A key store that exists but cannot be read (here a folder in its place) must not be
        // mistaken for a first use.
        QVERIFY(QDir().mkpath(iniPath()));
        // A folder is put at the key file's path, so the store exists but cannot be read as
        // settings.
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        UiText error;
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/c.drcache"), &error));
        QCOMPARE(error.toString(), text("无法读取应用私有主密钥存储"));
        // The folder is still there: the failure did not lead to a new key store being written
        // over it.
        QVERIFY(QFileInfo(iniPath()).isDir());
    }

    // A link put in place of the key file or of its folder is refused with a text naming it, and
    // what it points at (a file or folder of the user's) keeps its content and mode.
    void linksInTheKeyStoreAreNeverWrittenThrough()
    {
        // The link target has mode 0644 and its own content; neither may change.
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        const QString notes = profile_->filePath(QStringLiteral("notes.txt"));
        const QByteArray notesText = "the user's own notes\n";
        QVERIFY(writeBytes(notes, notesText));
        QVERIFY(::chmod(QFile::encodeName(notes).constData(), 0644) == 0);
        QVERIFY(QDir().mkpath(configFolder()));
        QVERIFY(QFile::link(notes, iniPath()));
        UiText error;
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/c.drcache"), &error));
        QCOMPARE(error.toString(), QStringLiteral("“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入").arg(iniPath()));
        QCOMPARE(readBytes(notes), notesText);
        // modeOf uses lstat on the target path itself, so this reads the notes file's own mode.
        QCOMPARE(modeOf(notes), 0644);
        QVERIFY(QFileInfo(iniPath()).isSymLink());
        QVERIFY(!QFile::exists(work_ + QStringLiteral("/c.drcache")));

        // The folder itself a link to a folder of the user's: neither narrowed nor written into.
        QVERIFY(QDir(configFolder()).removeRecursively());
        // The configuration folder is now a link to a folder of the user's with mode 0755. It must
        // not be narrowed to owner-only or get a key or lock file.
        const QString documents = profile_->filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(writeBytes(documents + QStringLiteral("/letter.txt"), "dear"));
        QVERIFY(::chmod(QFile::encodeName(documents).constData(), 0755) == 0);
        QVERIFY(QFile::link(documents, configFolder()));
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/c.drcache"), &error));
        QVERIFY2(error.toString().contains(QStringLiteral("文件夹“%1”是符号链接").arg(configFolder())), qPrintable(error.toString()));
        QCOMPARE(modeOf(documents), 0755);
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("letter.txt")});
        QCOMPARE(readBytes(documents + QStringLiteral("/letter.txt")), QByteArray("dear"));
    }

    void aHeldKeyLockFailsAfterWaiting()
    {
        QVERIFY(QDir().mkpath(configFolder()));
        // A QLockFile held on the key lock path makes the store's own locking fail after its wait.
        QLockFile other(configFolder() + QLatin1Char('/') + QLatin1String(store::kMasterKeyLockFileName));
        QVERIFY(other.tryLock(0));
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        UiText error;
        QVERIFY(!store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/c.drcache"), &error));
        QCOMPARE(error.toString(), text("无法锁定应用私有主密钥存储"));
    }

    // A wrapping key cut short (a crash or a full disk while it was written) blocked every seal
    // with "error 22". It is set aside, a new key is made even while a result sealed under the old
    // one waits in the cache, that result is reported as unreadable, and the user is told once.
    // Last: once a key was set aside, this process treats every value that fails to open so.
    void aDamagedWrappingKeyIsSetAsideAndSealingGoesOn()
    {
        // A result in a session folder of the cache, sealed before the wrapping key is damaged.
        const QString cached = repairOutputPath()
            + QStringLiteral("/session-00000000-0000-4000-8000-000000000001/00000000-0000-4000-8000-000000000003/result.drcache");
        QVERIFY(QDir().mkpath(QFileInfo(cached).absolutePath()));
        const QByteArray container = seal(QByteArray("sealed before the key was damaged"));
        QVERIFY(!container.isEmpty());
        QVERIFY(writeBytes(cached, container));
        const QString keyFile = UserDataProtection::keyFilePath();
        const QByteArray key = readBytes(keyFile);
        QCOMPARE(key.size(), 32);
        // Cuts the wrapping key to 7 of its 32 bytes.
        QVERIFY(QFile(keyFile).resize(7));
        // The short wait ensures the cached container's modification time is earlier than that of
        // the new key.
        QTest::qWait(20); // the container is older than the replacement by the clock's measure

        UiText error;
        QVERIFY(writeBytes(work_ + QStringLiteral("/p"), "abc"));
        QVERIFY2(store::encryptFile(work_ + QStringLiteral("/p"), work_ + QStringLiteral("/new.drcache"), &error),
                 qPrintable(error.toString()));
        // The damaged key is moved to a file whose name starts with "wrapping.key.damaged-"; the
        // notice returns that path once and then an empty string.
        const QString aside = store::takeSetAsideKeyNotice();
        QVERIFY2(QFileInfo(aside).fileName().startsWith(QStringLiteral("wrapping.key.damaged-")), qPrintable(aside));
        // The set-aside file keeps the 7 damaged bytes, and a new 32-byte wrapping key takes its
        // place.
        QCOMPARE(readBytes(aside), key.left(7));
        QCOMPARE(readBytes(keyFile).size(), 32);
        QVERIFY(store::takeMasterKeyReplacedNotice());
        QVERIFY(!store::takeMasterKeyReplacedNotice());
        QCOMPARE(store::takeSetAsideKeyNotice(), QString());

        QByteArray opened;
        QCOMPARE(open(readBytes(work_ + QStringLiteral("/new.drcache")), &opened), QString());
        QCOMPARE(opened, QByteArray("abc"));
        const QString output = work_ + QStringLiteral("/old.bin");
        // The cached container was sealed under the old key, so opening it fails with a dedicated
        // text and writes no output.
        QVERIFY(!store::decryptFile(cached, output, &error));
        QCOMPARE(error.toString(), text("此临时结果由已无法解锁的旧密钥封存，无法再打开；请重新修复原文件"));
        QVERIFY(!QFile::exists(output));
        QVERIFY(!seal(QByteArray("later")).isEmpty());
        // Later seals use the new key without reporting another replacement.
        QVERIFY(!store::takeMasterKeyReplacedNotice());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(EncryptedFileStoreTest)
#include "encrypted_file_store_test.moc"
