/*
 * Lays out the dial pad and connects it to KeypadController, which holds the typed number and the
 * match. Key taps and the computer keyboard both change the number through the controller; the
 * page never edits its own labels directly, but listens to the controller's values and redraws
 * from them. The constructor builds the number, the match card and the keys in that order, and
 * reads the controller without a check, while handlers that run later test the QPointer first.
 */
#include "ui/mainpage/page_keypad.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/home_appbar.h"
#include "ui/mainpage/fit_text.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/search/search.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double numberFontSize = 34;
constexpr double numberMinFontSize = 12;
constexpr double digitFontSize = 28;
constexpr double keyRowHeight = 56;
const QColor textColor(0xFF141414);
const QColor subColor(0xFF888888);
const QColor cardColor(0xFFF5F5FA);

struct KeyDef {
    QString face;
    QString image; // empty: the face is drawn as text
    // Passed on to the key's CInkWell: 300 for the 0 key, 0 for the other keys in the table.
    int intervalMs;
};

// Draws a picture that lets the mouse through, so the press reaches the CInkWell around it and not
// the icon button, which has no click handler of its own. The expanding size policy lets the face
// fill the whole key; a caller that wants a small picture has to override it, as the arrow in
// buildCard() does.
QWidget *imageFace(const QString &path, double size) {
    CustomIconButton::Options options;
    options.iconSize = QSizeF(size, size);
    auto *image = new CustomIconButton(path, {}, options);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return image;
}

QWidget *textFace(const QString &text) {
    CustomTextStyle style;
    style.fontSize = digitFontSize;
    style.fontColor = textColor;
    style.align = Qt::AlignCenter;
    auto *label = new CustomText(text, style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return label;
}

// Gives a key its object name: "7" becomes keypadKey7, while the two signs and the two action keys
// get names in words. buildKeys() sets the names and key() searches by them, so both must go
// through this function.
QString keyName(const QString &face) {
    if (face == QLatin1String("*"))
        return QStringLiteral("keypadKeyStar");
    if (face == QLatin1String("#"))
        return QStringLiteral("keypadKeySharp");
    if (face == QLatin1String("call"))
        return QStringLiteral("keypadCall");
    if (face == QLatin1String("delete"))
        return QStringLiteral("keypadDelete");
    return QStringLiteral("keypadKey") + face;
}

} // namespace

// The controller is found or registered before the body runs, because the build methods read its
// values at once.
PageKeypad::PageKeypad(QWidget *parent) : QWidget(parent), m_controller(Get::put<KeypadController>()) {
    setObjectName(QStringLiteral("pageKeypad"));
    // The page must be able to take the keyboard focus, or keyPressEvent() would not be called for
    // it.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HomeAppbarOptions header;
    header.searchClick = [] { Search::open(); };
    column->addWidget(new HomeAppbar(QStringLiteral("키패드"), 0, header, this));
    // Only the upper area stretches, so spare height goes there and the keys keep theirs.
    column->addWidget(buildUpperArea(), 1);
    DesignUnits::addGap(column, 5);
    column->addWidget(buildKeys());
    DesignUnits::addGap(column, 10);
}

QWidget *PageKeypad::buildUpperArea() {
    auto *area = new QWidget(this);
    auto *halves = new QVBoxLayout(area);
    DesignUnits::follow(
        area, [halves] { halves->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), 0); });
    halves->setSpacing(0);

    m_number = new FitText(numberFontSize, numberMinFontSize, area);
    m_number->setObjectName(QStringLiteral("keypadNumber"));
    m_number->setColor(textColor);
    // The controller may already hold a number when the page is built, so the label starts from
    // the current value and then follows the changes.
    m_number->setText(m_controller->keyNum.value());
    m_controller->keyNum.listen(m_number, [this](const QString &number) { m_number->setText(number); });
    halves->addWidget(m_number, 1);

    m_cardArea = buildCard();
    // The card sits inside a wrapper that stays visible when the card is hidden. The wrapper and
    // the number share the height with equal stretch, so the number does not move when a match
    // appears or goes.
    auto *lower = new QWidget(area);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(m_cardArea, 0, Qt::AlignTop);
    lowerLayout->addStretch(1);
    halves->addWidget(lower, 1);
    return area;
}

