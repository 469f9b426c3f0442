/*
 * Sets the dark palette before themeMode, so listeners to the mode already find the new colours.
 */
#include "windows/system_controller.h"

#include "core/widgets/dark_palette.h"

#include <QApplication>

void SystemController::changeThemeMode() {
    QApplication::setPalette(darkPalette());
    themeMode.set(ThemeMode::Dark);
}
