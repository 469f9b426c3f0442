#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The version a Windows program carries in its own version block (VS_VERSIONINFO among its
// resources): the product version of the block's fixed part, as "major.minor.patch+build". None
// when the file is no PE program or holds no readable block. Every offset is checked against the
// file, so any bytes can be handed in.
std::optional<QString> peProductVersion(QByteArrayView file);
std::optional<QString> peProductVersionOf(const QString &path);
