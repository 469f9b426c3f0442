#include "ui/address/group/group_parts.h"

#include "core/design_units.h"
#include "core/navigator.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "util/navigation_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ViewType = marvik::data::ViewType;

namespace GroupParts {

CustomText *text(const QString &value, double size, const QColor &color, const QString &name,
                 const QString &family, Qt::Alignment align) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    style.fontFamily = family;
    style.align = align;
    auto *label = new CustomText(value, style);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *painted(QWidget *widget, const QColor &color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    return widget;
}

QWidget *line(const QString &name) {
    auto *l = painted(new QWidget, QColor(marvik::data::cardBorderColor));
    l->setObjectName(name);
    l->setFixedHeight(1);
    return l;
}

QWidget *image(const QString &path, double size, const QString &name) {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(size, size);
    auto *picture = new CustomIconButton(path, {}, options);
    picture->setObjectName(name);
    picture->setProperty("imagePath", path);
    picture->setFixedSize(DesignUnits::w(size), DesignUnits::w(size));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

QWidget *tick(bool checked, const QString &name) {
    return image(checked ? QStringLiteral("assets/images/img_check.png")
                         : QStringLiteral("assets/images/img_check_default.png"),
                 20, name);
}

QWidget *cardRow(const QString &viewType, QWidget *content, const QString &name) {
    auto *box = new CardBox(viewType);
    box->setObjectName(name);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(1, 1, 1, 0);
    outer->setSpacing(0);
    outer->addWidget(content);
    if (viewType == ViewType::top || viewType == ViewType::middle) {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(10), 0, DesignUnits::w(10), 0);
        inset->addWidget(line(name + QStringLiteral("Divider")));
        outer->addLayout(inset);
    }
    return box;
}

QWidget *addRow(const QString &label, const QString &name, std::function<void()> onTap) {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(14), DesignUnits::w(20), DesignUnits::h(14));
    row->setSpacing(DesignUnits::w(6));
    row->addWidget(text(label, 20, textColor, name + QStringLiteral("Text")));
    row->addWidget(image(QStringLiteral("assets/images/search_add.png"), 20, name + QStringLiteral("Icon")));
    row->addStretch(1);
    auto *well = new CInkWell(face, std::move(onTap), tapIntervalMs);
    well->setObjectName(name);
    return well;
}

void pushPage(QWidget *page) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(page);
    else
        delete page;
}

bool isGroupModifyEnabled(const marvik::data::GroupData &group) {
    return group.groupType.value_or(QString()) == QLatin1String("GENERAL") &&
           group.groupSection.value_or(QString()) == QLatin1String("PERSONAL");
}

template <class Row> void markRows(QList<Row> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].viewType = marvik::data::markerInRun(i, rows.size());
}

void markAll(QList<marvik::data::GroupData> &groups) {
    markRows(groups);
}

void markAll(QList<marvik::data::AddressData> &cards) {
    markRows(cards);
}

} // namespace GroupParts
