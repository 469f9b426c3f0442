/*
 * Lays out a tappable row whose title and switch share one line, with an optional note below. The
 * constructor wires two input paths to one callback: the switch's own toggled signal passes its
 * value on, while a tap on the surrounding ink well flips the switch in code and then reports the
 * result itself. The switch holds the only on/off state, which isOn reads and setOn writes.
 */
#include "ui/custom/switch_row.h"

#include "core/widgets/design_units.h"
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
    // The switch stands beside the title; the description takes the row's whole width under
    // both, so its own line breaks hold without a second wrap beside the switch.
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(15), DesignUnits::w(15),
                               DesignUnits::h(15));
    column->setSpacing(DesignUnits::h(5));
    auto *titleLine = new QHBoxLayout;
    CustomTextStyle titleStyle;
    titleStyle.fontSize = 14;
    titleStyle.fontColor = QColor(0xFF141414);
    m_title = new CustomText(title, titleStyle);
    m_title->setObjectName(QStringLiteral("switchRowTitle"));
    // Stretch 1 against the switch's 0 gives the title the spare width, which keeps the switch at
    // the right edge.
    titleLine->addWidget(m_title, 1, Qt::AlignVCenter);
    m_switch = new CustomSwitch(on);
    titleLine->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(titleLine);
    if (!description.isEmpty()) {
        CustomTextStyle noteStyle;
        noteStyle.fontSize = 12;
        noteStyle.fontColor = QColor(0xFF888888);
        noteStyle.fontFamily = QStringLiteral("Light");
        auto *note = new CustomText(description, noteStyle);
        note->setObjectName(QStringLiteral("switchRowNote"));
        column->addWidget(note);
    }
    connect(m_switch, &CustomSwitch::toggled, this, [this](bool value) {
        if (m_onChanged)
            m_onChanged(value);
    });
    // The tap reports by hand because setOn is the silent path. If setOn also emitted toggled, the
    // connection above would run the callback a second time for one tap.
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
