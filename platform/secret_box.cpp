/*
 * Seals small secrets with libsodium's secretbox under a random key kept in a file. seal() and
 * open() both get the key through loadKey(), which caches it in m_key; only seal() may create one.
 * A sealed value is a version byte, the nonce, then the authenticated ciphertext, and open()
 * relies on exactly that layout.
 */
#include "platform/secret_box.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#ifdef Q_OS_WIN
#include "platform/win32/dpapi_secret_box.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace marvik::platform {

namespace {

constexpr char kFormatVersion = 1;

bool sodiumReady() {
    // Runs once per process; sodium_init returns 1 when already initialised, which counts as ready
    // too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Writes a fresh key so that the file never exists with looser permissions.
bool writeNewKey(const QString &path, const QByteArray &key) {
    QDir().mkpath(QFileInfo(path).absolutePath());
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(key) == key.size() && file.flush();
#else
    // The old file is unlinked first because O_EXCL refuses an existing name, and mode 0600
    // applies only to a file that open creates.
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A short write or a failed fsync counts as failure, so that nothing is sealed under a key
    // that may not be on disk.
    const bool ok = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

} // namespace

SodiumSecretBox::SodiumSecretBox(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) {}

SodiumSecretBox::~SodiumSecretBox() {
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
}

bool SodiumSecretBox::loadKey(bool createIfMissing) {
    if (m_key.size() == crypto_secretbox_KEYBYTES)
        return true;
    if (!sodiumReady())
        return false;
    QFile file(m_keyFilePath);
    if (file.open(QIODevice::ReadOnly)) {
        // One byte more than a key is asked for, so that a file that is too long shows up as a
        // wrong size instead of being cut to fit.
        QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
        file.close();
        if (key.size() == crypto_secretbox_KEYBYTES) {
            // Someone widened the file's mode: take it back to the owner only.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            m_key = key;
            return true;
        }
        sodium_memzero(key.data(), size_t(key.size()));
        qWarning() << "secret key file is damaged; a new key is made";
    } else if (file.exists()) {
        // Stops even when creation is allowed: a new key would replace the unreadable one, and
        // everything sealed under it would be lost.
        qWarning() << "secret key file cannot be read";
        return false;
    }
    // Reached when the file is missing or has the wrong size: open() ends here, seal() goes on to
    // write a new key.
    if (!createIfMissing)
        return false;
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    if (!writeNewKey(m_keyFilePath, key)) {
        qWarning() << "secret key file cannot be written";
        sodium_memzero(key.data(), size_t(key.size()));
        return false;
    }
    m_key = key;
    return true;
}

std::optional<QByteArray> SodiumSecretBox::seal(const QByteArray &plain) {
    if (!loadKey(true))
        return std::nullopt;
    // 1 + 24 + 16 bytes of overhead: a 5-byte secret becomes 46 bytes.
    QByteArray out(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    out[0] = kFormatVersion;
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + 1);
    // A nonce must not repeat under one key. Drawn at random each time, it also makes equal
    // secrets seal to different bytes.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), quint64(plain.size()),
                          nonce, reinterpret_cast<const unsigned char *>(m_key.constData()));
    return out;
}

std::optional<QByteArray> SodiumSecretBox::open(const QByteArray &sealed) {
    constexpr qsizetype header = 1 + crypto_secretbox_NONCEBYTES;
    // An empty secret seals to 41 bytes, so anything shorter cannot be valid.
    if (sealed.size() < header + qsizetype(crypto_secretbox_MACBYTES) || sealed[0] != kFormatVersion)
        return std::nullopt;
    // Without a key nothing sealed can be opened: do not make one just to fail.
    if (!loadKey(false))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData() + 1);
    QByteArray plain(sealed.size() - header - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // Fails for a wrong key or any changed byte after the version. An empty secret yields an empty
    // array, distinct from nullopt.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, quint64(sealed.size() - header),
                                   nonce, reinterpret_cast<const unsigned char *>(m_key.constData())) != 0)
        return std::nullopt;
    return plain;
}

std::unique_ptr<SecretBox> makeSecretBox(const QString &keyFilePath) {
#ifdef Q_OS_WIN
    Q_UNUSED(keyFilePath);
    return std::make_unique<DpapiSecretBox>();
#else
    return std::make_unique<SodiumSecretBox>(keyFilePath);
#endif
}

} // namespace marvik::platform
