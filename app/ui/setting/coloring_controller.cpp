/*
 * Holds the ringback settings from load to save. A load ends in apply(), which fills the
 * observables and both lists and then calls setInitData(); taps change those values, and getData()
 * turns them into the form text that sendData() sends. textSeq decides the announcement: -1 is
 * none, 0 is the typed text, and another value is the sequence of a service text. The isSelect
 * marks in the lists repeat soundSeq and textSeq, so code that changes a sequence has to change
 * the marks too.
 */
#include "ui/setting/coloring_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/setting/apply_loaded.h"

using namespace marvik::data;

const QString ColoringController::noneTitle = QStringLiteral("없음");
const QString ColoringController::textMissing = QStringLiteral("ARS음성 메세지를 입력해주세요.");

// Members are built in declaration order, and soundGender is declared before m_previews, so it
// already exists when it is passed here.
ColoringController::ColoringController()
    : apiController(Get::put<APIController>()), m_previews([this] { stopAudioPlayer(); }, soundGender) {
    // One owner for both lists: a music preview stops a text preview and the reverse.
    m_previews.ownSoundItems<ColoringSoundData, ColoringTextData>(this);
    SessionEnd::holdsTeacherData<ColoringController>();
}

void ColoringController::onInit() {
    // QString::size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    soundTextController.text.listen(this,
                                    [this](const QString &text) { soundTextLength.set(int(text.size())); });
    // Entering the text field picks the direct-input row, as a tap on it would. Losing focus
    // changes nothing, and neither does focus before the rows are loaded.
    soundTextFocus.listen(this, [this](bool focused) {
        if (!focused || textList().isEmpty())
            return;
        textList.update([this](QList<ColoringTextData> &rows) {
            for (ColoringTextData &row : rows) {
                row.isSelect = row.viewType == ViewType::bottom;
                if (row.isSelect)
                    textSeq.set(row.sound_seq);
            }
        });
    });
}

void ColoringController::onClose() {
    // Clearing the focus runs the listener above with false, which returns at once, so the
    // selection survives closing.
    soundTextFocus.set(false);
    stopAudioPlayer();
}

void ColoringController::loadData() {
    apiController->getColoringSetting(applyLoaded<ResultSettingColoring>(this), failedLoad(this));
}

void ColoringController::apply(const ResultColoringData &data) {
    // 1.-2.
    QList<ColoringSoundData> music = data.sound_list.value_or(QList<ColoringSoundData>());
    // The "없음" row comes first with sequence -1, which keeps it apart from the typed text's 0.
    QList<ColoringTextData> texts{ColoringTextData(noneTitle, -1, ViewType::top)};
    texts.append(data.text_list.value_or(QList<ColoringTextData>()));
    // 3.
    const UserColoringData user = data.user.value_or(UserColoringData());
    // 4.
    coloringEnabled.set(user.coloring_enabled);
    soundSeq.set(user.coloring_sound_seq);
    // Without a text sequence in the reply, textSeq keeps its value and the loop below marks no
    // text row.
    if (user.coloring_text_seq)
        textSeq.set(*user.coloring_text_seq);
    soundGender.set(user.coloring_sound_gender.value_or(QString()));
    // 5.
    markPositions(music);
    for (ColoringSoundData &row : music)
        row.isSelect = row.sound_seq == user.coloring_sound_seq;
    // 6.
    texts.append(ColoringTextData(sound_option::directInputTitle, 0, ViewType::bottom));
    // The first and last rows keep their types. With three service texts there are five rows, and
    // indexes 1 to 3 become middle; with none there are two rows and the loop does not run.
    for (qsizetype i = 1; i + 1 < texts.size(); ++i)
        texts[i].viewType = ViewType::middle;
    // An absent optional never equals 0, so the field is filled only when the reply really names
    // the typed text.
    if (user.coloring_text_seq == 0)
        soundTextController.text.set(user.coloring_sound_title.value_or(QString()));
    for (ColoringTextData &row : texts)
        row.isSelect = user.coloring_text_seq && row.sound_seq == *user.coloring_text_seq;
    // 7.
    stopAudioPlayer();
    // The old rows' previews were released just above, while those rows were still in the lists.
    soundList.update([&music](QList<ColoringSoundData> &rows) { rows = music; });
    textList.update([&texts](QList<ColoringTextData> &rows) { rows = texts; });
    // Comes last, when the values getData() reads are all in place.
    setInitData();
}

// Also updates textTitle on the way, so calling it is not a pure read.
QString ColoringController::getData() {
    // With textSeq -1 the loop finds the first row and the title sent is "없음"; with 0 the trimmed
    // field text is sent.
    if (textSeq() != 0) {
        // A sequence no row has keeps the title it had.
        for (const ColoringTextData &row : textList())
            if (row.sound_seq == textSeq()) {
                textTitle.set(row.title.value_or(QString()));
                break;
            }
    } else {
        textTitle.set(soundTextController.text().trimmed());
    }
    return EditFormGuard::formText({
        {"coloring_enabled", coloringEnabled()},
        {"coloring_sound_seq", soundSeq()},
        {"coloring_sound_gender", soundGender().toStdString()},
        {"coloring_sound_title", textTitle().toStdString()},
        {"coloring_text_seq", textSeq()},
    });
}

QString ColoringController::checkMessage() {
    // Whatever the master switch shows.
    if (textSeq() == 0 && soundTextController.text().trimmed().isEmpty())
        return textMissing;
    // An empty message means there is nothing to object to; a blank field is accepted as long as
    // textSeq is not 0.
    return {};
}

void ColoringController::sendData() {
    // The reply may come after the screen has closed and the controller is gone, so the callback
    // checks the pointer first.
    const QPointer<ColoringController> self(this);
    apiController->sendColoringSetting(getData(), [self](const ApiReply &) {
        if (self)
            self->showSaved();
    });
}

void ColoringController::stopAudioPlayer() {
    releaseAll(soundList);
    releaseAll(textList);
}

void ColoringController::chooseMusic(int index) {
    if (!coloringEnabled() || index < 0 || index >= soundList().size())
        return;
    // The sequence and the marks change together, so what is saved matches the row shown as
    // chosen.
    soundSeq.set(soundList()[index].sound_seq);
    soundList.update([index](QList<ColoringSoundData> &rows) { selectOnly(rows, index); });
}

void ColoringController::previewMusic(int index) {
    // Music has no typed text and no voice, hence the false flag and the two empty arguments.
    if (coloringEnabled())
        previewRow(this, soundList, index, false, {}, {});
}

void ColoringController::chooseText(int index) {
    if (!coloringEnabled() || index < 0 || index >= textList().size())
        return;
    // Picking the first row stores -1 and picking the last stores 0, which makes checkMessage()
    // require a typed text.
    textSeq.set(textList()[index].sound_seq);
    textList.update([index](QList<ColoringTextData> &rows) { selectOnly(rows, index); });
}

void ColoringController::previewText(int index) {
    if (!coloringEnabled() || index < 0 || index >= textList().size())
        return;
    const QString &mark = textList()[index].viewType;
    // "없음" has nothing to hear.
    if (mark == ViewType::top)
        return;
    // For the bottom row the flag is true and the field's current text goes along, so unsaved
    // typing can be heard.
    previewRow(this, textList, index, mark == ViewType::bottom, soundTextController.text(), soundGender());
}

void ColoringController::chooseGender(const QString &gender) {
    if (coloringEnabled())
        soundGender.set(gender);
}
