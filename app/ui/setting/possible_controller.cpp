/*
 * Loads the working-hours settings, holds them while they are edited and turns them back into the
 * request text. apply() spreads a reply over the reactive values and prepares the two option
 * lists; the setters change those values, and getData() gathers them again for sendData(). In both
 * lists the row marked "bottom" stands for typed text, and giving focus to a text box chooses it.
 * The chosen key (soundSeq or guideCode) and the rows' isSelect flags describe the same choice, so
 * they have to change together.
 */
#include "ui/setting/possible_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/setting/apply_loaded.h"
#include "util/widgets/util.h"

using namespace marvik::data;

const QString PossibleController::guideDirectCode = QStringLiteral("B1409");
const QString PossibleController::soundTextMissing = QStringLiteral("ARS음성 내용을 입력해주세요.");
const QString PossibleController::guideTextMissing = QStringLiteral("안내문자 내용을 입력해주세요.");

// soundGender is declared before m_previews in the class, so it is already constructed when it is
// passed here.
PossibleController::PossibleController()
    : apiController(Get::put<APIController>()), m_previews([this] { stopAudioPlayer(); }, soundGender) {
    m_previews.ownSoundItems<PossibleSoundData>(this);
    SessionEnd::holdsTeacherData<PossibleController>();
}

// Measured in bytes, unlike the prompt's length, which counts QString units. 90 bytes still give
// "SMS", 91 give "LMS".
QString PossibleController::messageType(const QString &text) {
    return Util::countStringBytes(text) <= 90 ? QStringLiteral("SMS") : QStringLiteral("LMS");
}

void PossibleController::onInit() {
    // Entering the prompt's text box chooses the typed row, just as a tap on that row would.
    // Losing focus changes nothing, so the choice stays. Before the first load there are no rows
    // to mark.
    soundTextFocus.listen(this, [this](bool focused) {
        if (!focused || soundList().isEmpty())
            return;
        soundList.update([this](QList<PossibleSoundData> &rows) {
            // Visits all rows, so the former choice is cleared in the same pass that sets the new
            // one.
            for (PossibleSoundData &row : rows) {
                row.isSelect = row.viewType == ViewType::bottom;
                if (row.isSelect)
                    soundSeq.set(row.sound_seq);
            }
        });
    });
    // The same for the typed guide: apply() marks the row with guideDirectCode as "bottom", so
    // focus here sets guideCode to that code.
    guideTextFocus.listen(this, [this](bool focused) {
        if (!focused || guideList().isEmpty())
            return;
        guideList.update([this](QList<PossibleGuideSoundData> &rows) {
            for (PossibleGuideSoundData &row : rows) {
                row.isSelect = row.viewType == ViewType::bottom;
                if (row.isSelect)
                    guideCode.set(row.code);
            }
        });
    });
    soundTextController.text.listen(this,
                                    [this](const QString &text) { soundTextLength.set(int(text.size())); });
    guideTextController.text.listen(this,
                                    [this](const QString &text) { guideMessageType.set(messageType(text)); });
}

void PossibleController::onClose() {
    soundTextFocus.set(false);
    guideTextFocus.set(false);
    stopAudioPlayer();
}

void PossibleController::loadData() {
    apiController->getPossibleSetting(applyLoaded<ResultSettingPossible>(this), failedLoad(this));
}

