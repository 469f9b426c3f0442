/*
 * Loads the sender numbers of the current line, keeps the teacher's choices apart from the loaded
 * values, and posts the result. A load empties everything, and its reply fills m_loaded and the
 * m_chosen fields with the same values, so the form starts out unchanged. Taps and typing then
 * alter only the chosen values, the switch and the box text. The line kind decides which of these
 * replace the loaded values, both for the leave comparison and for the save.
 */
#include "ui/setting/setting_ars_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "ui/setting/page_setting_controller.h"
#include "util/preference.h"

#include <QPointer>

using namespace marvik::data;

namespace {

const QString kArs = QStringLiteral("ARS");

// A marker depends on the index and on the list's length, so this has to run on the complete list.
void markPositions(QList<SendNumber> &list) {
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].viewType = markerInRun(i, list.size());
}

} // namespace

const QString SettingARSController::emptyTextMessage = QStringLiteral("문자내용을 입력해주세요.");

SettingARSController::SettingARSController() {
    Get::put<APIController>();
    Get::put<PageSettingController>();
}

// The snapshot is dropped first, so isLoaded is already false when the list and switch listeners
// hear of the emptied values.
void SettingARSController::resetValues() {
    loadStarted();
    callNumberList.update([](QList<SendNumber> &list) { list.clear(); });
    messageNumberList.update([](QList<SendNumber> &list) { list.clear(); });
    autoSend.set(true);
    m_chosenCall.clear();
    m_chosenMessage.clear();
    m_loaded = {};
    m_storedText.clear();
    setBoxText(QString());
    loadedAutoSendText.update([](QString &text) { text.clear(); });
}

void SettingARSController::loadData(LoadShown shown) {
    // The numbers shown and chosen belong to one line: a new load starts from nothing.
    resetValues();
    // Each load takes a new number, so of two overlapping loads only the later one counts: the
    // reply to load 1 finds m_generation at 2 and is dropped. The line comparison also drops a
    // reply when the current line changed without a new load.
    const quint64 generation = ++m_generation;
    const qint64 line = Preference::instance().getCurrentUserSeq();
    QPointer<SettingARSController> self(this);
    const auto current = [self, generation, line] {
        return self && !self->isClosed() && generation == self->m_generation &&
               Preference::instance().getCurrentUserSeq() == line;
    };
    Get::put<APIController>()->sendNumberSearch(
        [self, current](const std::optional<SendNumberSearchData> &data) {
            if (!current())
                return;
            // A reply without data is a failed load: nothing to show, nothing to send.
            if (data)
                self->apply(*data);
            else
                self->loadFailedNow();
        },
        shown,
        [self, current] {
            if (current())
                self->loadFailedNow();
        });
}

// m_loaded is filled first because the choices, the box text and the snapshot are all taken from
// it. The snapshot comes last, so the form does not count as loaded until the lists are in place.
void SettingARSController::apply(const SendNumberSearchData &data) {
    // The server's choices stand as they are: a number or switch chosen here in their place would
    // be a change the teacher never made, sent by the leave prompt's "확인".
    m_loaded.call = data.baseSendNumber.value_or(QString());
    m_loaded.message = data.baseMessageNumber.value_or(QString());
    m_loaded.autoSend = data.isSendNumberNoticeMessageSend;
    m_loaded.text = data.sendNumberNoticeMessageSendContent.value_or(QString());
    m_chosenCall = m_loaded.call;
    m_chosenMessage = m_loaded.message;
    m_storedText = m_loaded.text;
    autoSend.set(m_loaded.autoSend);
    setBoxText(m_loaded.text);
    loadedAutoSendText.update([this](QString &loaded) { loaded = m_loaded.text; });

    // A single text number carries no check mark.
    const auto mark = [](QList<SendNumber> list, const QString &chosen, bool single) {
        markPositions(list);
        // A lone call number equal to the chosen one is marked, while a lone text number is not,
        // yet it stays in m_chosenMessage and is still sent. An entry without a number is never
        // marked.
        for (SendNumber &n : list)
            n.isSelected = (single || list.size() > 1) && n.sendNumber && *n.sendNumber == chosen;
        return list;
    };
    const QList<SendNumber> calls =
        mark(data.sendNumberList.value_or(QList<SendNumber>()), m_loaded.call, true);
    callNumberList.update([&calls](QList<SendNumber> &list) { list = calls; });
    const QList<SendNumber> messages =
        mark(data.messageNumberList.value_or(QList<SendNumber>()), m_loaded.message, false);
    messageNumberList.update([&messages](QList<SendNumber> &list) { list = messages; });

    // Right after a load the chosen values equal the loaded ones, so getData gives this same text
    // for every line kind and the form counts as unchanged.
    setInitData(mapText(m_loaded));
}

