#include "ui/setting/setting_ars_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "ui/setting/line_info_controller.h"
#include "ui/setting/page_setting_controller.h"
#include "util/preference.h"

#include <QPointer>

using namespace marvik::data;

namespace {

const QString kArs = QStringLiteral("ARS");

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

void SettingARSController::resetValues() {
    guard().dropSnapshot();
    callNumberList.update([](QList<SendNumber> &list) { list.clear(); });
    messageNumberList.update([](QList<SendNumber> &list) { list.clear(); });
    autoSend.set(true);
    m_chosenCall.clear();
    m_chosenMessage.clear();
    m_loadedAutoSend = false;
    m_storedText.clear();
    setBoxText(QString());
    loadedAutoSendText.update([](QString &text) { text.clear(); });
}

void SettingARSController::loadData(LoadShown shown) {
    // The numbers shown and chosen belong to one line: a new load starts from nothing.
    resetValues();
    const quint64 generation = ++m_generation;
    const qint64 line = Preference::instance().getCurrentUserSeq();
    QPointer<SettingARSController> self(this);
    Get::put<APIController>()->sendNumberSearch(
        [self, generation, line](const std::optional<SendNumberSearchData> &data) {
            if (!self || self->isClosed() || generation != self->m_generation ||
                Preference::instance().getCurrentUserSeq() != line)
                return;
            // A reply without data is a failed load: nothing to show, nothing to send.
            if (data)
                self->apply(*data);
        },
        shown);
}

void SettingARSController::apply(const SendNumberSearchData &data) {
    const bool loadedAutoSend = data.isSendNumberNoticeMessageSend;
    const QString text = data.sendNumberNoticeMessageSendContent.value_or(QString());
    autoSend.set(loadedAutoSend);
    m_loadedAutoSend = loadedAutoSend;
    m_storedText = text;
    setBoxText(text);
    loadedAutoSendText.update([&text](QString &loaded) { loaded = text; });

    const auto matches = [](const SendNumber &n, const std::optional<QString> &base) {
        return n.sendNumber && base && *n.sendNumber == *base;
    };

    QList<SendNumber> calls = data.sendNumberList.value_or(QList<SendNumber>());
    if (!calls.isEmpty()) {
        markPositions(calls);
        for (SendNumber &n : calls) {
            if (matches(n, data.baseSendNumber)) {
                n.isSelected = true;
                m_chosenCall = *n.sendNumber;
            }
        }
    }
    callNumberList.update([&calls](QList<SendNumber> &list) { list = calls; });

    QList<SendNumber> messages = data.messageNumberList.value_or(QList<SendNumber>());
    if (!messages.isEmpty()) {
        markPositions(messages);
        autoSend.set(loadedAutoSend);
        if (messages.size() == 1) {
            // A single number is the message number whatever the server names.
            m_chosenMessage = messages.first().sendNumber.value_or(QString());
            if (messages.first().type == kArs)
                autoSend.set(false);
        } else {
            for (SendNumber &n : messages) {
                if (!matches(n, data.baseMessageNumber))
                    continue;
                n.isSelected = true;
                m_chosenMessage = *n.sendNumber;
                if (n.type == kArs)
                    autoSend.set(false);
            }
        }
    }
    messageNumberList.update([&messages](QList<SendNumber> &list) { list = messages; });

    // The snapshot holds the auto-send value as loaded, not the switch.
    guard().takeSnapshot(mapText(m_chosenCall, m_chosenMessage, m_loadedAutoSend, m_storedText));
}

QString SettingARSController::mapText(const QString &call, const QString &message, bool on,
                                      const QString &text) {
    return QStringLiteral("{baseSendNumber: %1, baseMessageNumber: %2, isSendNumberAutoSend: %3, "
                          "autoSendContent: %4}")
        .arg(call, message, on ? QStringLiteral("true") : QStringLiteral("false"), text);
}

QString SettingARSController::getData() {
    return mapText(m_chosenCall, m_chosenMessage, autoSend(), m_storedText);
}

void SettingARSController::choose(bool messageList, qsizetype index) {
    Rx<QList<SendNumber>> &list = messageList ? messageNumberList : callNumberList;
    if (index < 0 || index >= list().size())
        return;
    const SendNumber chosen = list().at(index);
    if (chosen.type == kArs)
        autoSend.set(false);
    (messageList ? m_chosenMessage : m_chosenCall) = chosen.sendNumber.value_or(QString());
    list.update([index](QList<SendNumber> &numbers) {
        for (qsizetype i = 0; i < numbers.size(); ++i)
            numbers[i].isSelected = i == index;
    });
}

void SettingARSController::setBoxText(const QString &text) {
    m_boxText = text;
    textCount.set(int(text.size()));
}

QString SettingARSController::checkMessage() {
    return autoSend() && m_boxText.isEmpty() ? emptyTextMessage : QString();
}

void SettingARSController::sendData() {
    m_storedText = m_boxText;
    const auto *lines = Get::existing<LineInfoController>();
    sendData(lines && lines->lineKind() == LineKind::ArsSchool);
}

void SettingARSController::sendData(bool arsSchoolLine) {
    // Never the previous line's numbers, nor the defaults before a load.
    if (!isLoaded())
        return;
    QPointer<SettingARSController> self(this);
    Get::put<APIController>()->sendNumberModify(m_storedText, arsSchoolLine ? m_chosenCall : m_chosenMessage,
                                                m_chosenCall, autoSend(), [self](const ResultCommon &reply) {
                                                    if (!self || self->isClosed() ||
                                                        reply.resultCode != QStringLiteral("000"))
                                                        return;
                                                    self->showSaved([self] {
                                                        if (self)
                                                            self->savedAction();
                                                    });
                                                });
}

void SettingARSController::savedAction() {
    if (auto *tab = Get::existing<PageSettingController>())
        tab->loadData(true);
    popEditPage();
}