void PossibleController::apply(const ResultPossibleData &data) {
    // 1.
    QList<PossibleSoundData> sounds = data.sound_list.value_or(QList<PossibleSoundData>());
    // Both lists are local copies. They are marked completely here and published in step 5, so
    // listeners don't see half-marked rows.
    QList<PossibleGuideSoundData> guides = data.guide_list.value_or(QList<PossibleGuideSoundData>());
    const UserPossibleData user = data.user.value_or(UserPossibleData());

    // 2.
    soundSeq.set(user.call_possible_sound_seq);
    guideCode.set(user.guide_message_code);
    possibleEnabled.set(user.call_possible_enabled);
    startTime.set(user.call_possible_start.value_or(QString()));
    endTime.set(user.call_possible_end.value_or(QString()));
    // Monday comes first, in the order of dayNames; toggleDay() and getData() rely on these
    // positions.
    days.set({user.call_possible_mon, user.call_possible_tue, user.call_possible_wed, user.call_possible_thu,
              user.call_possible_fri, user.call_possible_sat, user.call_possible_sun});
    holidayEnabled.set(user.call_possible_holiday);
    restMessageNotice.set(user.call_unpossible_message_receive_guide);
    guideAutoSend.set(user.guide_message_auto_send);
    soundGender.set(user.call_possible_sound_gender.value_or(QString()));

    // 3. The typed prompt is offered only beside the service's own.
    if (!sounds.isEmpty()) {
        // The order matters: top first, then the appended bottom row, then "middle" for what is
        // still empty. Three prompts give top, middle, middle, bottom; a single one gives top,
        // bottom.
        sounds.first().viewType = ViewType::top;
        // Sequence number 0 is the key of the typed prompt, which is why 0 is tested wherever the
        // typed text matters.
        sounds.append(PossibleSoundData(sound_option::directInputTitle, 0, ViewType::bottom));
        if (user.call_possible_sound_seq == 0)
            soundTextController.text.set(user.call_possible_sound_title.value_or(QString()));
        for (PossibleSoundData &row : sounds) {
            if (row.viewType.isEmpty())
                row.viewType = ViewType::middle;
            row.isSelect = row.sound_seq == user.call_possible_sound_seq;
        }
    }

    m_loadedGuideContent = user.guide_message_direct_input_content;
    // 4. The typed guide is "bottom" wherever the service puts it.
    if (!guides.isEmpty()) {
        if (user.guide_message_code == guideDirectCode)
            guideTextController.text.set(user.guide_message_direct_input_content);
        guides.first().viewType = ViewType::top;
        for (PossibleGuideSoundData &row : guides) {
            // Tested before the empty check so that it also replaces "top" when the typed guide is
            // the first row.
            if (row.code == guideDirectCode)
                row.viewType = ViewType::bottom;
            else if (row.viewType.isEmpty())
                row.viewType = ViewType::middle;
            row.isSelect = row.code == user.guide_message_code;
        }
    }

    // 5.
    stopAudioPlayer();
    // The previews were stopped just before, while soundList still held the old rows, because
    // stopAudioPlayer() reaches them through that list.
    soundList.update([&sounds](QList<PossibleSoundData> &rows) { rows = sounds; });
    guideList.update([&guides](QList<PossibleGuideSoundData> &rows) { rows = guides; });
    // Comes last, when all values and both lists are in place.
    setInitData();
}

// Not a pure read: it also refreshes soundTitle and guideContent, which the form below then uses.
QString PossibleController::getData() {
    // A listed prompt sends its own title, a typed one the trimmed text of the box. If no row has
    // the chosen number, soundTitle keeps its previous value.
    if (soundSeq() != 0) {
        for (const PossibleSoundData &row : soundList())
            if (row.sound_seq == soundSeq()) {
                soundTitle.set(row.title.value_or(QString()));
                break;
            }
    } else {
        soundTitle.set(soundTextController.text().trimmed());
    }
    // The typed guide shows only while it is chosen: otherwise the stored one goes back unchanged.
    guideContent.set(guideCode() == guideDirectCode ? guideTextController.text().trimmed()
                                                    : m_loadedGuideContent);
    // The list starts on Monday but the form on Sunday, so d[6] goes out first, followed by d[0]
    // to d[5].
    const QList<bool> &d = days();
    const auto text = [](const QString &value) { return value.toStdString(); };
    return EditFormGuard::formText({
        {"call_possible_enabled", possibleEnabled()},
        {"call_possible_start", text(startTime())},
        {"call_possible_end", text(endTime())},
        {"call_possible_sound_seq", soundSeq()},
        {"call_possible_sound_title", text(soundTitle())},
        {"call_possible_sun", d[6]},
        {"call_possible_mon", d[0]},
        {"call_possible_tue", d[1]},
        {"call_possible_wed", d[2]},
        {"call_possible_thu", d[3]},
        {"call_possible_fri", d[4]},
        {"call_possible_sat", d[5]},
        {"call_possible_holiday", holidayEnabled()},
        {"call_unpossible_message_receive_guide", restMessageNotice()},
        {"guide_message_auto_send", guideAutoSend()},
        {"guide_message_code", text(guideCode())},
        {"guide_message_direct_input_content", text(guideContent())},
        {"call_possible_sound_gender", text(soundGender())},
    });
}

