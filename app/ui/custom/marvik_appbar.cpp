/*
 * Assembles the header from left to right in the constructor, so the options decide once which
 * parts exist. The title stretches and the parts after it keep their own width. The first more
 * icon opens a menu through a PopupMenuController, while the second and the delete text are tap
 * areas that run the caller's callbacks directly. The bar paints its own white background.
 */
#include "ui/custom/marvik_appbar.h"

#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double appbarHeight = 70;

CustomIconButton::Options moreIconOptions() {
    CustomIconButton::Options o;
    o.iconSize = QSizeF(3.5, 17.5);
    o.padding = QMarginsF(12, 0, 18, 0);
    return o;
}

// The icon as a mere picture for the inside of a CInkWell: it ignores the mouse, so the press
// lands on the tap area that holds the callback.
QWidget *moreImage(QWidget *parent) {
    auto *image =
        new CustomIconButton(QStringLiteral("assets/images/img_more.png"), {}, moreIconOptions(), parent);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

} // namespace

MarvikAppbar::MarvikAppbar(std::function<void()> backCallback, double topPadding,
                           const MarvikAppbarOptions &options, QWidget *parent)
    : QWidget(parent), m_topPadding(topPadding) {
    setObjectName(QStringLiteral("marvikAppbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    DesignUnits::follow(this, [this, row, topPadding] {
        // The top padding is taken out of the 70 units and not added to them: at scale 1 a padding
        // of 10 leaves 60 for the row. HomeAppbar, by contrast, grows by its inset.
        setFixedHeight(DesignUnits::h(appbarHeight));
        row->setContentsMargins(0, DesignUnits::h(topPadding), 0, 0);
    });

    CustomIconButton::Options back;
    back.iconSize = QSizeF(24, 24);
    back.padding = QMarginsF(20, 0, 10, 0);
    auto *backButton = new CustomIconButton(QStringLiteral("assets/images/arrow_back.png"),
                                            std::move(backCallback), back, this);
    backButton->setObjectName(QStringLiteral("appbarBack"));
    BackScope::markArrow(backButton);
    // The arrow's tap area reaches over the full height of the row, not just the 24 units of the
    // image.
    backButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(backButton);

    // A title widget passed in takes the place of the text, but receives the same object name and
    // size policy below, which overwrite its own.
    QWidget *title = options.titleElement;
    if (!title) {
        CustomTextStyle style;
        style.fontSize = 20;
        style.align = Qt::AlignLeft | Qt::AlignVCenter;
        style.maxLine = 1;
        style.overflow = TextOverflow::Ellipsis;
        title = new CustomText(options.appbarTitle, style, this);
    }
    title->setObjectName(QStringLiteral("appbarTitle"));
    // With its width hint ignored and a stretch of 1, the title takes just what the other parts
    // leave, and a long text is cut with an ellipsis.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    row->addWidget(title, 1);

    // Records whether an action stands at the right of the title, which decides on the closing gap
    // further down.
    bool trailing = false;
    if (options.moreMenu) {
        // The bar owns a controller it makes itself. Without moreMenu this block is skipped and
        // popupMenuController() returns null, even if the options carry a controller.
        m_menuController =
            options.popupMenuController ? options.popupMenuController : new PopupMenuController(this);
        auto *more =
            new CustomIconButton(QStringLiteral("assets/images/img_more.png"), {}, moreIconOptions(), this);
        more->setObjectName(QStringLiteral("appbarMoreMenu"));
        more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_menuController->attach(more, options.moreMenu);
        connect(more, &QAbstractButton::clicked, m_menuController, &PopupMenuController::showMenu);
        row->addWidget(more);
        trailing = true;
    }
    // Independent of moreMenu: with both set, two more icons stand side by side, one opening the
    // menu and one running the callback.
    if (options.isMoreMenuShow) {
        auto *more = new CInkWell(moreImage(this), options.moreMenuCallback, 300, this);
        more->setObjectName(QStringLiteral("appbarMoreCallback"));
        row->addWidget(more);
        trailing = true;
    }
    if (options.deleteCallback) {
        CustomTextStyle style;
        style.fontSize = 18;
        style.fontColor = QColor(0xFF888888);
        style.align = Qt::AlignCenter;
        auto *label = new CustomText(QStringLiteral("삭제"), style);
        label->setContentsMargins(0, 0, 0, 0);
        // Box and label start without a parent; the layout takes the label and the CInkWell is
        // given the box. The 17 units on each side lie inside the box, so they belong to the tap
        // area too.
        auto *box = new QWidget;
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(DesignUnits::w(17), 0, DesignUnits::w(17), 0);
        boxLayout->addWidget(label, 0, Qt::AlignVCenter);
        auto *action = new CInkWell(box, options.deleteCallback, 300, this);
        action->setObjectName(QStringLiteral("appbarDelete"));
        row->addWidget(action);
        trailing = true;
    }
    // Keeps the title off the right edge when no action follows it. The receiver element does not
    // count as one, so with it alone the gap lies between title and receiver.
    if (!trailing)
        row->addSpacing(DesignUnits::w(17));
    if (options.receiverElement) {
        auto *box = new QWidget;
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, DesignUnits::w(10), 0);
        boxLayout->addWidget(options.receiverElement, 0, Qt::AlignCenter);
        // The receiver's own tap area has an action that does nothing.
        auto *area = new CInkWell(
            box, [] {}, 300, this);
        area->setObjectName(QStringLiteral("appbarReceiver"));
        row->addWidget(area);
    }
}

QSize MarvikAppbar::sizeHint() const {
    // The width is only a preference, as the policy lets the bar expand; the height matches the
    // fixed one.
    return {DesignUnits::w(324), DesignUnits::h(appbarHeight)};
}

void MarvikAppbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
