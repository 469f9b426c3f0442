#include "ui/message/capture_appbar.h"

#include "core/design_units.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/popup_menu_controller.h"

#include <QHBoxLayout>
#include <QPainter>

CaptureAppbar::CaptureAppbar(const CaptureAppbarParts &parts, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("captureAppbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    const double topPadding = parts.topPadding;
    DesignUnits::follow(this, [this, row, topPadding] {
        setFixedHeight(DesignUnits::h(barHeight));
        row->setContentsMargins(0, DesignUnits::h(topPadding), 0, 0);
    });

    CustomIconButton::Options back;
    back.iconSize = QSizeF(24, 24);
    back.padding = QMarginsF(20, 0, 10, 0);
    auto *backButton =
        new CustomIconButton(QStringLiteral("assets/images/arrow_back.png"), parts.back, back, this);
    backButton->setObjectName(QStringLiteral("appbarBack"));
    backButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(backButton);

    if (parts.titleElement) {
        parts.titleElement->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        row->addWidget(parts.titleElement, 1);
    } else {
        row->addStretch(1);
    }

    CustomIconButton::Options search;
    search.iconSize = QSizeF(20, 20);
    search.padding = QMarginsF(10, 0, 6, 0);
    auto *searchButton =
        new CustomIconButton(QStringLiteral("assets/images/img_search.png"), parts.search, search, this);
    searchButton->setObjectName(QStringLiteral("appbarSearch"));
    searchButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(searchButton);

    CustomIconButton::Options more;
    more.iconSize = QSizeF(3.5, 17.5);
    more.padding = QMarginsF(12, 0, 18, 0);
    auto *moreButton = new CustomIconButton(QStringLiteral("assets/images/img_more.png"), {}, more, this);
    moreButton->setObjectName(QStringLiteral("appbarMoreMenu"));
    moreButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(moreButton);
    if (parts.menuController && parts.moreMenu) {
        parts.menuController->attach(moreButton, parts.moreMenu);
        connect(moreButton, &QAbstractButton::clicked, parts.menuController, &PopupMenuController::showMenu);
    }
}

QSize CaptureAppbar::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth), DesignUnits::h(barHeight)};
}

void CaptureAppbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
