#pragma once

#include <QString>

// The application's own font families "Medium" and "Light", loaded from the system's Nanum
// font files at start-up. QFont("Medium") resolves to them through font substitution.
class AppFonts {
public:
    static inline const QString medium = QStringLiteral("Medium");
    static inline const QString light = QStringLiteral("Light");

    // Idempotent; false when a font file could not be loaded (the default font is used then).
    static bool load();
    // The real family behind "Medium" or "Light" (the name itself when unknown).
    static QString family(const QString &name);
};
