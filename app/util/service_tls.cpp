#include "util/service_tls.h"

#include "util/app_settings.h"
#include "util/cprint.h"

#include <future>
#include <optional>

namespace {

struct Trust {
    SystemCaReader reader = [] { return QSslConfiguration::systemCaCertificates(); };
    std::shared_future<QList<QSslCertificate>> system;
    // The configuration made for this extra CA file.
    std::optional<QString> madeFor;
    QSslConfiguration tls;
};

Trust &trust() {
    static Trust instance;
    return instance;
}

const std::shared_future<QList<QSslCertificate>> &systemCas() {
    Trust &t = trust();
    if (!t.system.valid())
        t.system = std::async(std::launch::async, t.reader).share();
    return t.system;
}

} // namespace

void prepareServiceTls() {
    systemCas();
}

void setSystemCaReader(SystemCaReader reader) {
    Trust &t = trust();
    // A read still running finishes with the reader it began with.
    if (t.system.valid())
        t.system.wait();
    t.reader = std::move(reader);
    t.system = {};
    t.madeFor.reset();
}

QSslConfiguration serviceTls() {
    Trust &t = trust();
    const QString extra = AppSettings::current().extraCaFile;
    if (t.madeFor == extra)
        return t.tls;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (certificates.isEmpty())
            cprint(QStringLiteral("tls: no certificate in ") + extra);
        // Any change to the CA list ends Qt's on-demand reading of the system's store, so the
        // system CAs are named along with the extra one.
        tls.setCaCertificates(systemCas().get() + certificates);
    }
    t.tls = tls;
    t.madeFor = extra;
    return tls;
}
