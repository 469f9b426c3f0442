/*
 * Shows the settings tab: cards of rows that open the setting pages, each with its current value
 * where it has one. The constructor fetches the controllers, lets the list build its single row
 * through buildBody, and then calls bindValues, which finds the rows by object name and attaches
 * value widgets to them. From then on the controllers' Rx values rewrite those widgets, so a
 * refresh only reloads data and never rebuilds the rows. The sender number row is the exception in
 * that its title and tap change along with its value.
 */
#include "ui/setting/page_setting.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/home_appbar.h"
#include "ui/custom/rounded_card.h"
#include "ui/setting/absense.h"
#include "ui/setting/call_possible.h"
#include "ui/setting/coloring.h"
#include "ui/setting/my_info_pw_check.h"
#include "ui/setting/page_setting_controller.h"
#include "ui/setting/phone_charge.h"
#include "ui/setting/setting_ars.h"
#include "ui/setting/setting_pc.h"
#include "ui/setting/setting_pc_controller.h"
#include "ui/setting/setting_ringtone.h"
#include "ui/setting/setting_row.h"
#include "ui/setting/setting_vibration.h"
#include "ui/setting/usage.h"
#include "ui/setting/version_info.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shared by the on/off rows, the ringback row and the PC setting text, so they all read alike.
const QString kOn = QStringLiteral("켜짐");
const QString kOff = QStringLiteral("꺼짐");

CustomTextStyle valueStyle(const QColor &color = QColor(0xFF141414)) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = color;
    style.align = Qt::AlignRight;
    return style;
}

// The default here is grey, while valueStyle alone defaults to near black. Every value widget gets
// the same object name, so a search for it has to start from its own row.
CustomText *valueText(const QString &text = {}, const QColor &color = QColor(0xFF888888)) {
    auto *value = new CustomText(text, valueStyle(color));
    value->setObjectName(QStringLiteral("rowValue"));
    return value;
}

// Green lines, right-aligned.
QWidget *greenLines(const QStringList &lines) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rowValue"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(DesignUnits::h(4));
    for (const QString &line : lines)
        column->addWidget(new CustomText(line, valueStyle(VCColor::sigNormal())), 0, Qt::AlignRight);
    return box;
}

// Hidden rows are still created, because bindValues looks up the charge, ringtone and vibration
// rows and uses them without a null check. Leaving one of those out of buildBody means removing
// its binding as well.
SettingRow *hidden(SettingRow *row) {
    row->setVisible(false);
    return row;
}

} // namespace

PageSetting::PageSetting(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageSetting"));
    m_controller = Get::put<PageSettingController>();
    m_pcSetting = PCSettingController::shared();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HomeAppbar(QStringLiteral("설정"), 0, {}, this));
    // The settings are one row of the shared list view, for its scrolling and its pull-to-refresh.
    m_list = new PagedListView([this](int) { return buildBody(); });
    m_list->setObjectName(QStringLiteral("settingList"));
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setRowMargins(0, 0, 0, 0);
    m_list->setPullToRefresh(true);
    // The body has to be built once only: bindValues runs a single time, so rows made by a later
    // reset would have no values.
    m_list->resetRows(1);
    connect(m_list, &PagedListView::refreshRequested, this, &PageSetting::_onRefresh);
    // Adding the list makes it a child of this page. It must come before bindValues, since row
    // searches only this page's descendants.
    column->addWidget(m_list, 1);
    bindValues();
}

// Reloads the data of both controllers; the listeners then update the rows already on screen.
void PageSetting::_onRefresh() {
    if (m_controller)
        m_controller->loadData(false);
    refreshPcSetting();
}

// The search goes through all levels below the page and gives null for an unknown name. The names
// here and in buildBody have to be changed together.
SettingRow *PageSetting::row(const QString &objectName) const {
    return findChild<SettingRow *>(objectName);
}

