#pragma once

#include "core/rx.h"
#include "network/api/load_shown.h"
#include "network/data/send_number.h"
#include "network/data/send_number_search_data.h"
#include "ui/setting/line_info_controller.h"
#include "ui/setting/setting_edit_controller.h"

#include <QList>
#include <QString>

// The sender numbers of the current line: the numbers called parties see for calls and for
// texts, and on "050" lines the automatic text after calls. One per open sender-number screen.
class SettingARSController : public SettingEditController {
    Q_OBJECT
public:
    SettingARSController();

    void onReady() override { loadData(); }

    // GET the current line's numbers. Until its reply the screen holds no numbers and sends
    // nothing; a reply for a line that is no longer current is dropped. A failed load is shown.
    void loadData(LoadShown shown = LoadShown::Quiet);
    // The reply of the load: the server's choices as they stand, nothing chosen in their place.
    void apply(const marvik::data::SendNumberSearchData &data);
    // The map text of the four values sent: what the line's screen shows as the teacher left it,
    // the rest as loaded.
    QString getData() override;

    // A tap on a row: the one chosen number of its list; an "ARS" number turns auto-send off where
    // the screen shows the switch.
    void choose(bool messageList, qsizetype index);
    // The text box as typed (taken over by "완료").
    void setBoxText(const QString &text);
    QString chosenCallNumber() const { return m_chosenCall; }
    QString chosenMessageNumber() const { return m_chosenMessage; }

    static const QString emptyTextMessage;
    static constexpr int maxTextLength = 100;

    Rx<QList<marvik::data::SendNumber>> callNumberList;
    Rx<QList<marvik::data::SendNumber>> messageNumberList;
    Rx<bool> autoSend{true};
    Rx<int> textCount{0};
    // Notifies on every load with the text the box is filled with.
    Rx<QString> loadedAutoSendText;

protected:
    QString checkMessage() override;
    bool checkIsPositive() const override { return true; }
    // "완료" and the leave prompt's "확인": the box's text is taken over, then the values of
    // getData are posted (on an ARS school line the call number goes as the message number too).
    void sendData() override;
    void loadAgain() override { loadData(LoadShown::Asked); }

private:
    // The four values the save sends.
    struct Values {
        QString call;
        QString message;
        bool autoSend = false;
        QString text;
    };

    void resetValues();
    void savedAction();
    // The line kind of the screen, Plain070 (nothing shown) before the lines are known.
    LineKind shownKind() const;
    Values sentValues() const;
    static QString mapText(const Values &values);

    QString m_boxText;
    QString m_chosenCall;
    QString m_chosenMessage;
    QString m_storedText;
    Values m_loaded;
    quint64 m_generation = 0;
};
