/*
 * Builds a navigator that application code reaches through NavigationService, and tears it down in
 * an order that keeps that service from holding a dead pointer. The free functions find the top
 * dialog's parts by object name or type, and give an empty string or false when there is no match.
 */
#include "navigator_fixture.h"

#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"

#include <QTest>

NavigatorFixture::NavigatorFixture(QSize size, const QString &firstPageName)
    : navigator(std::make_unique<Navigator>()) {
    navigator->resize(size);
    navigator->show();
    // With an empty name firstPage stays null and the navigator starts without a page.
    if (!firstPageName.isEmpty()) {
        firstPage = new Page;
        firstPage->setObjectName(firstPageName);
        navigator->push(firstPage);
    }
    NavigationService::instance().setNavigator(navigator.get());
}

NavigatorFixture::~NavigatorFixture() {
    // Uninstalled before the navigator is destroyed, so code run by the deletions below cannot
    // reach it through the service.
    NavigationService::instance().setNavigator(nullptr);
    navigator.reset();
    // What the screens left for deletion goes before the controllers it may still point to, and
    // what the controllers leave goes after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Get::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString topDialogMessage(const Navigator &navigator) {
    QWidget *dialog = navigator.topDialog();
    auto *text = dialog ? dialog->findChild<CustomText *>(QStringLiteral("popupMessage")) : nullptr;
    return text ? text->text() : QString();
}

QString topPopupMessage(const Navigator &navigator) {
    auto *popup = qobject_cast<CommonPopup *>(navigator.topDialog());
    if (!popup)
        return {};
    const auto texts = popup->findChildren<CustomText *>();
    return texts.isEmpty() ? QString() : texts.first()->text();
}

bool pressTopDialog(Navigator &navigator, const QString &button, int timeoutMs) {
    QWidget *dialog = navigator.topDialog();
    auto *tap = dialog ? dialog->findChild<CInkWell *>(button) : nullptr;
    if (!tap)
        return false;
    QTest::mouseClick(tap, Qt::LeftButton);
    // The click may delete the dialog, so its pointer is compared but not dereferenced from here
    // on. Another dialog taking its place on top also counts as gone.
    return QTest::qWaitFor([&navigator, dialog] { return navigator.topDialog() != dialog; }, timeoutMs);
}
