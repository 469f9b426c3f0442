#pragma once

#include <QByteArray>

// The smallest PE32+ console program: one .text section holding "xor eax,eax; ret".
// Code-signing tests sign it with osslsigncode.
QByteArray tinyPe();
