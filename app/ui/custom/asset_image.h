#pragma once

#include <QPixmap>
#include <QString>

// Images are named by their asset path ("assets/images/arrow_back.png") and served from the
// module's resources.
inline QString assetResourcePath(const QString &assetPath) {
    return QStringLiteral(":/") + assetPath;
}
inline QPixmap assetImage(const QString &assetPath) {
    return QPixmap(assetResourcePath(assetPath));
}
