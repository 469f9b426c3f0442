#include "ui/setting/setting_form.h"

#include "core/design_units.h"
#include "core/page.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/setting/setting_edit_controller.h"
#include "util/vc_color.h"
#include "windows/stateful_window.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

SettingBlock::SettingBlock(QWidget *content, QWidget *parent) : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
}

void SettingBlock::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = DesignUnits::r(10);
    painter.setPen(QPen(QColor::fromRgba(marvik::data::cardBorderColor), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

CustomText *settingHeading(const QString &title) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF888888);
    auto *heading = new CustomText(title, style);
    heading->setObjectName(QStringLiteral("settingHeading"));
    heading->setContentsMargins(DesignUnits::w(5), DesignUnits::h(20), 0, DesignUnits::h(8));
    return heading;
}

CustomText *settingNote(const QString &text) {
    CustomTextStyle style;
    style.fontSize = 12;
    style.fontColor = QColor(0xFF888888);
    style.fontFamily = QStringLiteral("Light");
    auto *note = new CustomText(text, style);
    note->setContentsMargins(DesignUnits::w(5), DesignUnits::h(8), 0, 0);
    return note;
}

SettingEditScreen settingEditScreen(Page *page, const QString &title, SettingEditController *controller) {
    SettingEditScreen built;
    controller->guard().attach(page);
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("settingEditScreen"));
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, VCColor::lightModeBg());
    screen->setPalette(palette);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<SettingEditController> c(controller);
    MarvikAppbarOptions bar;
    bar.appbarTitle = title;
    column->addWidget(new MarvikAppbar(
        [c] {
            if (c)
                settingLeaveAction(c->checkData());
        },
        0, bar));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingEditBody"));
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    built.body = new QVBoxLayout(content);
    built.body->setContentsMargins(DesignUnits::w(15), DesignUnits::h(10), DesignUnits::w(15), DesignUnits::h(30));
    built.body->setSpacing(0);
    built.scroll = new QScrollArea;
    built.scroll->setObjectName(QStringLiteral("settingEditScroll"));
    built.scroll->setFrameShape(QFrame::NoFrame);
    built.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    built.scroll->setWidgetResizable(true);
    built.scroll->setWidget(content);
    column->addWidget(built.scroll, 1);

    CustomTextStyle style;
    style.fontSize = 16;
    style.fontColor = Qt::white;
    style.align = Qt::AlignCenter;
    auto *label = new CustomText(QStringLiteral("완료"), style);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("saveButtonBox"));
    box->setStyleSheet(QStringLiteral("QWidget#saveButtonBox{background:#0ECE8E}"));
    box->setFixedHeight(DesignUnits::h(55));
    auto *boxRow = new QVBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(label, 0, Qt::AlignCenter);
    built.saveButton = new CInkWell(box, [c] {
        if (c)
            c->save();
    });
    built.saveButton->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(built.saveButton);
    StatefulWindow::wrap(page, screen);
    return built;
}
