/*
 * Checks a file's signature on a worker thread and reports the verdict through a callback on the
 * verifier's own thread. The path is made absolute and copied before the worker starts, and the
 * result travels back in a shared outcome that is read only after the thread has finished.
 */
#include "platform/win32/authenticode_verifier.h"

#include "platform/win32/authenticode.h"

#include <QFileInfo>
#include <QPointer>
#include <QThread>

namespace marvik::platform {

void AuthenticodeVerifier::verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                                  Handler onResult) {
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    const std::wstring path = QFileInfo(filePath).absoluteFilePath().toStdWString();
    // Both lambdas hold this object: the worker writes it and the finished handler reads it
    // afterwards, so no lock is needed.
    auto outcome = std::make_shared<AuthenticodeOutcome>();
    // WinVerifyTrust can take a while; it runs off the UI thread and answers here.
    QThread *worker = QThread::create([outcome, path] { *outcome = verifyAuthenticode(path); });
    connect(worker, &QThread::finished, this, [=] {
        worker->deleteLater();
        CodeSignatureResult r;
        r.publisher = QString::fromStdWString(outcome->signer);
        // An empty expectation has to fail first: a trusted file can have an empty signer, and the
        // two empty names would compare equal below.
        if (expectedPublisher.isEmpty())
            r.error = QStringLiteral("no expected publisher");
        else if (!outcome->trusted)
            r.error = QStringLiteral("the file has no valid signature (0x%1)")
                          .arg(quint32(outcome->status), 8, 16, QLatin1Char('0'));
        else if (r.publisher != expectedPublisher)
            r.error = QStringLiteral("signed by %1, not by %2").arg(r.publisher, expectedPublisher);
        else
            r.valid = true;
        if ((!hadContext || guard) && onResult)
            onResult(r);
    });
    worker->start();
}

} // namespace marvik::platform
