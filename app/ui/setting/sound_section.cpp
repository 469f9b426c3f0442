/*
 * Stacks the announcement rows and the voice card under their headings and connects them to the
 * controller state and callbacks in Source. The rows are not filled here; that is done through
 * list().
 */
#include "ui/setting/sound_section.h"

#include "ui/setting/setting_form.h"
#include "ui/setting/sound_option_list.h"

#include <QVBoxLayout>

SoundSection::SoundSection(const Source &source, const QString &voiceHeading, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("soundSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(settingHeading(QStringLiteral("ARS음성 설정")));
    // Made before the list, which takes it over and places it under its bottom row.
    m_input = new DirectInputField(source.typed);
    m_list = new SoundOptionList(source.onChoose, source.onPreview, m_input);
    column->addWidget(m_list);
    column->addWidget(settingHeading(voiceHeading));
    m_voice = new GenderCard(source.gender, source.onGender);
    column->addWidget(m_voice);
    m_input->followLength(source.typedLength);
}