// Puts the rows into one card and removes the divider under the last one that shows. For rows A, B
// and a hidden C it is B that loses its divider; with every row hidden nothing is changed.
QWidget *PageSetting::card(const QList<SettingRow *> &rows) {
    auto *box = new RoundedCard;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingRow *lastShown = nullptr;
    for (SettingRow *row : rows) {
        column->addWidget(row);
        // isHidden tells whether the row itself was hidden, whereas isVisible would be false for
        // all of them while the card is not on screen yet. It is asked after addWidget because a
        // new widget without a parent still counts as hidden.
        if (!row->isHidden())
            lastShown = row;
    }
    if (lastShown)
        lastShown->setDivider(false);
    return box;
}

// The heading stands outside the card, indented a little from its edge. The usage card at the top
// has no heading and therefore calls card directly.
void PageSetting::addSection(QVBoxLayout *column, const QString &title, const QList<SettingRow *> &rows) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF888888);
    auto *heading = new CustomText(title, style);
    heading->setContentsMargins(DesignUnits::w(5), 0, 0, 0);
    column->addSpacing(DesignUnits::h(20));
    column->addWidget(heading);
    column->addSpacing(DesignUnits::h(8));
    column->addWidget(card(rows));
}

QWidget *PageSetting::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingBody"));
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, VCColor::pageGrey());
    body->setPalette(palette);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(10), DesignUnits::w(15),
                               DesignUnits::h(30));
    column->setSpacing(0);

    column->addWidget(card({new SettingRow(QStringLiteral("rowUsage"),
                                           QStringLiteral("이 달의 통화/문자 사용량"), Usage::open)}));

    // The title and the empty tap are only a start: sendNumberWidget sets both from the line's
    // data. The row is kept in a member because it is updated again and again.
    m_sendNumber = new SettingRow(QStringLiteral("rowSendNumber"), QStringLiteral("회선 정보"), {});
    auto *points = new SettingRow(QStringLiteral("rowPoint"), QStringLiteral("Marvik 포인트"),
                                  [] { Util::marvikPagePop(QStringLiteral("point")); });
    addSection(column, QStringLiteral("내 정보"),
               {new SettingRow(QStringLiteral("rowMyInfo"), QStringLiteral("기본 정보"), MyInfoPwCheck::open),
                m_sendNumber, points});

    addSection(column, QStringLiteral("사용 환경"),
               {new SettingRow(QStringLiteral("rowPossible"), QStringLiteral("근무시간"), CallPossible::open),
                new SettingRow(QStringLiteral("rowAbsence"), QStringLiteral("부재 중"), Absense::open),
                hidden(new SettingRow(QStringLiteral("rowPhoneCharge"), QStringLiteral("통화연결 방식"),
                                      PhoneCharge::open)),
                new SettingRow(QStringLiteral("rowColoring"), QStringLiteral("통화연결음"), Coloring::open),
                hidden(new SettingRow(QStringLiteral("rowRingtone"), QStringLiteral("벨소리"),
                                      SettingRingtone::open)),
                hidden(new SettingRow(QStringLiteral("rowVibration"), QStringLiteral("진동/LED"),
                                      SettingVibration::open)),
                new SettingRow(QStringLiteral("rowPc"), QStringLiteral("PC 설정"), PCSetting::open)});

    addSection(
        column, QStringLiteral("고객센터"),
        {new SettingRow(QStringLiteral("rowNotice"), QStringLiteral("공지사항"),
                        [] { Util::marvikPagePop(QStringLiteral("notice")); }),
         new SettingRow(QStringLiteral("rowIdea"), QStringLiteral("아이디어 제안"),
                        [] { Util::marvikPagePop(QStringLiteral("idea")); }),
         hidden(new SettingRow(QStringLiteral("rowKakao"), QStringLiteral("카카오톡으로 문의"), {})),
         new SettingRow(QStringLiteral("rowTerms"), QStringLiteral("서비스 이용약관"), [this] { agree(1); }),
         new SettingRow(QStringLiteral("rowPrivacy"), QStringLiteral("개인정보 처리방침"),
                        [this] { agree(2); }),
         new SettingRow(QStringLiteral("rowVersion"), QStringLiteral("버전 정보"), VersionInfo::open)});
    column->addStretch(1);
    return body;
}

