#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TestCa;

// Installers made at test time: a tiny PE program, signed with osslsigncode by a code-signing
// certificate of the test CA for the expected publisher, by another publisher, by a self-signed
// impostor of the same name, by certificates of the test CA whose organisation holds
// "/CN=<publisher>" (with a common name of their own, and with none), unsigned, and tampered with
// after signing. Each carries the version newerVersion in its version block; signedAt() signs one
// of another version (or of none) for the publisher.
class SignedInstallers {
public:
    static inline const QString publisher = QStringLiteral("Tarnwell Inc.");
    // Newer than any build of the program.
    static inline const QString newerVersion = QStringLiteral("99.0.0.1");

    // Empty result (and a warning) when openssl or osslsigncode fail.
    static std::unique_ptr<SignedInstallers> create(const TestCa &ca);

    // "signed", "unsigned", "other", "impostor", "posing", "posingWithoutCn", "tampered".
    QByteArray bytes(const QString &kind) const;
    QString filePath(const QString &kind) const { return path(kind + QStringLiteral(".exe")); }
    // Signed by the publisher, with this version ("1.2.3.4") in its version block, or with no
    // block when it is empty; empty bytes when signing fails.
    QByteArray signedAt(const QString &version);

private:
    SignedInstallers() = default;
    // subject in openssl's "-subj" form.
    bool makeSigner(const TestCa &ca, const QString &name, const QString &subject, bool byCa);
    bool sign(const QString &signer, const QString &out, const QString &in = QStringLiteral("unsigned.exe"));
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    int m_made = 0;
};
