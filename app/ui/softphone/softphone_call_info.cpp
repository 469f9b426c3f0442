/*
 * Stacks the caller's details in one column that the call screens fill through setters. The widget
 * holds no call state and listens to nothing: a page sets the first values and passes on later
 * changes. Empty name and nickname lines are hidden, and nameLine() gives pages the text to hand
 * to setName().
 */
#include "ui/softphone/softphone_call_info.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_text.h"
#include "ui/softphone/avatar.h"
#include "ui/softphone/split_phone_number.h"

#include <QVBoxLayout>

namespace {

// Each line starts empty and belongs to the given parent; the object name tells the otherwise
// similar lines apart.
CustomText *line(const QString &objectName, double fontSize, const QColor &colour, QWidget *parent) {
    CustomTextStyle style;
    style.fontSize = fontSize;
    style.fontColor = colour;
    style.align = Qt::AlignHCenter;
    auto *text = new CustomText(QString(), style, parent);
    text->setObjectName(objectName);
    return text;
}

} // namespace

SoftphoneCallInfo::SoftphoneCallInfo(QWidget *parent)
    : QWidget(parent), m_status(line(QStringLiteral("callStatus"), 16, QColor(0xFFBEBECF), this)),
      m_avatar(new Avatar(QString(), this)),
      m_number(line(QStringLiteral("callNumber"), 30, Qt::white, this)),
      m_name(line(QStringLiteral("callName"), 18, Qt::white, this)),
      m_nickname(line(QStringLiteral("callNickname"), 15, QColor(0xFFBEBECF), this)) {
    setObjectName(QStringLiteral("callInfo"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_status);
    DesignUnits::addGap(layout, 40);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    DesignUnits::addGap(layout, 28);
    layout->addWidget(m_number);
    DesignUnits::addGap(layout, 12);
    layout->addWidget(m_name);
    DesignUnits::addGap(layout, 8);
    layout->addWidget(m_nickname);
    // The stretch takes the spare height, so the lines stay together at the top instead of
    // spreading out.
    layout->addStretch(1);
    // The margins are scaled units, so they are worked out in a callback given to follow() and not
    // as constants here.
    DesignUnits::follow(this, [layout] {
        layout->setContentsMargins(DesignUnits::w(20), DesignUnits::h(80), DesignUnits::w(20),
                                   DesignUnits::h(20));
    });
    // The nickname starts empty, and a page may never set one; setNickname() shows the line once
    // there is text.
    m_nickname->hide();
}

void SoftphoneCallInfo::setStatus(const QString &text) {
    m_status->setText(text);
}

void SoftphoneCallInfo::setPictureUrl(const QString &url) {
    m_avatar->setUrl(url);
}

void SoftphoneCallInfo::setNumber(const QString &number) {
    m_number->setText(callScreenNumber(number));
}

void SoftphoneCallInfo::setName(const QString &text) {
    m_name->setText(text);
    // Only an empty text hides the line. An unknown caller still gets one, because nameLine()
    // returns a fixed text for it.
    m_name->setVisible(!text.isEmpty());
}

void SoftphoneCallInfo::setNickname(const QString &text) {
    m_nickname->setText(text);
    m_nickname->setVisible(!text.isEmpty());
}

// hasContact decides, not the name: a name without a contact is replaced by the fixed text, while
// a contact with an empty name gives an empty string, which setName() then hides.
QString SoftphoneCallInfo::nameLine(const QString &name, bool hasContact) {
    return hasContact ? name : QStringLiteral("미등록 연락처");
}
