#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/result_setting.h"
#include "network/data/user.h"
#include "network/data/user_line.h"

#include <QString>

#include <functional>

// The settings tab's state: the line's settings loaded from the server, which also keep the
// current-line preferences in step with it and re-register the SIP account when the line's
// display number changed or the caller asks for it.
class PageSettingController : public Controller {
    Q_OBJECT
public:
    PageSettingController();

    void onReady() override { init(); }

    // GET "/call/setting" and the settings load of its reply; reRegister forces the SIP re-registration.
    void loadData(bool reRegister);
    void init() { loadData(false); }
    // The settings load itself (what loadData does with a reply).
    void apply(const marvik::data::ResultSetting &reply, bool reRegister);
    // The policy-page dialog: 1 terms, 2 privacy, 3 marketing; 0 nothing.
    void agreePopup(int kind);
    QString getVibrationStatus() const;
    QString getLEDStatus() const;

    // The policy page of a kind: title and address (both empty for an unknown kind).
    static std::pair<QString, QString> agreePage(int kind);
    static const QString agreeMessage;

    Rx<marvik::data::User> loadedUser;
    Rx<int> lineCount{0};
    Rx<QString> currentLineNumber;
    Rx<marvik::data::UserLine> currentLine;
    Rx<bool> isArs{false};
    Rx<QString> linePrefix;
    Rx<QString> baseSendNumber;
    Rx<QString> baseMessageNumber;
    Rx<bool> isGeneralCall{false};
    Rx<bool> possibleEnabled{false};
    Rx<bool> absenceEnabled{false};
    Rx<bool> coloringEnabled{false};
    Rx<QString> ringbackTitle;
    Rx<bool> vibrationOn{true};
    Rx<int> vibrationPattern{0};
    Rx<bool> ledOn{true};
    Rx<QString> ringtoneTitle;

private:
    void reRegisterSoftphone(const marvik::data::User &user);
};