// Each binding follows one pattern: create the value widget, give it to its row, show the current
// value, then listen. Showing first matters because the shared controller may already hold loaded
// values when the tab is built.
void PageSetting::bindValues() {
    PageSettingController *c = m_controller;
    // The Rx value comes in by reference because it must be the controller's own for listen to
    // hear its changes.
    const auto onOff = [this](const QString &rowName, Rx<bool> &value) {
        auto *text = valueText();
        row(rowName)->setValue(text);
        const auto show = [text](bool on) { text->setText(on ? kOn : kOff); };
        show(value());
        value.listen(text, show);
    };
    onOff(QStringLiteral("rowPossible"), c->possibleEnabled);
    onOff(QStringLiteral("rowAbsence"), c->absenceEnabled);

    auto *ringback = valueText();
    row(QStringLiteral("rowColoring"))->setValue(ringback);
    // Two values decide one text, so both listeners run the same function. A title that arrives
    // while the ringback is off still shows the off text.
    const auto showRingback = [c, ringback] {
        ringback->setText(c->coloringEnabled() ? c->ringbackTitle() : kOff);
    };
    showRingback();
    c->coloringEnabled.listen(ringback, [showRingback](bool) { showRingback(); });
    c->ringbackTitle.listen(ringback, [showRingback](const QString &) { showRingback(); });

    auto *charge = valueText();
    row(QStringLiteral("rowPhoneCharge"))->setValue(charge);
    const auto showCharge = [charge](bool general) {
        charge->setText(general ? QStringLiteral("일반 전화") : QStringLiteral("인터넷 전화"));
    };
    showCharge(c->isGeneralCall());
    c->isGeneralCall.listen(charge, showCharge);
    // The ringtone, vibration and LED texts are read once and have no listener, unlike the other
    // values. Their rows are hidden by buildBody.
    row(QStringLiteral("rowRingtone"))->setValue(valueText(c->ringtoneTitle()));
    row(QStringLiteral("rowVibration"))
        ->setValue(valueText(c->getVibrationStatus() + QLatin1Char('/') + c->getLEDStatus()));

    auto *points = new QWidget;
    points->setObjectName(QStringLiteral("rowValue"));
    auto *pointsRow = new QHBoxLayout(points);
    pointsRow->setContentsMargins(0, 0, 0, 0);
    pointsRow->setSpacing(0);
    pointsRow->addStretch(1);
    // Only the number is a label that changes; the currency unit is a separate, fixed label in the
    // darker default colour.
    auto *amount = new CustomText(QString(), valueStyle(VCColor::sigNormal()));
    amount->setObjectName(QStringLiteral("pointAmount"));
    pointsRow->addWidget(amount);
    pointsRow->addWidget(new CustomText(QStringLiteral(" 원"), valueStyle()));
    row(QStringLiteral("rowPoint"))->setValue(points);
    const auto showPoints = [amount](const marvik::data::User &user) {
        amount->setText(Util::getNumberComma(user.marvikPoint));
    };
    showPoints(c->loadedUser());
    c->loadedUser.listen(amount, showPoints);

    pcSettingWidget();

    sendNumberWidget();
    // sendNumberSetting reads all six of these values, so a change of any one recomputes the whole
    // row. A load that changes several of them runs it several times, and the last run shows the
    // complete state.
    const auto rebuild = [this] { sendNumberWidget(); };
    c->lineCount.listen(m_sendNumber, [rebuild](int) { rebuild(); });
    c->linePrefix.listen(m_sendNumber, [rebuild](const QString &) { rebuild(); });
    c->isArs.listen(m_sendNumber, [rebuild](bool) { rebuild(); });
    c->baseSendNumber.listen(m_sendNumber, [rebuild](const QString &) { rebuild(); });
    c->baseMessageNumber.listen(m_sendNumber, [rebuild](const QString &) { rebuild(); });
    c->currentLineNumber.listen(m_sendNumber, [rebuild](const QString &) { rebuild(); });
}

