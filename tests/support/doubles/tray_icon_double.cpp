/*
 * Keeps the menu as data and runs its actions on request, provided the context given with the menu
 * is still alive.
 */
#include "tray_icon_double.h"

namespace marvik::platform {

void TrayIconDouble::setMenu(const QList<TrayMenuEntry> &entries, QObject *context) {
    this->entries = entries;
    m_context = context;
    // Remembered because a null m_context alone could mean either no context or a destroyed one.
    m_hadContext = context != nullptr;
}

void TrayIconDouble::showMessage(const QString &title, const QString &text, const QString &iconPath) {
    messages << Message{title, text, iconPath};
}

QStringList TrayIconDouble::menuTexts() const {
    QStringList texts;
    for (const TrayMenuEntry &e : entries)
        texts << (e.separator ? QStringLiteral("-") : e.text);
    return texts;
}

bool TrayIconDouble::trigger(const QString &text) {
    for (const TrayMenuEntry &e : entries) {
        if (e.separator || e.text != text)
            continue;
        if ((!m_hadContext || m_context) && e.action)
            e.action();
        // True means the entry was found, even if its action was missing or withheld.
        return true;
    }
    return false;
}

} // namespace marvik::platform
