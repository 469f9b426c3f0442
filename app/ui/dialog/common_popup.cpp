/*
 * Builds a message dialog's content and shows given content as a dialog. The CommonPopup
 * constructor stacks icon, optional title, message and a button row from its options; each button
 * goes through press, which closes the dialog before running the callback. showPopup and
 * showSidePopup take over the content widget and hand it to the shared navigator, or delete it
 * when there is no navigator. The popup's height is computed from its width, so the size policy,
 * heightForWidth and sizeHint have to agree.
 */
#include "ui/dialog/common_popup.h"

#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int longMessage = 800;
const QColor accent(0xFF47B49E);
const QColor dividerColor(0xFFE5E5EC);

QWidget *divider(Qt::Orientation orientation) {
    auto *line = new QWidget;
    // A plain QWidget fills no background of its own by default, so the line's colour needs both
    // this flag and the palette entry.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, dividerColor);
    line->setPalette(p);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

// The limit is exclusive and counts UTF-16 units: a size of 800 still gets 14, 801 gets 10.
double CommonPopup::messageFontSize(const QString &message) {
    return message.size() > longMessage ? 10 : 14;
}

CommonPopup::CommonPopup(const QString &message, const CommonPopupOptions &options, QWidget *parent)
    : QWidget(parent), m_options(options) {
    setObjectName(QStringLiteral("commonPopup"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Copied to a local so that the Back handler holds a plain bool and no pointer to this popup.
    const bool closesOnBack = options.isBackButtonClose;
    BackScope::set(this, [closesOnBack](const BackAnswer &answer) { answer(closesOnBack); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *panel = new QVBoxLayout;
    panel->setSpacing(0);
    CustomIconButton::Options iconOptions;
    iconOptions.iconSize = QSizeF(46, 46);
    // iconPath reads m_options, which the initializer list has already filled at this point.
    auto *icon = new CustomIconButton(iconPath(), {}, iconOptions, this);
    icon->setObjectName(QStringLiteral("popupIcon"));
    // A button class serves as a plain picture here, so it must not take mouse events.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->addWidget(icon, 0, Qt::AlignHCenter);
    if (options.title) {
        DesignUnits::addGap(panel, 16);
        CustomTextStyle titleStyle;
        titleStyle.fontSize = 16;
        titleStyle.align = Qt::AlignHCenter;
        auto *title = new CustomText(*options.title, titleStyle, this);
        title->setObjectName(QStringLiteral("popupTitle"));
        panel->addWidget(title);
    }
    DesignUnits::addGap(panel, 20);
    CustomTextStyle messageStyle;
    messageStyle.fontSize = messageFontSize(message);
    messageStyle.align = Qt::AlignHCenter;
    auto *text = new CustomText(message, messageStyle, this);
    text->setObjectName(QStringLiteral("popupMessage"));
    panel->addWidget(text);
    column->addLayout(panel);
    column->addWidget(divider(Qt::Horizontal));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // A divider goes in front of each button but the first, whichever button that turns out to be.
    // The callback is moved into the tap closure, which owns it from then on.
    auto addButton = [&](const QString &name, const QString &label, const QColor &color,
                         std::function<void()> callback) {
        if (buttons->count() > 0)
            buttons->addWidget(divider(Qt::Vertical));
        CustomTextStyle style;
        style.fontSize = 15;
        style.fontColor = color;
        style.align = Qt::AlignCenter;
        auto *text = new CustomText(label, style);
        // Ignoring the label's own width keeps a long caption from asking for more than its share
        // of the row.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        auto *button = new CInkWell(
            text, [this, cb = std::move(callback)] { press(cb); }, 300, this);
        button->setObjectName(name);
        DesignUnits::follow(button, [button] { button->setFixedHeight(DesignUnits::h(50)); });
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    };
    // The tests add up: 1 gives confirm alone, 2 puts negative before it, 3 sets the later button
    // between them. Values below 1 act as 1 and values above 3 act as 3.
    if (options.buttonNum > 1)
        addButton(QStringLiteral("popupNegative"), options.negativeButtonTitle, QColor(0xFF666666),
                  options.onNegativeClick);
    // With its empty callback, press only closes the dialog for this button.
    if (options.buttonNum > 2)
        addButton(QStringLiteral("popupLater"), QStringLiteral("나중에"), QColor(0xFF666666), {});
    addButton(QStringLiteral("popupConfirm"), options.confirmButtonTitle, accent, options.onConfirmClick);
    column->addLayout(buttons);
    DesignUnits::follow(this, [panel] {
        panel->setContentsMargins(DesignUnits::w(20), DesignUnits::h(30), DesignUnits::w(20),
                                  DesignUnits::h(30));
    });
}

QString CommonPopup::iconPath() const {
    if (m_options.popupIcon)
        return *m_options.popupIcon;
    return m_options.isPositive ? QStringLiteral("assets/images/img_positive_icon.png")
                                : QStringLiteral("assets/images/img_negative_icon.png");
}

// callback refers to the function stored in a button's tap closure. Closing may destroy that
// button, so the function is copied first and no member is used after the close.
void CommonPopup::press(const std::function<void()> &callback) {
    // The dialog leaves first, so what the callback opens goes over the screen beneath.
    const std::function<void()> run = callback;
    // When no navigator shows this popup nothing is closed, but the callback still runs.
    if (Navigator *navigator = Navigator::showing(this))
        navigator->dialogOf(this).close();
    if (run)
        run();
}

int CommonPopup::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// Both values use the same width, so the hinted height is the one the content needs at 244 units.
QSize CommonPopup::sizeHint() const {
    return {DesignUnits::w(244), heightForWidth(DesignUnits::w(244))};
}

// Nothing is painted outside the rounded path, so the popup leaves its four corners unfilled.
void CommonPopup::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DesignUnits::r(8);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
}

CommonPopup *commonPopup(const QString &message, const CommonPopupOptions &options) {
    return new CommonPopup(message, options);
}

// Callers give content up here: without a navigator it is deleted and a default handle comes back,
// so content must not be used afterwards on that path.
DialogHandle showPopup(QWidget *content, bool barrierDismissible) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator) {
        delete content;
        return {};
    }
    DialogOptions options;
    options.barrierDismissible = barrierDismissible;
    options.transitionMs = 100;
    return navigator->showDialog(content, options);
}

// There is no parameter for barrierDismissible here, so it keeps the default of DialogOptions.
DialogHandle showSidePopup(QWidget *content) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator) {
        delete content;
        return {};
    }
    DialogOptions options;
    options.transitionMs = 100;
    options.sideInset = 20;
    return navigator->showDialog(content, options);
}