// Works out the row's state from the controller without touching a widget. More than one line
// always makes it tappable. With a single line the prefix decides: 050 is tappable, 070 only with
// isArs, and any other prefix is not. For example, one line with prefix 070 and no ARS gives the
// title "회선 정보", no tap and the current line number as the value.
PageSetting::SendNumberRow PageSetting::sendNumberSetting(const PageSettingController &c) {
    const QString prefix = c.linePrefix();
    SendNumberRow row;
    row.tappable =
        c.lineCount() > 1 || (prefix != QLatin1String("111") &&
                              (prefix == QLatin1String("070") ? c.isArs() : prefix == QLatin1String("050")));
    row.title = row.tappable ? QStringLiteral("발신 번호") : QStringLiteral("회선 정보");
    if (prefix == QLatin1String("050")) {
        // The plus binds tighter than the shift operator, so each label and its number form one
        // string. A 050 line therefore lists two entries, first the message number and then the
        // call number.
        row.values << QStringLiteral("문자 : ") + Util::phonePretty(c.baseMessageNumber())
                   << (row.tappable ? QStringLiteral("통화 : ") : QStringLiteral("전화 : ")) +
                          Util::phonePretty(c.baseSendNumber());
    } else {
        row.values << Util::phonePretty(arsTextSetting(c));
    }
    return row;
}

// A 070 line without ARS shows the current line number; in every other case the base send number
// is shown. The number comes back unformatted, and sendNumberSetting makes it readable.
QString PageSetting::arsTextSetting(const PageSettingController &c) {
    if (c.linePrefix() == QLatin1String("070"))
        return c.isArs() ? c.baseSendNumber() : c.currentLineNumber();
    return c.baseSendNumber();
}

void PageSetting::sendNumberWidget() {
    if (!m_controller)
        return;
    const SendNumberRow state = sendNumberSetting(*m_controller);
    m_sendNumber->setTitle(state.title);
    // A row that is not tappable gets an empty function, which replaces the SettingARS::open it
    // may hold from an earlier state, for instance after isArs was turned off.
    m_sendNumber->setOnTap(state.tappable ? std::function<void()>(SettingARS::open)
                                          : std::function<void()>());
    m_sendNumber->setValue(greenLines(state.values));
}

// Zero minutes means that the standby time is off. 30 and 5 give "수신 30초/부재중 5분", while 30 and 0
// give "수신 30초/부재중 꺼짐".
QString PageSetting::pcSettingText(int dialSeconds, int standbyMinutes) {
    return QStringLiteral("수신 ") + QString::number(dialSeconds) + QStringLiteral("초/") +
           QStringLiteral("부재중 ") +
           (standbyMinutes == 0 ? kOff : QString::number(standbyMinutes) + QStringLiteral("분"));
}

// The label is attached before the controller is checked, so without a PC setting controller the
// row simply keeps an empty value.
void PageSetting::pcSettingWidget() {
    CustomTextStyle style = valueStyle(QColor(0xFF888888));
    style.maxLine = 2;
    style.overflow = TextOverflow::Ellipsis;
    auto *text = new CustomText(QString(), style);
    text->setObjectName(QStringLiteral("rowValue"));
    row(QStringLiteral("rowPc"))->setValue(text);
    if (!m_pcSetting)
        return;
    // The function guards its own pointer to the controller: if that is gone, the label keeps the
    // last text. Both listeners share the function because the two numbers stand in one line.
    const QPointer<PCSettingController> pc = m_pcSetting;
    const auto show = [pc, text] {
        if (pc)
            text->setText(pcSettingText(pc->savedDialTimeout(), pc->savedStandbyTime()));
    };
    show();
    pc->savedDialTimeout.listen(text, [show](int) { show(); });
    pc->savedStandbyTime.listen(text, [show](int) { show(); });
}

void PageSetting::refreshPcSetting() {
    // The session's end may have removed the controller the tab was built with.
    if (m_pcSetting)
        m_pcSetting->loadData();
}

// The terms row passes 1 and the privacy row 2; the number goes on to agreePopup unchanged.
void PageSetting::agree(int kind) {
    if (m_controller)
        m_controller->agreePopup(kind);
}

// Paints the white ground behind the children. The list and the body have their own grey, so white
// shows only where they do not cover the page.
void PageSetting::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
