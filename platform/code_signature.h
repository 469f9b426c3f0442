#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace marvik::platform {

struct CodeSignatureResult {
    bool valid = false; // signature intact, chain trusted, and issued to the expected publisher
    QString publisher;  // the signer's name (subject common name) when one could be read
    QString error;
};

// Checks the Authenticode signature of exactly the file that will be started.
class CodeSignatureVerifier : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const CodeSignatureResult &)>;

    using QObject::QObject;

    // Answers once, later, on this thread; never once context is gone. An empty
    // expected publisher accepts nothing.
    virtual void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                        Handler onResult) = 0;

    // The platform's verifier: WinVerifyTrust on Windows, osslsigncode elsewhere.
    static std::unique_ptr<CodeSignatureVerifier> createDefault(QObject *parent = nullptr);
};

} // namespace marvik::platform
