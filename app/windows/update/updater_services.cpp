#include "windows/update/updater_services.h"

#include "platform/file_downloader_qt.h"
#include "platform/standard_folders_qt.h"
#include "util/app_settings.h"

#include <QSslCertificate>
#include <QSslConfiguration>

UpdaterServices UpdaterServices::createDefault() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (const QString extra = AppSettings::current().extraCaFile; !extra.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(extra));
    UpdaterServices services;
    services.downloader = std::make_unique<marvik::platform::QtFileDownloader>(tls);
    services.verifier = marvik::platform::CodeSignatureVerifier::createDefault();
    services.folders = std::make_unique<marvik::platform::QtStandardFolders>();
    return services;
}
