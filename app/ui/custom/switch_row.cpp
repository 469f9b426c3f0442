#include "ui/custom/switch_row.h"

#include "core/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SwitchRow::SwitchRow(const QString &title, const QString &description, bool on,
                     std::function<void(bool on)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("switchRow"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(15), DesignUnits::w(15), DesignUnits::h(15));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(5));
    CustomTextStyle titleStyle;
    titleStyle.fontSize = 14;
    titleStyle.fontColor = QColor(0xFF141414);
    m_title = new CustomText(title, titleStyle);
    m_title->setObjectName(QStringLiteral("switchRowTitle"));
    texts->addWidget(m_title);
    if (!description.isEmpty()) {
        CustomTextStyle noteStyle;
        noteStyle.fontSize = 12;
        noteStyle.fontColor = QColor(0xFF888888);
        noteStyle.fontFamily = QStringLiteral("Light");
        texts->addWidget(new CustomText(description, noteStyle));
    }
    row->addLayout(texts, 1);
    m_switch = new CustomSwitch(on);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &CustomSwitch::toggled, this, [this](bool value) {
        if (m_onChanged)
            m_onChanged(value);
    });
    m_tap = new CInkWell(content, [this] {
        m_switch->setOn(!m_switch->isOn());
        if (m_onChanged)
            m_onChanged(m_switch->isOn());
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tap);
}

bool SwitchRow::isOn() const {
    return m_switch->isOn();
}

void SwitchRow::setOn(bool on) {
    m_switch->setOn(on);
}
