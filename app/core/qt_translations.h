#pragma once

// Qt's own texts (file dialogs, context menus, standard buttons) in Korean, from the translations
// Qt ships. Loaded once; false when the catalogue is not there, and Qt then speaks English.
namespace QtTranslations {
bool install();
}