QString PossibleController::checkMessage() {
    // With the master switch off the values go as they stand.
    if (!possibleEnabled())
        return {};
    // Text of nothing but spaces counts as missing. The prompt is tested before the guide, so when
    // both are missing only the prompt is reported.
    if (soundSeq() == 0 && soundTextController.text().trimmed().isEmpty())
        return soundTextMissing;
    // An empty typed guide passes while auto-send is off.
    if (guideCode() == guideDirectCode && guideAutoSend() && guideTextController.text().trimmed().isEmpty())
        return guideTextMissing;
    return {};
}

void PossibleController::sendData() {
    const QPointer<PossibleController> self(this);
    // The request may outlast the screen, so the result is shown only if the controller still
    // exists.
    apiController->sendPossibleSetting(getData(), [self](const ApiReply &) {
        if (self)
            self->showSaved();
    });
}

void PossibleController::stopAudioPlayer() {
    releaseAll(soundList);
}

void PossibleController::toggleDay(int index) {
    if (!possibleEnabled() || index < 0 || index >= days().size())
        return;
    // Index 2, for example, flips Wednesday; the other days stay as they are.
    days.update([index](QList<bool> &d) { d[index] = !d[index]; });
}

void PossibleController::chooseGender(const QString &gender) {
    if (possibleEnabled())
        soundGender.set(gender);
}

void PossibleController::setHolidayEnabled(bool on) {
    if (possibleEnabled())
        holidayEnabled.set(on);
}

// This notice and the guide's auto-send exclude each other: turning either on turns the other off,
// while turning one off leaves the other alone. Both can therefore be off, but these setters don't
// leave both on. Turning this on also locks the guide rows, since guideEnabled() needs auto-send.
void PossibleController::setRestMessageNotice(bool on) {
    if (!possibleEnabled())
        return;
    restMessageNotice.set(on);
    if (on)
        guideAutoSend.set(false);
}

void PossibleController::setGuideAutoSend(bool on) {
    if (!possibleEnabled())
        return;
    guideAutoSend.set(on);
    if (on)
        restMessageNotice.set(false);
}

void PossibleController::setStartTime(const QString &time) {
    if (possibleEnabled())
        startTime.set(time);
}

void PossibleController::setEndTime(const QString &time) {
    if (possibleEnabled())
        endTime.set(time);
}

void PossibleController::chooseSound(int index) {
    if (!possibleEnabled() || index < 0 || index >= soundList().size())
        return;
    const PossibleSoundData &row = soundList()[index];
    // Choosing a listed prompt takes focus away from the text box; choosing the typed row leaves
    // the focus as it is.
    if (row.viewType != ViewType::bottom)
        soundTextFocus.set(false);
    // Read before the update below, since `row` refers into the list being changed.
    soundSeq.set(row.sound_seq);
    soundList.update([index](QList<PossibleSoundData> &rows) { selectOnly(rows, index); });
}

void PossibleController::previewSound(int index) {
    if (!possibleEnabled() || index < 0 || index >= soundList().size())
        return;
    // Passes the text now in the box and the voice now chosen, whether or not they have been
    // saved.
    previewRow(this, soundList, index, soundList()[index].viewType == ViewType::bottom,
               soundTextController.text(), soundGender());
}

// Stricter than chooseSound(): auto-send has to be on besides the master switch. With either off,
// the tap changes nothing.
void PossibleController::chooseGuide(int index) {
    if (!guideEnabled() || index < 0 || index >= guideList().size())
        return;
    const PossibleGuideSoundData &row = guideList()[index];
    if (row.viewType != ViewType::bottom)
        guideTextFocus.set(false);
    guideCode.set(row.code);
    guideList.update([index](QList<PossibleGuideSoundData> &rows) { selectOnly(rows, index); });
}
