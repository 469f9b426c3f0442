/*
 * Holds the absence settings between loading and saving. A load passes the reply to apply, which
 * fills the values and the sound list; taps then change single values, and on a save getData
 * builds the form text that sendData sends. The setters for time, voice, notice and sound do
 * nothing while absenceEnabled is off. Only the typed message is offered as a sound, so soundSeq
 * 0, the text field and the single list row belong together.
 */
#include "ui/setting/absense_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/setting/apply_loaded.h"

using namespace marvik::data;

const QString AbsenseController::textMissing = QStringLiteral("메세지를 입력해주세요.");

// m_previews receives soundGender, so it has to stay declared after that member in the class:
// members are constructed in the order of their declaration.
AbsenseController::AbsenseController()
    : apiController(Get::put<APIController>()), m_previews([this] { stopAudioPlayer(); }, soundGender) {
    m_previews.ownSoundItems<AbsenceSoundData>(this);
    SessionEnd::holdsTeacherData<AbsenseController>();
}

void AbsenseController::onInit() {
    // size() counts UTF-16 units, so 안녕 gives 2, and a single emoji outside the basic plane gives
    // 2 as well. Blanks at the ends count here, although getData trims them.
    soundTextController.text.listen(this,
                                    [this](const QString &text) { soundTextLength.set(int(text.size())); });
    // Entering the text field selects the typed message's row, recognised by its bottom view type.
    // Losing the focus changes nothing, and before the first load there is no row to select.
    soundTextFocus.listen(this, [this](bool focused) {
        if (!focused || soundList().isEmpty())
            return;
        soundList.update([](QList<AbsenceSoundData> &rows) {
            for (AbsenceSoundData &row : rows)
                row.isSelect = row.viewType == ViewType::bottom;
        });
    });
}

void AbsenseController::onClose() {
    soundTextFocus.set(false);
    stopAudioPlayer();
}

void AbsenseController::loadData() {
    apiController->getAbsenceSetting(applyLoaded<ResultSettingAbsence>(this), failedLoad(this));
}

void AbsenseController::apply(const ResultAbsenceData &data) {
    // 1. Without a stored setting: off, no time, the female voice.
    UserAbsenceData user;
    // This default counts only when the reply has no user record; a stored record replaces the
    // whole struct. The value_or further down covers a stored record that has no voice.
    user.call_absence_sound_gender = QStringLiteral("F");
    if (data.user)
        user = *data.user;
    // 2.
    absenceEnabled.set(user.call_absence_enabled);
    // Reset whatever the record says, since the one row offered below has sequence 0.
    soundSeq.set(0);
    absenceTime.set(user.call_absence_time);
    expiredTime.set(user.call_absence_expired_time.value_or(QString()));
    messageReceiveEnabled.set(user.call_absence_message_receive_enabled);
    soundGender.set(user.call_absence_sound_gender.value_or(QStringLiteral("F")));
    // 3. Only the typed message is offered; the service's recorded answers are not.
    const QList<AbsenceSoundData> rows{
        AbsenceSoundData(sound_option::directInputTitle, 0, ViewType::bottom, true)};
    // 4. Another stored answer is not shown; a save replaces it with the typed one.
    if (user.call_absence_sound_seq == 0)
        soundTextController.text.set(user.call_absence_sound_title.value_or(QString()));
    // 5.
    stopAudioPlayer();
    // The audio is stopped before this line because stopAudioPlayer works on the rows in
    // soundList, and these are replaced here.
    soundList.update([&rows](QList<AbsenceSoundData> &list) { list = rows; });
    // Stays last, when every value already holds what was loaded.
    setInitData();
}

// Not a pure read: it also stores the trimmed text in soundTitle, and that is the title sent. "
// 회의 중 " goes out as "회의 중".
QString AbsenseController::getData() {
    soundTitle.set(soundTextController.text().trimmed());
    return EditFormGuard::formText({
        {"call_absence_enabled", absenceEnabled()},
        {"call_absence_sound_seq", soundSeq()},
        {"call_absence_sound_title", soundTitle().toStdString()},
        {"call_absence_time", absenceTime()},
        {"call_absence_message_receive_enabled", messageReceiveEnabled()},
        {"call_absence_sound_gender", soundGender().toStdString()},
    });
}

// The text is required only with the mode on and the typed message chosen. Blanks alone count as
// missing, in line with the trimming in getData. An empty result means there is nothing to report.
QString AbsenseController::checkMessage() {
    // With the switch off an empty text is sent as it is.
    if (absenceEnabled() && soundSeq() == 0 && soundTextController.text().trimmed().isEmpty())
        return textMissing;
    return {};
}

void AbsenseController::sendData() {
    // The reply may arrive after the screen has closed and removed its controller; then nothing is
    // shown.
    const QPointer<AbsenseController> self(this);
    apiController->sendAbsenceSetting(getData(), [self](const ApiReply &) {
        if (self)
            self->showSaved();
    });
}

void AbsenseController::stopAudioPlayer() {
    releaseAll(soundList);
}

void AbsenseController::chooseTime(qint64 minutes) {
    if (absenceEnabled())
        absenceTime.set(minutes);
}

void AbsenseController::chooseGender(const QString &gender) {
    if (absenceEnabled())
        soundGender.set(gender);
}

void AbsenseController::setMessageReceiveEnabled(bool on) {
    if (absenceEnabled())
        messageReceiveEnabled.set(on);
}

// The sequence number and the selected row change together, so that what is sent matches what is
// marked. An index outside the list is ignored, which also covers a tap before the list is loaded.
void AbsenseController::chooseSound(int index) {
    if (!absenceEnabled() || index < 0 || index >= soundList().size())
        return;
    soundSeq.set(soundList()[index].sound_seq);
    soundList.update([index](QList<AbsenceSoundData> &rows) { selectOnly(rows, index); });
}

void AbsenseController::previewSound(int index) {
    if (!absenceEnabled() || index < 0 || index >= soundList().size())
        return;
    // The list holds the typed message only: every preview is its spoken rendering.
    previewRow(this, soundList, index, true, soundTextController.text(), soundGender());
}
