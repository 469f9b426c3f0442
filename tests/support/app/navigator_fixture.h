#pragma once

#include "scoped.h"

#include "controller/screen_hooks.h"
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "util/widgets/navigation_service.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <memory>

// A shown navigator installed as the application's navigator, with a first page under the screens
// a test opens: a Page named firstPage, none when the name is empty. Leaving the scope uninstalls
// and deletes it and removes every controller, with the deferred deletions on either side, and
// puts back the screens the controllers open as they were before (a test may set its own).
struct NavigatorFixture {
    explicit NavigatorFixture(QSize size = QSize(324, 720),
                              const QString &firstPage = QStringLiteral("home"));
    ~NavigatorFixture();
    NavigatorFixture(const NavigatorFixture &) = delete;
    NavigatorFixture &operator=(const NavigatorFixture &) = delete;

    Scoped<ScreenHooks> screenHooks{ScreenHooks::instance()};
    std::unique_ptr<Navigator> navigator;
    Page *firstPage = nullptr;
};

// The message of the dialog on top of navigator ("" when there is none).
QString topDialogMessage(const Navigator &navigator);
// The first text of the message dialog (or toast) on top of navigator, without its title ("" when
// there is none).
QString topPopupMessage(const Navigator &navigator);
// Clicks a button of the dialog on top ("popupConfirm", "popupNegative") and waits for that dialog
// to go; false when it has no such button or stays.
bool pressTopDialog(Navigator &navigator, const QString &button, int timeoutMs = 5000);
