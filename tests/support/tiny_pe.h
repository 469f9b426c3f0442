#pragma once

#include <QByteArray>
#include <QString>

// The smallest PE32+ console program: one .text section holding "xor eax,eax; ret". Code-signing
// tests sign it with osslsigncode. With a version ("1.2.3.4": major, minor, patch and build) it
// also carries a version block (VS_VERSIONINFO in a .rsrc section) whose fixed part gives it as
// the file and product version.
QByteArray tinyPe(const QString &version = {});
