/*
 * Builds the default set of updater parts, each held by unique_ptr, so moving the struct into
 * UpdatingController hands over ownership of all three.
 */
#include "windows/update/updater_services.h"

#include "platform/file_downloader_qt.h"
#include "platform/standard_folders_qt.h"
#include "util/service_tls.h"

UpdaterServices UpdaterServices::createDefault() {
    UpdaterServices services;
    services.downloader = std::make_unique<marvik::platform::QtFileDownloader>(serviceTls());
    services.verifier = marvik::platform::CodeSignatureVerifier::createDefault();
    services.folders = std::make_unique<marvik::platform::QtStandardFolders>();
    return services;
}
