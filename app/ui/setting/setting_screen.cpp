/*
 * Assembles a settings page from the parts set in SettingScreen: app bar, body and optional bottom
 * part go into one column, whose widget is then wrapped into the page. The edit pointer decides
 * what the back arrow does, and scrolls decides whether the body sits in a scroll area. The two
 * functions at the end make the button and text widgets for such screens.
 */
#include "ui/setting/setting_screen.h"

#include "core/page.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/dialog/close_actions.h"
#include "ui/setting/setting_edit_controller.h"
#include "windows/stateful_window.h"

#include <QScrollArea>
#include <QVBoxLayout>

// body must be set before the call, while bottom may stay null. Returns null when scrolls is
// false.
QScrollArea *SettingScreen::build(Page *page) const {
    auto *screen = new QWidget;
    screen->setObjectName(objectName + QStringLiteral("Screen"));
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, background);
    screen->setPalette(palette);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MarvikAppbarOptions header;
    header.appbarTitle = title;
    const QPointer<Page> self(page);
    std::function<void()> onBack = [self] { closePageIfTop(self); };
    if (edit) {
        // With a controller the arrow no longer closes the page directly: it passes the result of
        // checkData to settingLeaveAction. Because of the QPointer, a tap after the controller's
        // destruction does nothing.
        edit->guard().attach(page);
        const QPointer<SettingEditController> controller = edit;
        onBack = [controller] {
            if (controller)
                settingLeaveAction(controller->checkData());
        };
    }
    column->addWidget(new MarvikAppbar(onBack, 0, header));
    QScrollArea *scroll = nullptr;
    if (scrolls) {
        scroll = new QScrollArea;
        scroll->setObjectName(objectName + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setPalette(palette);
        scroll->viewport()->setPalette(palette);
        body->setAutoFillBackground(false);
        scroll->setWidget(body);
        // Stretch 1 gives the body the height left by the other parts, which keeps bottom at the
        // lower edge.
        column->addWidget(scroll, 1);
    } else {
        column->addWidget(body, 1);
    }
    if (bottom)
        column->addWidget(bottom);
    StatefulWindow::wrap(page, screen);
    return scroll;
}

BottomButton *settingBottomButton(const QString &objectName, const QString &text,
                                  std::function<void()> onTap) {
    auto *button = new BottomButton(text, 16, std::move(onTap));
    button->tapArea()->setObjectName(objectName);
    return button;
}

CustomText *settingText(const QString &text, double size, const QColor &color, const QString &family) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    style.fontFamily = family;
    return new CustomText(text, style);
}
