#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace marvik::platform {

// Protects secrets at rest (the password, the token, the SIP account) so that
// only the same user on the same machine can read them back.
class SecretBox {
public:
    virtual ~SecretBox() = default;
    // The protected form of plain, or nothing when protection is unavailable.
    virtual std::optional<QByteArray> seal(const QByteArray &plain) = 0;
    // The plain value, or nothing when sealed is damaged or was made with another key.
    virtual std::optional<QByteArray> open(const QByteArray &sealed) = 0;
};

// libsodium secretbox (XSalsa20-Poly1305) with a random key kept in keyFilePath,
// made with mode 0600 on first use. Sealed form: version byte, nonce, box.
class SodiumSecretBox : public SecretBox {
public:
    explicit SodiumSecretBox(QString keyFilePath);
    ~SodiumSecretBox() override;
    SodiumSecretBox(const SodiumSecretBox &) = delete;
    SodiumSecretBox &operator=(const SodiumSecretBox &) = delete;

    std::optional<QByteArray> seal(const QByteArray &plain) override;
    std::optional<QByteArray> open(const QByteArray &sealed) override;

    QString keyFilePath() const { return m_keyFilePath; }

private:
    bool loadKey(bool createIfMissing);

    QString m_keyFilePath;
    QByteArray m_key;
};

// The platform's protection: DPAPI on Windows, else libsodium with the key file.
std::unique_ptr<SecretBox> makeSecretBox(const QString &keyFilePath);

} // namespace marvik::platform
