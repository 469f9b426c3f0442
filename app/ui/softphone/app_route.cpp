#include "ui/softphone/app_route.h"

QWidget *AppRoute::generateRoute(const QString &, const QVariantMap &) {
    return nullptr;
}
