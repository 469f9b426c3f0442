/*
 * Builds the bar once, in the constructor, as a single row: a stretching title takes the spare
 * width and the wanted buttons line up at the right. A button exists only if its callback was set
 * when the bar was made. The "more" icon works through a PopupMenuController, which is given the
 * icon and the menu and then opened by the icon's clicked signal.
 */
#include "ui/custom/home_appbar.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double homeBarHeight = 70;
constexpr double titleSize = 25;

CustomIconButton *imageButton(const QString &path, const QString &name, std::function<void()> onPressed,
                              QWidget *parent) {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(24, 24);
    options.padding = QMarginsF(8, 0, 8, 0);
    auto *button = new CustomIconButton(path, std::move(onPressed), options, parent);
    button->setObjectName(name);
    // Expanding in height, the button fills the row from the top inset down to the bar's bottom
    // edge, well beyond the image itself.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

} // namespace

HomeAppbar::HomeAppbar(const QString &title, double topInset, const HomeAppbarOptions &options,
                       QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("homeAppbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    DesignUnits::follow(this, [this, row, topInset] {
        // The inset is scaled as a separate term here and again for the top margin, so the two
        // cancel out and the row keeps exactly h(70), whatever the inset rounds to.
        setFixedHeight(DesignUnits::h(homeBarHeight) + DesignUnits::h(topInset));
        row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(topInset), DesignUnits::w(12), 0);
    });

    CustomTextStyle style;
    style.fontSize = titleSize;
    style.align = Qt::AlignLeft | Qt::AlignVCenter;
    style.maxLine = 1;
    style.overflow = TextOverflow::Ellipsis;
    auto *titleText = new CustomText(title, style, this);
    titleText->setObjectName(QStringLiteral("homeAppbarTitle"));
    // Ignored makes the layout disregard the title's own width, so a long title shrinks to the
    // space left and ends in an ellipsis instead of pushing the buttons out.
    titleText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    row->addWidget(titleText, 1);

    // The callbacks are held by reference, which is enough as the table lives no longer than
    // options; imageButton takes its own copy. The order of the rows is the order on screen.
    const struct {
        const char *path;
        const char *name;
        const std::function<void()> &callback;
    } buttons[] = {
        {"assets/images/img_filter.png", "homeAppbarFilter", options.filterClick},
        {"assets/images/img_plus.png", "homeAppbarPlus", options.plusClick},
        {"assets/images/img_search.png", "homeAppbarSearch", options.searchClick},
        {"assets/images/img_record.png", "homeAppbarRecord", options.recordClick},
    };
    for (const auto &b : buttons)
        if (b.callback)
            row->addWidget(
                imageButton(QString::fromLatin1(b.path), QString::fromLatin1(b.name), b.callback, this));

    if (options.moreMenu) {
        // A controller made here is a child of the bar and dies with it; one passed in keeps the
        // owner it has.
        m_menuController =
            options.popupMenuController ? options.popupMenuController : new PopupMenuController(this);
        CustomIconButton::Options more;
        more.iconSize = QSizeF(3.5, 17.5);
        more.padding = QMarginsF(12, 0, 8, 0);
        auto *moreButton = new CustomIconButton(QStringLiteral("assets/images/img_more.png"), {}, more, this);
        moreButton->setObjectName(QStringLiteral("homeAppbarMore"));
        moreButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_menuController->attach(moreButton, options.moreMenu);
        connect(moreButton, &QAbstractButton::clicked, m_menuController, &PopupMenuController::showMenu);
        row->addWidget(moreButton);
    } else {
        // With no menu the caller's controller is still reported by popupMenuController(),
        // unattached; it is null if none was given.
        m_menuController = options.popupMenuController;
    }
}

QSize HomeAppbar::sizeHint() const {
    // The height is already fixed by the constructor, so the hint includes the top inset.
    return {DesignUnits::w(DesignUnits::designWidth), height()};
}

void HomeAppbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
