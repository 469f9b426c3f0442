/*
 * Builds the login form and feeds what is typed to a controller that carries out the login. Both
 * fields write their text into the controller's id and pw on each change, so login() passes no
 * arguments and depends on those connections. Enter in the first field moves on to the password;
 * Enter there and the button both end in login(). The two links leave the application and open web
 * pages.
 */
#include "ui/intro/login.h"

#include "controller/login_controller.h"
#include "core/widgets/design_units.h"
#include "platform/url_launcher.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/close_actions.h"
#include "ui/intro/intro.h"
#include "ui/intro/sign_in_button.h"
#include "util/app_settings.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double sidePadding = 24;
constexpr double fieldFont = 16;
constexpr double buttonHeight = 56;
// The leading FF is the alpha byte of an AARRGGBB value, so both greys are opaque.
const QColor textColor(0xFF141414);
const QColor subTextColor(0xFF888888);

// Compares with the ASCII digits because QChar::isDigit would also accept digits of other scripts.
// "010-12 3" becomes "010123".
QString digitsOf(const QString &text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// Drops every character but the digits 0-9, typed or pasted, keeping the cursor after what stays.
void keepDigitsOnly(QLineEdit *edit) {
    // setText below emits textChanged again; that nested call finds nothing left to drop and
    // returns, which ends the recursion.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString digits = digitsOf(text);
        if (digits == text)
            return;
        // Counted before setText, which moves the cursor to the end. With "01a2" and the cursor at
        // 3, the part before it is "01a", which keeps two digits, so the cursor lands at 2 in
        // "012".
        const int cursor = int(digitsOf(text.left(edit->cursorPosition())).size());
        edit->setText(digits);
        edit->setCursorPosition(cursor);
    });
}

QWidget *greyLine(QWidget *parent) {
    auto *line = new QWidget(parent);
    // One unit can round down to 0 pixels on a small scale; the line keeps at least one.
    line->setFixedHeight(std::max(1, DesignUnits::h(1)));
    // A plain QWidget paints its palette's Window colour only with this set.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, VCColor::lightGrey_3());
    line->setPalette(palette);
    return line;
}

CustomText *makeText(const QString &value, const QString &family, double size, const QColor &color,
                     QWidget *parent) {
    CustomTextStyle style;
    style.fontFamily = family;
    style.fontSize = size;
    style.fontColor = color;
    return new CustomText(value, style, parent);
}

void openPage(const QUrl &url) {
    // Opened without asking first: a browser that cannot open it has no visible effect.
    marvik::platform::UrlLauncher::instance().launch(url);
}

} // namespace

void Login::open() {
    pushPage<Login>();
}

// The controller is put in the initializer list because buildBody, called from the constructor's
// body, connects the fields to it.
Login::Login(QWidget *parent) : Page(parent), m_controller(put<LoginController>()) {
    setObjectName(QStringLiteral("login"));
    auto *frame = new ScreenFrame(this, VCColor::white(), {.appbarTitle = QStringLiteral("로그인")},
                                  [] { closePage(); });
    frame->setObjectName(QStringLiteral("loginScreen"));
    frame->header()->setObjectName(QStringLiteral("loginAppbar"));
    frame->addScrollingBody(buildBody(), QStringLiteral("loginScroll"));
    auto *button = new CInkWell(
        new SignInButton(QStringLiteral("로그인"), SignInButton::Look::Filled, buttonHeight),
        [this] { login(); }, 300);
    button->setObjectName(QStringLiteral("loginButton"));
    button->setKeyboardReachable();
    // Added to the frame's column and not to the scrolling body, so the button stays in place
    // while the form scrolls.
    frame->column()->addWidget(button);
}

QUrl Login::passwordResetUrl() {
    // Built anew at each call from the current settings, so a changed base URL takes effect at the
    // next tap.
    return QUrl(AppSettings::current().webBaseUrl + QStringLiteral("/login/user-pw-reset"));
}

