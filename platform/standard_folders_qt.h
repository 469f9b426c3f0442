#pragma once

#include "platform/standard_folders.h"

#include <QTemporaryDir>

#include <memory>

namespace marvik::platform {

// StandardFolders from QStandardPaths; the private folder is a QTemporaryDir
// (mode 0700 on Unix, inside the user's own temporary folder on Windows),
// removed when this object goes.
class QtStandardFolders : public StandardFolders {
public:
    QString temporary() const override;
    QString downloads() const override;
    QString documents() const override;
    QString pictures() const override;
    QString support() const override;
    QString library() const override;
    QString privateTemporary() override;

private:
    std::unique_ptr<QTemporaryDir> m_private;
};

} // namespace marvik::platform
