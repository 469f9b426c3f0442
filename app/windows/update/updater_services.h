#pragma once

#include "platform/code_signature.h"
#include "platform/file_downloader.h"
#include "platform/standard_folders.h"

#include <memory>

// The platform parts the download updater works with; tests hand in their own.
struct UpdaterServices {
    std::unique_ptr<marvik::platform::FileDownloader> downloader;
    std::unique_ptr<marvik::platform::CodeSignatureVerifier> verifier;
    std::unique_ptr<marvik::platform::StandardFolders> folders;

    // The desktop's: the Qt downloader with the service's trust (serviceTls()),
    // the platform's signature check, and the private temporary folder of QStandardPaths.
    static UpdaterServices createDefault();
};
