#pragma once

#include <QPalette>

// The application's one theme: dark, accent 0xFF1DC9A0, screens on 0xFF181818.
QPalette darkPalette();