QWidget *Login::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("loginBody"));
    body->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(body);
    DesignUnits::follow(layout, [layout] {
        const int side = DesignUnits::w(sidePadding);
        layout->setContentsMargins(side, DesignUnits::h(30), side, DesignUnits::h(30));
    });
    layout->setSpacing(0);

    layout->addWidget(makeText(QStringLiteral("안녕하세요."), QStringLiteral("Medium"), 26, textColor, body));
    DesignUnits::addGap(layout, 6);
    layout->addWidget(
        makeText(QStringLiteral("Marvik 입니다."), QStringLiteral("Medium"), 26, textColor, body));
    DesignUnits::addGap(layout, 14);
    layout->addWidget(makeText(QStringLiteral("회원 서비스 이용을 위해 로그인을 해주세요."),
                               QStringLiteral("Light"), 14, subTextColor, body));
    DesignUnits::addGap(layout, 44);

    const QMarginsF padding(0, 12, 0, 12);
    CustomTextField::Options idOptions;
    // This is a hint for on-screen keyboards and does not stop a hardware keyboard or a paste; the
    // filter connected below does.
    idOptions.keyboardType = Qt::ImhDigitsOnly;
    // m_password is still null when this lambda is made. It is read through this when Enter is
    // pressed, by which time the field exists.
    idOptions.onSubmitted = [this](const QString &) { m_password->setFocus(Qt::TabFocusReason); };
    m_id = new CustomTextField(QStringLiteral("휴대폰 번호"), padding, fieldFont, idOptions, body);
    m_id->setObjectName(QStringLiteral("loginIdField"));
    // The filter works on a QLineEdit; with another kind of editor the field would be left
    // unfiltered.
    if (auto *edit = qobject_cast<QLineEdit *>(m_id->editor()))
        keepDigitsOnly(edit);
    layout->addWidget(m_id);
    layout->addWidget(greyLine(body));
    DesignUnits::addGap(layout, 16);

    CustomTextField::Options pwOptions;
    pwOptions.obsecureText = true;
    pwOptions.onSubmitted = [this](const QString &) { login(); };
    m_password = new CustomTextField(QStringLiteral("비밀번호"), padding, fieldFont, pwOptions, body);
    m_password->setObjectName(QStringLiteral("loginPasswordField"));
    layout->addWidget(m_password);
    layout->addWidget(greyLine(body));
    // 20 units to the links' text: 4 of them inside their row, room for the focus ring.
    DesignUnits::addGap(layout, 16);
    layout->addWidget(buildLinks(body));
    // Takes the spare height, so the form keeps to the top of a tall window.
    layout->addStretch(1);

    if (m_controller) {
        const QPointer<LoginController> controller = m_controller;
        // The controller is the context object, so Qt drops both connections when it is destroyed,
        // even if the fields live on.
        connect(m_id, &CustomTextField::textChanged, m_controller,
                [controller](const QString &value) { controller->id.set(value); });
        connect(m_password, &CustomTextField::textChanged, m_controller,
                [controller](const QString &value) { controller->pw.set(value); });
    }
    return body;
}

QWidget *Login::buildLinks(QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("loginLinks"));
    auto *layout = new QHBoxLayout(row);
    DesignUnits::follow(layout, [layout] {
        layout->setContentsMargins(0, DesignUnits::h(4), 0, DesignUnits::h(4));
        layout->setSpacing(DesignUnits::w(24));
    });

    // Both links work out their address at the tap and share openPage; the sign-up one reuses the
    // intro's address, so the two screens lead to the same page.
    auto *reset = new CInkWell(
        makeText(QStringLiteral("비밀번호 찾기"), QStringLiteral("Medium"), 14, subTextColor, row),
        [] { openPage(passwordResetUrl()); }, 300, row);
    reset->setObjectName(QStringLiteral("loginPasswordResetButton"));
    auto *signUp = new CInkWell(
        makeText(QStringLiteral("회원가입"), QStringLiteral("Medium"), 14, subTextColor, row),
        [] { openPage(Intro::signUpUrl()); }, 300, row);
    signUp->setObjectName(QStringLiteral("loginSignUpButton"));
    reset->setKeyboardReachable();
    signUp->setKeyboardReachable();

    // Equal stretches on both sides keep the pair of links centred.
    layout->addStretch(1);
    layout->addWidget(reset);
    layout->addWidget(signUp);
    layout->addStretch(1);
    return row;
}

void Login::login() {
    // The controller already has the typed values; if it is gone, the press has no effect.
    if (m_controller)
        m_controller->login();
}

void Login::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), VCColor::white());
}

void Login::showEvent(QShowEvent *event) {
    Page::showEvent(event);
    // The id field gets the focus at the first showing only. When the page is shown again, the
    // focus stays where the user left it.
    if (m_focused)
        return;
    m_focused = true;
    m_id->setFocus(Qt::OtherFocusReason);
    // Puts the cursor behind any text without selecting it, so typing adds to the text and does
    // not replace it.
    if (auto *edit = qobject_cast<QLineEdit *>(m_id->editor()))
        edit->end(false);
}
