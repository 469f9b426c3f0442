#include "util/service_tls.h"

#include "util/app_settings.h"
#include "util/cprint.h"

#include <QSslCertificate>

QSslConfiguration serviceTls() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString extra = AppSettings::current().extraCaFile;
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (certificates.isEmpty())
            cprint(QStringLiteral("tls: no certificate in ") + extra);
        // Any change to the CA list ends Qt's on-demand reading of the system's store, so the
        // system CAs are named along with the extra one.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + certificates);
    }
    return tls;
}
