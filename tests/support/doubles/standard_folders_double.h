#pragma once

#include "platform/standard_folders.h"

namespace marvik::platform {

// Folders a test chooses; an empty field stands for a folder the platform lacks.
class StandardFoldersDouble : public StandardFolders {
public:
    QString temporary() const override { return temporaryPath; }
    QString downloads() const override { return downloadsPath; }
    QString documents() const override { return documentsPath; }
    QString pictures() const override { return picturesPath; }
    QString support() const override { return supportPath; }
    QString library() const override { return libraryPath; }
    QString privateTemporary() override { return privateTemporaryPath; }

    QString temporaryPath;
    QString downloadsPath;
    QString documentsPath;
    QString picturesPath;
    QString supportPath;
    QString libraryPath;
    QString privateTemporaryPath;
};

} // namespace marvik::platform
