/*
 * Builds a page of fixed texts about what the two call connection methods cost, with a confirm
 * button under the scrolling body. The constructor registers the controller first, then lays out
 * the frame, the body and the button around it. Only two things act: the note card picks internet
 * calling in the controller, and the button calls its save(). The page holds the controller
 * weakly, so the tap on the note checks that it still exists.
 */
#include "ui/setting/phone_charge.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/phone_charge_controller.h"
#include "ui/setting/setting_form.h"
#include "util/while_alive.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor lightText(0xFF555555);

// The white card of the 0507 note, bordered on all four sides.
class NoteCard : public QWidget {
protected:
    // The half-pixel inset centres the one-pixel pen on whole pixels. In a card 100 wide the lines
    // lie at 0.5 and 99.5 and fill the outermost pixels; at 0 and 100 half of each stroke would
    // fall outside the widget.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(VCColor::lightGrey_3(), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Builds one method's title with a dashed row for each text. The space above it is the box's own
// top margin, so the caller adds no gap between two methods. The box has no parent until the
// caller puts it in a layout.
QWidget *method(const QString &title, const QStringList &lines) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, DesignUnits::h(16), 0, 0);
    column->setSpacing(DesignUnits::h(6));
    column->addWidget(settingText(title, 14));
    for (const QString &line : lines)
        column->addWidget(PhoneCharge::customFormatText(line));
    return box;
}

} // namespace

void PhoneCharge::open() {
    pushPage<PhoneCharge>();
}

// The controller is registered in the initializer list because the leave arrow, the body and the
// button below all take it.
PhoneCharge::PhoneCharge(QWidget *parent) : Page(parent), m_controller(put<PhoneChargeController>()) {
    setObjectName(QStringLiteral("phoneCharge"));
    auto *frame = new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("통화연결 방식")},
                                  settingLeaveArrow(this, m_controller));
    frame->setObjectName(QStringLiteral("phoneChargeScreen"));
    frame->addScrollingBody(buildBody(), QStringLiteral("phoneChargeScroll"));
    frame->addBottomButton(QStringLiteral("phoneChargeButton"), QStringLiteral("확인"), settingButtonSize,
                           whileAlive(m_controller.data(), &PhoneChargeController::save));
}

QWidget *PhoneCharge::customFormatText(const QString &text) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("formatText"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The dash has a column of its own with stretch 0 and the text takes the rest, so wrapped
    // lines start under the text and not under the dash. Top alignment keeps the dash beside the
    // first line.
    line->addWidget(settingText(QStringLiteral("-  "), 13, lightText, QStringLiteral("Light")), 0,
                    Qt::AlignTop);
    line->addWidget(settingText(text, 13, lightText, QStringLiteral("Light")), 1, Qt::AlignTop);
    return row;
}

QWidget *PhoneCharge::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("phoneChargeBody"));
    auto *column = new QVBoxLayout(body);
    DesignUnits::follow(column, [column] {
        column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(24), DesignUnits::w(20),
                                   DesignUnits::h(24));
    });
    // No automatic spacing: the gaps come from addGap() and from the top margins inside the method
    // boxes, and would add up with any value set here.
    column->setSpacing(0);
    column->addWidget(settingText(
        QStringLiteral("통화연결 방식에 따라 휴대폰 데이터 요금 및\n휴대폰 음성통화 요금이 발생합니다."), 15,
        QColor(0xFF2F6FE4)));
    DesignUnits::addGap(column, 10);
    column->addWidget(
        settingText(QStringLiteral("무제한 요금제 사용시에는 휴대폰 요금이\n발생하지 않습니다."), 13,
                    QColor(0xFF888888)));
    DesignUnits::addGap(column, 24);
    auto *guide = settingText(QStringLiteral("통화연결 방식 안내"), 14);
    // Works on a copy of the label's style, so the size set by settingText() stays and only the
    // underline is added.
    CustomTextStyle underlined = guide->style();
    underlined.underline = true;
    guide->setStyle(underlined);
    column->addWidget(guide);
    // Each list entry becomes one dashed row; a "\n" inside it only breaks the line within that
    // row.
    column->addWidget(method(QStringLiteral("∙  인터넷 전화"),
                             {QStringLiteral("Wifi가 아닌 경우 고객님이 가입하신 통신사의\n데이터 요금제가 "
                                             "적용되어 휴대폰 데이터 요금이\n발생합니다."),
                              QStringLiteral("단, 가입하신 요금제가 데이터 무제한이거나\n무료적용 구간이 "
                                             "있다면 그 조건에 따라 요금이\n발생하지 않습니다."),
                              QStringLiteral("네트워크 상태에따라 통화품질이 저하될 수\n있습니다.")}));
    column->addWidget(method(QStringLiteral("∙  일반 전화"),
                             {QStringLiteral("고객님이 가입하신 무선 통신사의 음성 통화\n요금제가 적용되어 "
                                             "휴대폰 음성 통화 요금이\n발생합니다."),
                              QStringLiteral("단, 가입하신 요금제가 음성 통화 무제한이거나\n무료적용 "
                                             "통화시간이 있다면 그 조건에 따라\n요금이 발생하지 않습니다."),
                              QStringLiteral("휴대폰 통화수준의 품질을 제공합니다.")}));
    DesignUnits::addGap(column, 24);

    auto *card = new NoteCard;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(DesignUnits::w(15), DesignUnits::h(16), DesignUnits::w(15),
                               DesignUnits::h(16));
    inside->addWidget(settingText(QStringLiteral("0507번호 사용자는 인터넷 전화 방식만 지원합니다."), 13));
    // The tap handler takes this weak copy, so a tap after the controller has gone does nothing.
    const QPointer<PhoneChargeController> controller = m_controller;
    // "F" sets tempChargeType to false, so a tap on the note turns a "T" taken over from the
    // settings tab into internet calling.
    auto *note = new CInkWell(card, [controller] {
        if (controller)
            controller->selectCharge(QStringLiteral("F"));
    });
    note->setObjectName(QStringLiteral("phoneChargeNote"));
    column->addWidget(note);
    // Takes up spare height, so the texts stay at the top when the body is taller than they are.
    column->addStretch(1);
    return body;
}
