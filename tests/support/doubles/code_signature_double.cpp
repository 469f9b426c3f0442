/*
 * Decides a signature check from the signers table at the time of the call and delivers the result
 * at a later turn of the event loop.
 */
#include "code_signature_double.h"

#include <QPointer>
#include <QTimer>

namespace marvik::platform {

void CodeSignatureDouble::verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                                 Handler onResult) {
    checked << filePath;
    CodeSignatureResult r;
    if (const auto it = signers.constFind(filePath); it != signers.constEnd()) {
        r.publisher = *it;
        // An empty expected publisher never matches, even for a signed file.
        r.valid = !expectedPublisher.isEmpty() && *it == expectedPublisher;
        if (!r.valid)
            r.error = QStringLiteral("signed by %1, not by %2").arg(*it, expectedPublisher);
    } else {
        r.error = QStringLiteral("the file has no valid signature");
    }
    QPointer<QObject> guard(context);
    // Tells a caller without a context, who is still answered, from one whose context died while
    // waiting, who is not.
    const bool hadContext = context != nullptr;
    QTimer::singleShot(0, this, [guard, hadContext, onResult, r] {
        if ((!hadContext || guard) && onResult)
            onResult(r);
    });
}

} // namespace marvik::platform
