#pragma once

// The settings suites' world: the HTTPS stand-in with the seeded teacher signed in, a navigator
// with a first page, and a calling engine on the user-agent double when a case asks for one.

#include "api_fixture.h"
#include "doubles/audio_player_double.h"
#include "navigator_fixture.h"
#include "softphone_doubles.h"

#include "controller/session_end.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "network/data/result_user.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/page_setting_controller.h"
#include "util/widgets/navigation_service.h"

#include <QSettings>

struct SettingFixture {
    explicit SettingFixture(const TestCa &ca, bool realUi = false);
    ~SettingFixture();

    // Signs in as the seeded teacher; the token goes where the application puts it.
    // withTab: the settings tab's controller too, after its own first load.
    bool signIn(bool withTab = true);
    // A calling engine on the doubles, registered as the application registers it.
    SoftphoneController *addEngine();
    PageSettingController *tab() { return Get::put<PageSettingController>(); }
    // Loads and waits for the reply.
    bool load(bool reRegister = false);

    // The message of the dialog on top, or "".
    QString topMessage() const { return topDialogMessage(*navigator); }
    // Clicks a button of the dialog on top and waits for that dialog to go.
    bool press(const char *button) { return pressTopDialog(*navigator, QString::fromLatin1(button)); }

    // A key as written to the preference file.
    QVariant stored(const QString &key) const;

    marvik::sandbox::SeedOptions seed;
    ApiFixture api;
    ScriptedUserAgent *agent = nullptr;
    marvik::platform::AudioPlayerDoublePool players;
    QStringList neighbourLog;
    NavigatorFixture screens{QSize(324, 631), QStringLiteral("firstPage")};
    std::unique_ptr<Navigator> &navigator = screens.navigator;
    Page *firstPage = screens.firstPage;
};
