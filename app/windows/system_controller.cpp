#include "windows/system_controller.h"

#include "core/dark_palette.h"

#include <QApplication>

void SystemController::changeThemeMode() {
    QApplication::setPalette(darkPalette());
    themeMode.set(ThemeMode::Dark);
}
