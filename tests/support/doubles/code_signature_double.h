#pragma once

#include "platform/code_signature.h"

#include <QHash>
#include <QStringList>

namespace marvik::platform {

// Answers from a table: a file's signer, or unsigned. Records every check.
class CodeSignatureDouble : public CodeSignatureVerifier {
    Q_OBJECT
public:
    using CodeSignatureVerifier::CodeSignatureVerifier;

    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override;

    QHash<QString, QString> signers; // file path -> publisher; absent: unsigned
    QStringList checked;             // file paths in the order they were checked
};

} // namespace marvik::platform
