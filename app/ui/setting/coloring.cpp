/*
 * Builds the ringback page and ties it to its controller. A card with the master switch stands
 * above a section holding the music list and the announcement list with its voice choice. Taps go
 * to the controller, whose observables in turn refresh the lists and switch the section on or off,
 * so the page stores no setting of its own. The controller is registered before the page is pushed
 * and removed in the page's destructor.
 */
#include "ui/setting/coloring.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/rounded_card.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/sound_option_list.h"
#include "util/widgets/navigation_service.h"

#include <QVBoxLayout>

using namespace marvik::data;

void Coloring::open() {
    Get::put<ColoringController>();
    pushPage<Coloring>();
}

Coloring::Coloring(QWidget *parent) : Page(parent), m_controller(Get::put<ColoringController>()) {
    setObjectName(QStringLiteral("coloring"));
    // The callbacks below capture this guarded pointer, so a tap that arrives after the controller
    // is gone does nothing.
    const QPointer<ColoringController> c(m_controller);
    const SettingEditScreen screen = settingEditScreen(this, QStringLiteral("통화연결음"), m_controller);
    m_save = screen.saveButton;
    QVBoxLayout *body = screen.body;
    m_master = boundSwitchRow(QStringLiteral("통화연결음 사용"),
                              QStringLiteral("상대방에게 전화연결시 까지 음악과\n안내멘트가 들립니다."),
                              m_controller->coloringEnabled, [c](bool on) {
                                  if (c)
                                      c->setColoringEnabled(on);
                              });
    m_master->setObjectName(QStringLiteral("masterRow"));
    body->addWidget(new RoundedCard(m_master));

    m_section = new SwitchedSection;
    auto *section = new QVBoxLayout(m_section);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);
    section->addWidget(settingHeading(QStringLiteral("통화연결음 설정")));
    m_music = new SoundOptionList(
        [c](int i) {
            if (c)
                c->chooseMusic(i);
        },
        [c](int i) {
            if (c)
                c->previewMusic(i);
        });
    m_music->setObjectName(QStringLiteral("musicList"));
    section->addWidget(m_music);
    // The section gets the controller's text methods as its source; the music list above is wired
    // by hand to the music methods instead.
    m_sound = new SoundSection(
        soundSourceOf(m_controller.data(), &ColoringController::chooseText, &ColoringController::previewText),
        QStringLiteral("목소리 설정"));
    m_sound->list()->setObjectName(QStringLiteral("textList"));
    section->addWidget(m_sound);
    body->addWidget(m_section);
    body->addStretch(1);

    // Must follow the creation of both lists, since it dereferences m_music and m_sound.
    bindLists();
    const auto showEnabled = [this](bool on) { m_section->setActive(on); };
    // Sets the section to the value held now; the listener on the next line takes care of later
    // changes.
    showEnabled(m_controller->coloringEnabled());
    m_controller->coloringEnabled.listen(this, showEnabled);
}

Coloring::~Coloring() {
    Get::removeInstance(typeid(ColoringController), m_controller);
}

void Coloring::bindLists() {
    ColoringController *c = m_controller;
    m_music->follow(c->soundList, [](const ColoringSoundData &row) { return soundOptionView(row); });
    // The second argument is false for the "없음" row alone, the same row previewText() refuses to
    // play.
    m_sound->list()->follow(c->textList, [](const ColoringTextData &row) {
        return soundOptionView(row, row.viewType != ViewType::top);
    });
}

CheckRow *Coloring::genderRow(const QString &gender) const {
    return m_sound->voice()->row(gender);
}
