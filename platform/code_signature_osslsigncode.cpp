/*
 * Decides whether a file is signed by an expected publisher by running up to three child
 * processes, each later one started from the callback of the one before. The first run gives a
 * verdict and a report; the serial number in that report picks one certificate out of the
 * signature that the second run extracts and the third prints. A shared Check travels through the
 * callbacks and keeps the refusal reason and the scratch folder alive between steps. A serial,
 * certificate or name that cannot be read ends as an empty publisher, which is never valid.
 */
#include "platform/code_signature_osslsigncode.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTimer>

namespace marvik::platform {

namespace {

// "5a:94:00:1f" and "5A94001F" alike: upper-case hex, no separators, no leading zeros.
QString normalSerial(QString serial) {
    serial.remove(QLatin1Char(':'));
    serial = serial.toUpper();
    // The size test keeps the last digit: "00:00" becomes "0000" and then "0", not an empty
    // string, which the callers take as no serial. "00:5a:94" ends as "5A94".
    while (serial.size() > 1 && serial.startsWith(QLatin1Char('0')))
        serial.remove(0, 1);
    return serial;
}

} // namespace

// One file's check as it goes through its steps; the answer goes once, later, to a live context.
struct OsslsigncodeVerifier::Check {
    QString file;
    QString expected;
    QPointer<QObject> context;
    // A null QPointer cannot tell a context that was never given from one destroyed since; this
    // flag does, so a call without a context still gets its answer.
    bool hadContext = false;
    Handler onResult;
    QTemporaryDir scratch; // the extracted signature, private to this user
    QString verifyError;   // why osslsigncode refused the file, empty when it accepted it
};

OsslsigncodeVerifier::OsslsigncodeVerifier(Options options, QObject *parent)
    : CodeSignatureVerifier(parent), m_options(std::move(options)) {}

QString OsslsigncodeVerifier::signerSerial(const QString &report) {
    const qsizetype section = report.indexOf(QLatin1String("Signer's certificate:"));
    if (section < 0)
        return {};
    // Multiline mode lets ^ and $ match at each line, so the serial must fill a line of its own.
    // The first such line after the heading counts: "Serial : 00:5A" gives "5A".
    static const QRegularExpression serial(QStringLiteral("^\\s*Serial\\s*:\\s*([0-9A-Fa-f:]+)\\s*$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = serial.match(report, section);
    return m.hasMatch() ? normalSerial(m.captured(1)) : QString();
}

QString OsslsigncodeVerifier::signerCommonName(const QList<QSslCertificate> &certificates,
                                               const QString &serial) {
    if (serial.isEmpty())
        return {};
    const QSslCertificate *signer = nullptr;
    for (const QSslCertificate &certificate : certificates) {
        if (normalSerial(QString::fromLatin1(certificate.serialNumber())) != serial)
            continue;
        // Two certificates of one serial in a signature: which one signed is not ours to guess.
        if (signer)
            return {};
        signer = &certificate;
    }
    if (!signer)
        return {};
    // A subject may carry several common names; with two there is no single name to compare, so
    // the publisher counts as unread.
    const QStringList names = signer->subjectInfo(QSslCertificate::CommonName);
    return names.size() == 1 ? names.first() : QString();
}

// Starts one program without blocking and reports through next: ok means a normal exit with code
// 0, output is what it wrote to standard output. The process is the verifier's child, so
// destroying the verifier drops the step and its callback.
void OsslsigncodeVerifier::run(const std::shared_ptr<Check> &check, const QString &program,
                               const QStringList &args, std::function<void(bool, const QByteArray &)> next) {
    auto *process = new QProcess(this);
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    // Killing makes QProcess emit finished with CrashExit, so a timeout reaches next as a failure
    // by the ordinary path. The timer is the process's child and goes with it.
    connect(timer, &QTimer::timeout, process, [process] { process->kill(); });
    connect(process, &QProcess::errorOccurred, this, [process, check, next](QProcess::ProcessError e) {
        // After a failed start finished is not emitted, so next is called here. A crash is
        // followed by finished; calling next for it here too would run the following step twice.
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        check->verifyError = QStringLiteral("cannot run the signature check: ") + process->errorString();
        next(false, {});
    });
    connect(process, &QProcess::finished, this, [process, next](int code, QProcess::ExitStatus status) {
        const QByteArray output = process->readAllStandardOutput();
        process->deleteLater();
        next(status == QProcess::NormalExit && code == 0, output);
    });
    timer->start(m_options.timeoutMs);
    process->start(program, args);
}

void OsslsigncodeVerifier::verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                                  Handler onResult) {
    auto check = std::make_shared<Check>();
    check->expected = expectedPublisher;
    check->context = context;
    check->hadContext = context != nullptr;
    check->onResult = std::move(onResult);
    auto answer = [this, check](const CodeSignatureResult &r) {
        // Always later, never inside verify(), so callers see one order.
        QTimer::singleShot(0, this, [check, r] {
            if ((!check->hadContext || check->context) && check->onResult)
                check->onResult(r);
        });
    };
    if (expectedPublisher.isEmpty()) {
        answer({false, {}, QStringLiteral("no expected publisher")});
        return;
    }
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        answer({false, {}, QStringLiteral("no such file: ") + filePath});
        return;
    }
    if (!check->scratch.isValid()) {
        answer({false, {}, QStringLiteral("no private folder for the signature check")});
        return;
    }
    check->file = info.absoluteFilePath();

    // The signer as the signature's own certificate says it, whatever osslsigncode made of it.
    const auto finish = [check, answer](const QString &publisher) {
        CodeSignatureResult r;
        r.publisher = publisher;
        // The stored reason comes first: a file refused by the first run stays invalid even when
        // its publisher equals the expected one, and the answer still carries that name. The
        // comparison is exact, letter case included.
        if (!check->verifyError.isEmpty())
            r.error = check->verifyError;
        else if (publisher.isEmpty())
            r.error = QStringLiteral("the signer cannot be read");
        else if (publisher != check->expected)
            r.error = QStringLiteral("signed by %1, not by %2").arg(publisher, check->expected);
        else
            r.valid = true;
        answer(r);
    };
    const QString signature = check->scratch.filePath(QStringLiteral("signature.der"));
    const auto readSigner = [this, check, finish, signature](const QString &serial) {
        run(check, m_options.program,
            {QStringLiteral("extract-signature"), QStringLiteral("-in"), check->file, QStringLiteral("-out"),
             signature},
            [this, check, finish, signature, serial](bool extracted, const QByteArray &) {
                if (!extracted) {
                    finish({});
                    return;
                }
                run(check, m_options.openssl,
                    {QStringLiteral("pkcs7"), QStringLiteral("-inform"), QStringLiteral("DER"),
                     QStringLiteral("-in"), signature, QStringLiteral("-print_certs")},
                    [finish, serial](bool printed, const QByteArray &pem) {
                        // The output may hold several certificates, such as the issuers of the
                        // signer's; the serial from the report decides which one counts, not the
                        // position in the list.
                        finish(printed ? signerCommonName(QSslCertificate::fromData(pem, QSsl::Pem), serial)
                                       : QString());
                    });
            });
    };

    QStringList args{QStringLiteral("verify"), QStringLiteral("-in"), check->file};
    if (!m_options.trustedCaFile.isEmpty())
        args << QStringLiteral("-CAfile") << m_options.trustedCaFile;
    run(check, m_options.program, args, [check, finish, readSigner](bool verified, const QByteArray &report) {
        // A reason already stored here means the program could not be started, which run recorded;
        // it is kept. A timeout or a non-zero exit gets this text instead.
        if (!verified && check->verifyError.isEmpty())
            check->verifyError = QStringLiteral("the file has no valid signature");
        const QString serial = signerSerial(QString::fromUtf8(report));
        if (serial.isEmpty()) {
            finish({});
            return;
        }
        // Also for a refused file: its signer is named in the answer.
        readSigner(serial);
    });
}

} // namespace marvik::platform
