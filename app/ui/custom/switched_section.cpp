/*
 * Dims and disables a group of widgets together: setActive stores the flag, changes the opacity of
 * the effect over the whole section, and enables or disables the text fields inside.
 */
#include "ui/custom/switched_section.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

SwitchedSection::SwitchedSection(QWidget *parent)
    : QWidget(parent), m_effect(new QGraphicsOpacityEffect(this)) {
    setObjectName(QStringLiteral("switchedSection"));
    m_effect->setOpacity(1.0);
    setGraphicsEffect(m_effect);
}

void SwitchedSection::setActive(bool active) {
    m_active = active;
    m_effect->setOpacity(active ? 1.0 : dimmedOpacity);
    // The search is recursive but sees only fields that exist now, so fields added later need
    // another setActive call.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->setEnabled(active);
    for (QTextEdit *field : findChildren<QTextEdit *>())
        field->setEnabled(active);
    for (QPlainTextEdit *field : findChildren<QPlainTextEdit *>())
        field->setEnabled(active);
}

double SwitchedSection::opacity() const {
    return m_effect->opacity();
}