// Without a line controller the result is Plain070, for which sentValues returns the loaded values
// untouched.
LineKind SettingARSController::shownKind() const {
    const auto *lines = Get::existing<LineInfoController>();
    return lines ? lines->lineKind() : LineKind::Plain070;
}

SettingARSController::Values SettingARSController::sentValues() const {
    // What the line's screen does not show goes back as it was loaded.
    Values sent = m_loaded;
    switch (shownKind()) {
    case LineKind::Plain070:
        break;
    // With call 1 and message 2 loaded, choosing 3 sends 3 for both; going back to 1 sends 1 and 2
    // again, as loaded.
    case LineKind::ArsSchool:
        // One number for calls and texts: a number chosen here goes as both.
        if (m_chosenCall != m_loaded.call)
            sent.message = m_chosenCall;
        sent.call = m_chosenCall;
        break;
    case LineKind::Line050:
        sent.autoSend = autoSend();
        // m_storedText follows the box only when sendData runs, so typing alone does not change
        // what getData returns.
        sent.text = m_storedText;
        // A "050" line also sends its two chosen numbers, so this case must stay directly above
        // Other.
        [[fallthrough]];
    case LineKind::Other:
        sent.call = m_chosenCall;
        sent.message = m_chosenMessage;
        break;
    }
    return sent;
}

// Snapshot and current values must both be built here, since they are compared as text. The single
// arg call with all four values fills the places in one pass, so a "%1" typed into the text is not
// replaced.
QString SettingARSController::mapText(const Values &values) {
    return QStringLiteral("{baseSendNumber: %1, baseMessageNumber: %2, isSendNumberAutoSend: %3, "
                          "autoSendContent: %4}")
        .arg(values.call, values.message, values.autoSend ? QStringLiteral("true") : QStringLiteral("false"),
             values.text);
}

QString SettingARSController::getData() {
    return mapText(sentValues());
}

void SettingARSController::choose(bool messageList, qsizetype index) {
    Rx<QList<SendNumber>> &list = messageList ? messageNumberList : callNumberList;
    if (index < 0 || index >= list().size())
        return;
    // Copied, because the switch's listeners run and the list is rewritten before this function
    // ends.
    const SendNumber chosen = list().at(index);
    if (chosen.type == kArs && shownKind() == LineKind::Line050)
        autoSend.set(false);
    (messageList ? m_chosenMessage : m_chosenCall) = chosen.sendNumber.value_or(QString());
    list.update([index](QList<SendNumber> &numbers) {
        for (qsizetype i = 0; i < numbers.size(); ++i)
            numbers[i].isSelected = i == index;
    });
}

// The count is in UTF-16 units, so an emoji outside the basic plane counts as two.
void SettingARSController::setBoxText(const QString &text) {
    m_boxText = text;
    textCount.set(int(text.size()));
}

// Runs before sendData, when m_storedText still holds the earlier text, so the box itself is
// tested. A text of blanks is not empty and passes.
QString SettingARSController::checkMessage() {
    return autoSend() && m_boxText.isEmpty() ? emptyTextMessage : QString();
}

void SettingARSController::sendData() {
    // Never the previous line's numbers, nor the defaults before a load.
    if (!isLoaded())
        return;
    // Must come before sentValues, which reads m_storedText and not the box.
    m_storedText = m_boxText;
    const Values sent = sentValues();
    QPointer<SettingARSController> self(this);
    // The message number goes before the call number; both are strings, so swapping them would
    // still compile.
    Get::put<APIController>()->sendNumberModify(
        sent.text, sent.message, sent.call, sent.autoSend, [self](const ResultCommon &reply) {
            // Any other result code ends here without the success popup, and the page stays open
            // with its choices.
            if (!self || self->isClosed() || reply.resultCode != QStringLiteral("000"))
                return;
            self->showSaved([self] {
                if (self)
                    self->savedAction();
            });
        });
}

// Runs from the popup's button in place of settingSavedAction, and reloads the tab with true where
// that one passes false.
void SettingARSController::savedAction() {
    if (auto *tab = Get::existing<PageSettingController>())
        tab->loadData(true);
    popEditPage();
}