QWidget *PageKeypad::buildCard() {
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("keypadMatch"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(DesignUnits::h(6));

    // The card: name above, nickname and number below.
    auto *box = new QWidget;
    // A plain QWidget does not paint its palette's window colour as a child unless this is set.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, cardColor);
    box->setPalette(palette);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(DesignUnits::w(16), DesignUnits::h(10), DesignUnits::w(16),
                                  DesignUnits::h(10));
    boxLayout->setSpacing(DesignUnits::h(6));
    CustomTextStyle nameStyle;
    nameStyle.fontSize = 16;
    nameStyle.fontColor = textColor;
    nameStyle.maxLine = 1;
    nameStyle.overflow = TextOverflow::Ellipsis;
    auto *name = new CustomText(m_controller->matchName.value(), nameStyle);
    name->setObjectName(QStringLiteral("keypadMatchName"));
    boxLayout->addWidget(name);
    auto *row = new QHBoxLayout;
    row->setSpacing(DesignUnits::w(8));
    CustomTextStyle subStyle;
    subStyle.fontSize = 13;
    subStyle.fontColor = subColor;
    subStyle.maxLine = 1;
    auto *nickname = new CustomText(m_controller->matchNickname.value(), subStyle);
    nickname->setObjectName(QStringLiteral("keypadMatchNickname"));
    subStyle.fontColor = textColor;
    auto *number = new CustomText(m_controller->matchNumber.value(), subStyle);
    number->setObjectName(QStringLiteral("keypadMatchNumber"));
    row->addWidget(nickname);
    row->addWidget(number, 1);
    boxLayout->addLayout(row);
    // Each listener is tied to the label it updates, and captures that label instead of the page.
    m_controller->matchName.listen(name, [name](const QString &v) { name->setText(v); });
    m_controller->matchNickname.listen(nickname, [nickname](const QString &v) { nickname->setText(v); });
    m_controller->matchNumber.listen(number, [number](const QString &v) { number->setText(v); });
    auto *card = new CInkWell(
        box,
        [c = m_controller] {
            if (c)
                c->setSelectedNumber();
        },
        300);
    card->setObjectName(QStringLiteral("keypadMatchCard"));
    column->addWidget(card);

    // The line under it: the total with "건 더보기" and the arrow; always opens the search.
    auto *line = new QWidget;
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(DesignUnits::w(4));
    CustomTextStyle moreStyle;
    moreStyle.fontSize = 13;
    moreStyle.fontColor = subColor;
    moreStyle.align = Qt::AlignRight | Qt::AlignVCenter;
    moreStyle.maxLine = 1;
    m_moreText = new CustomText(QString(), moreStyle);
    m_moreText->setObjectName(QStringLiteral("keypadMoreText"));
    // Lets a click on the text through to the CInkWell around the line; imageFace() does the same
    // for the arrow.
    m_moreText->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineLayout->addWidget(m_moreText, 1);
    m_moreArrow = imageFace(QStringLiteral("assets/images/img_more_arrow.png"), 12);
    m_moreArrow->setObjectName(QStringLiteral("keypadMoreArrow"));
    // Undoes the expanding policy from imageFace(), so the arrow stays small and the text takes
    // the rest of the line.
    m_moreArrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_moreArrow->setFixedSize(DesignUnits::w(12), DesignUnits::w(12));
    lineLayout->addWidget(m_moreArrow);
    auto *more = new CInkWell(
        line,
        [c = m_controller] {
            // The digits are read at the click, so the search starts with the number as it stands
            // then and not as it was when the card was built.
            if (c)
                Search::open({{QStringLiteral("keyword"), c->digits()}});
        },
        300);
    more->setObjectName(QStringLiteral("keypadMoreLine"));
    column->addWidget(more);

    // The holder contains both the card and the line under it, so the two show and hide together.
    holder->setVisible(m_controller->cardVisible.value());
    m_controller->cardVisible.listen(holder, [holder](bool visible) { holder->setVisible(visible); });
    m_controller->matchTotal.listen(holder, [this](int) { updateMoreLine(); });
    m_controller->arrowVisible.listen(holder, [this](bool) { updateMoreLine(); });
    // Sets the first text and arrow state; both widgets must have been created before this call.
    updateMoreLine();
    return holder;
}

// Shows how many contacts match, once there is more than one. A total of 3 gives "3건 더보기", with
// the arrow if arrowVisible is also set. A total of 1 or 0 gives two blanks and no arrow, but the
// line itself stays and can still be clicked.
void PageKeypad::updateMoreLine() {
    if (!m_controller)
        return;
    const int total = m_controller->matchTotal.value();
    m_moreText->setText(total >= 2 ? QString::number(total) + QStringLiteral("건 더보기")
                                   : QStringLiteral("  "));
    m_moreArrow->setVisible(m_controller->arrowVisible.value() && total > 1);
}

QWidget *PageKeypad::buildKeys() {
    // The order is the order on screen, three to a row; the grid position is worked out from it
    // below.
    const KeyDef keys[] = {
        {QStringLiteral("1"), {}, 0},
        {QStringLiteral("2"), {}, 0},
        {QStringLiteral("3"), {}, 0},
        {QStringLiteral("4"), {}, 0},
        {QStringLiteral("5"), {}, 0},
        {QStringLiteral("6"), {}, 0},
        {QStringLiteral("7"), {}, 0},
        {QStringLiteral("8"), {}, 0},
        {QStringLiteral("9"), {}, 0},
        {QStringLiteral("*"), QStringLiteral("assets/images/keypad_star.png"), 0},
        {QStringLiteral("0"), {}, 300},
        {QStringLiteral("#"), QStringLiteral("assets/images/keypad_sharp.png"), 0},
    };
    auto *pad = new QWidget(this);
    auto *grid = new QGridLayout(pad);
    grid->setSpacing(0);
    DesignUnits::follow(grid,
                        [grid] { grid->setContentsMargins(DesignUnits::w(24), 0, DesignUnits::w(24), 0); });
    // A local copy lets the key handlers hold the controller without capturing the page.
    const QPointer<KeypadController> c = m_controller;
    int index = 0;
    for (const KeyDef &def : keys) {
        QWidget *face = def.image.isEmpty() ? textFace(def.face) : imageFace(def.image, 22);
        // Copied because the handler outlives the local key table.
        const QString key = def.face;
        // setKeyNum restarts the lookup for digits itself.
        auto *well = new CInkWell(
            face,
            [c, key] {
                if (c)
                    c->setKeyNum(key);
            },
            def.intervalMs, pad);
        well->setObjectName(keyName(key));
        DesignUnits::follow(well, [well] { well->setFixedHeight(DesignUnits::h(keyRowHeight)); });
        // Index 7, the "8", lands in row 2, column 1, and index 10, the "0", in row 3, column 1.
        // The twelve keys fill rows 0 to 3, which leaves row 4 for call and delete.
        grid->addWidget(well, index / 3, index % 3);
        ++index;
    }
    auto *call = new CInkWell(
        imageFace(QStringLiteral("assets/images/call_icon.png"), 54),
        [c] {
            if (c)
                c->makeCall();
        },
        1000, pad);
    call->setObjectName(keyName(QStringLiteral("call")));
    DesignUnits::follow(call, [call] { call->setFixedHeight(DesignUnits::h(keyRowHeight + 8)); });
    // Directly below the 0; column 0 of this row stays empty.
    grid->addWidget(call, 4, 1);
    auto *remove = new CInkWell(
        imageFace(QStringLiteral("assets/images/keypad_delete.png"), 24),
        [c] {
            if (!c)
                return;
            // Unlike setKeyNum, deleteKeyNum does not restart the lookup, so the key asks for it
            // afterwards, when the number is already shorter.
            c->deleteKeyNum();
            c->delaySearch();
        },
        0, pad);
    // A long press clears the whole number instead of one digit.
    remove->setOnLongPress([c] {
        if (c)
            c->deleteKeyAll();
    });
    remove->setObjectName(keyName(QStringLiteral("delete")));
    DesignUnits::follow(remove, [remove] { remove->setFixedHeight(DesignUnits::h(keyRowHeight + 8)); });
    grid->addWidget(remove, 4, 2);
    return pad;
}

KeypadController *PageKeypad::controller() const {
    return m_controller;
}

// Null when no key has that face, since findChild then finds no widget of that name.
CInkWell *PageKeypad::key(const QString &face) const {
    return findChild<CInkWell *>(keyName(face));
}

// Handles erasing first, then the twelve dialling characters. Everything else is ignored, which
// lets Qt offer the event to the parent widget, and so is every key once the controller is gone.
void PageKeypad::keyPressEvent(QKeyEvent *event) {
    if (!m_controller)
        return event->ignore();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // Also for auto-repeats; the lookup is not restarted, so the card keeps its last match.
        m_controller->deleteKeyNum();
        event->accept();
        return;
    }
    static const QString typed = QStringLiteral("0123456789*#");
    const QString text = event->text();
    // The length check is needed because contains() looks for a substring: the empty text of an
    // arrow or shift key would match, and so would "12". Testing the text and not the key code
    // lets "*" and "#" work wherever the keyboard layout puts them.
    if (text.size() == 1 && typed.contains(text)) {
        m_controller->setKeyNum(text);
        event->accept();
        return;
    }
    event->ignore();
}

// Takes the focus each time the page is shown, so typing works without a click on it first.
void PageKeypad::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void PageKeypad::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
