#include "platform/user_data_protection.h"

#include "platform/secure_random.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olm::repair::UserDataProtection {

namespace {

constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr char kMagic[] = {'K', 'X', 'D', 'P', '\x01'};
constexpr std::size_t kMagicSize = sizeof kMagic;
constexpr char kKeyFileName[] = "wrapping.key";

struct WrappingKey {
    std::array<unsigned char, kKeySize> bytes{};
    ~WrappingKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The user's id is authenticated with every value: a value and key file copied into another
// account still fail there.
QByteArray associatedData()
{
    return QByteArray(kMagic, kMagicSize) + QByteArray("uid:") + QByteArray::number(static_cast<qulonglong>(::geteuid()));
}

QByteArray keyPath() { return QFile::encodeName(keyFilePath()); }

// Creates the key folder (0700) or tightens an existing one we own.
int prepareKeyFolder()
{
    const QString folder = keyFolderPath();
    if (folder.isEmpty())
        return ENOENT;
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return EACCES;
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return EPERM;
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return errno;
    return 0;
}

// What a damaged key file was, so that only that file is set aside, never a sound key another
// process published meanwhile.
struct DamagedKey {
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads the wrapping key. ENOENT when there is none yet; EINVAL for a key file of ours that holds
// no key (cut short, or grown), described in `damaged` when given; any other failure means a key
// exists that must not be replaced.
int readWrappingKey(WrappingKey& key, DamagedKey* damaged = nullptr)
{
    const QByteArray path = keyPath();
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    int result = 0;
    if (::fstat(fd, &info) != 0)
        result = errno;
    else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        result = EPERM; // a key others could have read no longer protects anything
    else if (info.st_size != static_cast<off_t>(kKeySize))
        result = EINVAL;
    if (damaged != nullptr) {
        damaged->device = info.st_dev;
        damaged->inode = info.st_ino;
    }
    std::size_t got = 0;
    while (result == 0 && got < kKeySize) {
        const ssize_t n = ::read(fd, key.bytes.data() + got, kKeySize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = n < 0 ? errno : EINVAL;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (result != 0)
        sodium_memzero(key.bytes.data(), key.bytes.size());
    return result;
}

int writeAll(int fd, const unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes a new wrapping key and publishes it with link(), which never replaces a file: when another
// process published one first, that one is read and used.
int createWrappingKey(WrappingKey& key)
{
    if (const int folder = prepareKeyFolder(); folder != 0)
        return folder;
    if (const int random = fillSecureRandom(key.bytes.data(), key.bytes.size()); random != 0)
        return random;

    std::array<unsigned char, 8> suffix{};
    if (const int random = fillSecureRandom(suffix.data(), suffix.size()); random != 0)
        return random;
    const QByteArray finalPath = keyPath();
    const QByteArray tempPath = finalPath + ".new-" + QByteArray(reinterpret_cast<const char*>(suffix.data()), 8).toHex();
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int result = writeAll(fd, key.bytes.data(), key.bytes.size());
    if (result == 0 && ::fsync(fd) != 0)
        result = errno;
    if (::close(fd) != 0 && result == 0)
        result = errno;
    if (result == 0 && ::link(tempPath.constData(), finalPath.constData()) != 0)
        result = errno;
    ::unlink(tempPath.constData());
    if (result == EEXIST)
        return readWrappingKey(key);
    if (result != 0)
        sodium_memzero(key.bytes.data(), key.bytes.size());
    return result;
}

std::mutex setAsideMutex;
QString setAsidePath;          // the last damaged key set aside, until the notice is taken
std::atomic<bool> setAsideThisRun{false};

// Renames a damaged key file to "wrapping.key.damaged-<UTC time>" beside it (never deleted: its
// bytes stay for whoever wants to look), when the file at the key's path is still that one.
// Returns 0 when nothing is left at the key's path.
int setDamagedKeyAside(const DamagedKey& damaged)
{
    const QByteArray path = keyPath();
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (info.st_dev != damaged.device || info.st_ino != damaged.inode)
        return 0; // already replaced by another process: that key is read next
    const QByteArray stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray aside = path + ".damaged-" + stamp + (attempt == 0 ? QByteArray() : "-" + QByteArray::number(attempt));
        // link() never replaces a file, so an earlier damaged key set aside in the same second stays.
        if (::link(path.constData(), aside.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            return errno == ENOENT ? 0 : errno;
        }
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            const int error = errno;
            ::unlink(aside.constData());
            return error;
        }
        const std::lock_guard<std::mutex> lock(setAsideMutex);
        setAsidePath = QFile::decodeName(aside);
        setAsideThisRun.store(true);
        return 0;
    }
    return EEXIST;
}

// Reads the key; a damaged key file is set aside first, leaving ENOENT (no key).
int readOrSetAside(WrappingKey& key)
{
    DamagedKey damaged;
    const int status = readWrappingKey(key, &damaged);
    if (status != EINVAL)
        return status;
    const int aside = setDamagedKeyAside(damaged);
    return aside != 0 ? aside : readWrappingKey(key);
}

void setCode(int* errorCode, int value)
{
    if (errorCode != nullptr)
        *errorCode = value;
}

} // namespace

QString keyFolderPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/korvex-data-protection");
}

QString keyFilePath()
{
    const QString folder = keyFolderPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kKeyFileName);
}

QByteArray protect(const QByteArray& plain, int* errorCode)
{
    if (sodium_init() < 0) {
        setCode(errorCode, ENOSYS);
        return {};
    }
    WrappingKey key;
    int status = readOrSetAside(key);
    if (status == ENOENT)
        status = createWrappingKey(key);
    if (status != 0) {
        setCode(errorCode, status);
        return {};
    }

    QByteArray blob(static_cast<qsizetype>(kMagicSize + kNonceSize) + plain.size() + static_cast<qsizetype>(kTagSize), '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    std::copy(kMagic, kMagic + kMagicSize, out);
    unsigned char* nonce = out + kMagicSize;
    if (const int random = fillSecureRandom(nonce, kNonceSize); random != 0) {
        setCode(errorCode, random);
        return {};
    }
    const QByteArray ad = associatedData();
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &sealedSize,
                                               reinterpret_cast<const unsigned char*>(plain.constData()),
                                               static_cast<unsigned long long>(plain.size()),
                                               reinterpret_cast<const unsigned char*>(ad.constData()),
                                               static_cast<unsigned long long>(ad.size()), nullptr, nonce,
                                               key.bytes.data());
    return blob;
}

std::optional<QByteArray> unprotect(const QByteArray& blob, int* errorCode)
{
    if (sodium_init() < 0) {
        setCode(errorCode, ENOSYS);
        return std::nullopt;
    }
    const auto minimum = static_cast<qsizetype>(kMagicSize + kNonceSize + kTagSize);
    if (blob.size() < minimum || !blob.startsWith(QByteArray(kMagic, kMagicSize))) {
        setCode(errorCode, EBADMSG);
        return std::nullopt;
    }
    WrappingKey key;
    // Opening never creates a key: a value sealed under a key that is gone cannot open anyway.
    // After a damaged key was set aside, a value that does not open was sealed under that one.
    if (const int status = readOrSetAside(key); status != 0) {
        setCode(errorCode, status != ENOENT ? status : setAsideThisRun.load() ? EKEYREVOKED : ENOKEY);
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(blob.constData());
    const unsigned char* nonce = in + kMagicSize;
    const auto sealedSize = static_cast<unsigned long long>(blob.size()) - kMagicSize - kNonceSize;
    QByteArray plain(static_cast<qsizetype>(sealedSize - kTagSize), '\0');
    const QByteArray ad = associatedData();
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainSize, nullptr,
                                                   nonce + kNonceSize, sealedSize,
                                                   reinterpret_cast<const unsigned char*>(ad.constData()),
                                                   static_cast<unsigned long long>(ad.size()), nonce,
                                                   key.bytes.data())
        != 0) {
        sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
        setCode(errorCode, setAsideThisRun.load() ? EKEYREVOKED : EBADMSG);
        return std::nullopt;
    }
    return plain;
}

QString takeSetAsideKeyNotice()
{
    const std::lock_guard<std::mutex> lock(setAsideMutex);
    QString path;
    path.swap(setAsidePath);
    return path;
}

} // namespace olm::repair::UserDataProtection
