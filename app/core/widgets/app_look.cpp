#include "core/widgets/app_look.h"

#include "core/qt_translations.h"
#include "core/widgets/app_fonts.h"
#include "core/widgets/dark_palette.h"
#include "core/widgets/design_units.h"
#include "core/widgets/scroll_bar_style.h"

#include <QApplication>

void AppLook::apply() {
    ScrollBarStyle::install();
    QApplication::setPalette(darkPalette());
    AppFonts::load();
    QApplication::setFont(DesignUnits::font(AppFonts::medium, 15));
    // Qt's own texts (the file dialogs' buttons and columns) in Korean too.
    QtTranslations::install();
}
