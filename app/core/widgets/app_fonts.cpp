#include "core/widgets/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#ifndef MARVIK_FONT_DIR
#define MARVIK_FONT_DIR "/usr/share/fonts/truetype/nanum"
#endif

namespace {

QHash<QString, QString> &families() {
    static QHash<QString, QString> map;
    return map;
}

bool loadOne(const QString &name, const QString &file) {
    if (families().contains(name))
        return true;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(MARVIK_FONT_DIR "/") + file);
    const QStringList loaded = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
    if (loaded.isEmpty())
        return false;
    families().insert(name, loaded.first());
    QFont::insertSubstitution(name, loaded.first());
    return true;
}

} // namespace

bool AppFonts::load() {
    const bool medium = loadOne(AppFonts::medium, QStringLiteral("NanumBarunGothic.ttf"));
    const bool light = loadOne(AppFonts::light, QStringLiteral("NanumGothic.ttf"));
    return medium && light;
}

QString AppFonts::family(const QString &name) {
    return families().value(name, name);
}
