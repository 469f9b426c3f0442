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
        tls.addCaCertificates(certificates);
    }
    return tls;
}
