#include "platform/code_signature_osslsigncode.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace marvik::platform {

namespace {

// The value of CN in a one-line subject such as "/C=KR/O=Tarnwell/CN=Tarnwell Inc.".
QString commonNameOf(const QString &subject) {
    static const QRegularExpression attr(QStringLiteral("/([A-Za-z][A-Za-z0-9.]*)="));
    QRegularExpressionMatchIterator it = attr.globalMatch(subject);
    QList<QRegularExpressionMatch> marks;
    while (it.hasNext())
        marks << it.next();
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i].captured(1).compare(QLatin1String("CN"), Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype from = marks[i].capturedEnd();
        const qsizetype to = i + 1 < marks.size() ? marks[i + 1].capturedStart() : subject.size();
        return subject.mid(from, to - from).trimmed();
    }
    return {};
}

} // namespace

OsslsigncodeVerifier::OsslsigncodeVerifier(Options options, QObject *parent)
    : CodeSignatureVerifier(parent), m_options(std::move(options)) {}

QString OsslsigncodeVerifier::signerCommonName(const QString &report) {
    const qsizetype section = report.indexOf(QLatin1String("Signer's certificate:"));
    if (section < 0)
        return {};
    static const QRegularExpression subject(QStringLiteral("^\\s*Subject:\\s*(.*)$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = subject.match(report, section);
    return m.hasMatch() ? commonNameOf(m.captured(1).trimmed()) : QString();
}

void OsslsigncodeVerifier::verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                                  Handler onResult) {
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    auto answer = [this, guard, hadContext, onResult](const CodeSignatureResult &r) {
        // Always later, never inside verify(), so callers see one order.
        QTimer::singleShot(0, this, [guard, hadContext, onResult, r] {
            if ((!hadContext || guard) && onResult)
                onResult(r);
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

    QStringList args{QStringLiteral("verify"), QStringLiteral("-in"), info.absoluteFilePath()};
    if (!m_options.trustedCaFile.isEmpty())
        args << QStringLiteral("-CAfile") << m_options.trustedCaFile;

    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, process, [process] { process->kill(); });
    connect(process, &QProcess::errorOccurred, this, [process, answer](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        answer({false, {}, QStringLiteral("cannot run the signature check: ") + process->errorString()});
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this,
            [process, answer, expectedPublisher](int code, QProcess::ExitStatus status) {
                const QString report = QString::fromUtf8(process->readAll());
                process->deleteLater();
                CodeSignatureResult r;
                r.publisher = signerCommonName(report);
                if (status != QProcess::NormalExit)
                    r.error = QStringLiteral("the signature check did not finish");
                else if (code != 0)
                    r.error = QStringLiteral("the file has no valid signature");
                else if (r.publisher.isEmpty())
                    r.error = QStringLiteral("the signer cannot be read");
                else if (r.publisher != expectedPublisher)
                    r.error = QStringLiteral("signed by %1, not by %2").arg(r.publisher, expectedPublisher);
                else
                    r.valid = true;
                answer(r);
            });
    timer->start(m_options.timeoutMs);
    process->start(m_options.program, args);
}

} // namespace marvik::platform
