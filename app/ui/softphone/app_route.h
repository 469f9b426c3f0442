#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

// The table of named routes.
class AppRoute {
public:
    // The page for the route name with its arguments, or nullptr for an unknown name.
    static QWidget *generateRoute(const QString &name, const QVariantMap &arguments);
};
