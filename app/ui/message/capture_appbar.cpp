/*
 * Builds two sets of widgets into a single row and switches between them by visibility, not by
 * rebuilding. The constructor takes the callbacks and widgets from CaptureAppbarParts and fills
 * m_normal and m_capture; setCaptureMode then shows one list and hides the other. Each set has one
 * member with stretch 1, and hidden widgets take no room in the layout, so the visible title gets
 * the whole free width.
 */
#include "ui/message/capture_appbar.h"

#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const QColor textColor(0xFF141414);

// A text centred in height with room left and right (units).
QWidget *padded(QWidget *text, double left, double right) {
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(DesignUnits::w(left), 0, DesignUnits::w(right), 0);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return holder;
}

} // namespace

CaptureAppbar::CaptureAppbar(const CaptureAppbarParts &parts, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("captureAppbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    // Copied, since parts is the caller's struct and the callback below may run after it is gone.
    const double topPadding = parts.topPadding;
    DesignUnits::follow(this, [this, row, topPadding] {
        setFixedHeight(DesignUnits::h(barHeight));
        // The padding is taken out of the bar's fixed height: with topPadding 20, about 50 of the
        // 70 units are left for the contents.
        row->setContentsMargins(0, DesignUnits::h(topPadding), 0, 0);
    });

    CustomIconButton::Options back;
    back.iconSize = QSizeF(24, 24);
    back.padding = QMarginsF(20, 0, 10, 0);
    auto *backButton =
        new CustomIconButton(QStringLiteral("assets/images/arrow_back.png"), parts.back, back, this);
    backButton->setObjectName(QStringLiteral("appbarBack"));
    BackScope::markArrow(backButton);
    backButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(backButton);

    // An empty widget stands in when there is no title block, so that the stretch still pushes
    // search and more to the right edge.
    QWidget *title = parts.titleElement ? parts.titleElement : new QWidget;
    // Ignored makes the layout disregard the title's width hint, so a long title cannot squeeze
    // out the buttons.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    row->addWidget(title, 1);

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
    // The button gets no callback: its click is connected to the menu below, and opens nothing
    // when the menu or its controller is absent.
    auto *moreButton = new CustomIconButton(QStringLiteral("assets/images/img_more.png"), {}, more, this);
    moreButton->setObjectName(QStringLiteral("appbarMoreMenu"));
    moreButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(moreButton);
    if (parts.menuController && parts.moreMenu) {
        parts.menuController->attach(moreButton, parts.moreMenu);
        connect(moreButton, &QAbstractButton::clicked, parts.menuController, &PopupMenuController::showMenu);
    }
    m_normal = {backButton, title, searchButton, moreButton};

    CustomTextStyle captureStyle;
    captureStyle.fontSize = 20;
    captureStyle.fontColor = textColor;
    auto *captureTitle = padded(new CustomText(QStringLiteral("대화캡쳐"), captureStyle), 20, 0);
    captureTitle->setObjectName(QStringLiteral("appbarCaptureTitle"));
    captureTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(captureTitle, 1);
    CustomTextStyle cancelStyle;
    cancelStyle.fontSize = 15;
    cancelStyle.fontColor = textColor;
    QWidget *cancelText = padded(new CustomText(QStringLiteral("취소"), cancelStyle), 10, 20);
    // Lets presses through to the CInkWell built around the text, which is given parts.cancel.
    cancelText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *cancel = new CInkWell(cancelText, parts.cancel);
    cancel->setObjectName(QStringLiteral("appbarCaptureCancel"));
    cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(cancel);
    m_capture = {captureTitle, cancel};
    // Matches the initial m_captureMode of false: a new header shows the normal set.
    for (QWidget *w : m_capture)
        w->hide();
}

void CaptureAppbar::setCaptureMode(bool on) {
    m_captureMode = on;
    for (QWidget *w : m_normal)
        w->setVisible(!on);
    for (QWidget *w : m_capture)
        w->setVisible(on);
}

QSize CaptureAppbar::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth), DesignUnits::h(barHeight)};
}

void CaptureAppbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
