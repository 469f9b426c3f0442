#include "core/app_look.h"

#include "core/app_fonts.h"
#include "core/dark_palette.h"
#include "core/design_units.h"
#include "core/qt_translations.h"
#include "core/scroll_bar_style.h"

#include <QApplication>

void AppLook::apply() {
    ScrollBarStyle::install();
    QApplication::setPalette(darkPalette());
    AppFonts::load();
    QApplication::setFont(DesignUnits::font(AppFonts::medium, 15));
    // Qt's own texts (the file dialogs' buttons and columns) in Korean too.
    QtTranslations::install();
}
