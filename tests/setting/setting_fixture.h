#pragma once

// The settings suites' world: the HTTPS stand-in with the seeded teacher signed in, a navigator
// with a first page, and a calling engine on the user-agent double when a case asks for one.

#include "../network/api_fixture.h"
#include "softphone_doubles.h"

#include "controller/session_end.h"
#include "core/navigator.h"
#include "core/page.h"
#include "network/data/result_user.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/page_setting_controller.h"
#include "util/navigation_service.h"

#include <QSettings>

struct SettingFixture {
    explicit SettingFixture(const TestCa &ca, bool realUi = false) : api(ca, realUi) {
        api.server->enableSeededData(seed);
        navigator = std::make_unique<Navigator>();
        navigator->resize(324, 631);
        NavigationService::instance().setNavigator(navigator.get());
        firstPage = new Page;
        firstPage->setObjectName(QStringLiteral("firstPage"));
        navigator->push(firstPage);
        navigator->show();
    }
    ~SettingFixture() {
        Get::reset();
        NavigationService::instance().setNavigator(nullptr);
        navigator.reset();
    }

    // Signs in as the seeded teacher; the token goes where the application puts it.
    // withTab: the settings tab's controller too, after its own first load.
    bool signIn(bool withTab = true) {
        bool done = false;
        api.api->login(
            seed.userId,
            [&](const marvik::data::ResultUser &reply) {
                api.preference->setAuthToken(QStringLiteral("Bearer ") + reply.resultData->token);
                done = true;
            },
            seed.password);
        if (!QTest::qWaitFor([&] { return done; }, 5000) || !api.settle())
            return false;
        if (!withTab)
            return true;
        tab();
        return api.server->waitForRequests(int(api.server->requests().size()) + 1) && api.settle();
    }

    // A calling engine on the doubles, registered as the application registers it.
    SoftphoneController *addEngine() {
        SoftphoneServices services;
        auto agentDouble = std::make_unique<ScriptedUserAgent>();
        agent = agentDouble.get();
        services.agent = std::move(agentDouble);
        services.server = std::make_unique<RecordingServer>();
        services.players = players.factory();
        services.neighbours = std::make_unique<RecordingNeighbours>(&neighbourLog);
        return Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));
    }

    PageSettingController *tab() { return Get::put<PageSettingController>(); }

    // Loads and waits for the reply.
    bool load(bool reRegister = false) {
        const qsizetype before = api.server->requestsTo(QStringLiteral("/call/setting")).size();
        tab()->loadData(reRegister);
        return api.server->waitForRequests(int(api.server->requests().size()) + 1) &&
               api.server->requestsTo(QStringLiteral("/call/setting")).size() == before + 1 && api.settle();
    }

    // The message of the dialog on top, or "".
    QString topMessage() const {
        QWidget *dialog = navigator->topDialog();
        auto *text = dialog ? dialog->findChild<CustomText *>(QStringLiteral("popupMessage")) : nullptr;
        return text ? text->text() : QString();
    }
    // Clicks a button of the dialog on top and waits for that dialog to go.
    bool press(const char *button) {
        QWidget *dialog = navigator->topDialog();
        auto *tap = dialog ? dialog->findChild<CInkWell *>(QString::fromLatin1(button)) : nullptr;
        if (!tap)
            return false;
        QTest::mouseClick(tap, Qt::LeftButton);
        return QTest::qWaitFor([&] { return navigator->topDialog() != dialog; });
    }

    // A key as written to the preference file.
    QVariant stored(const QString &key) const {
        QSettings raw(api.dir.filePath(QStringLiteral("Marvik.ini")), QSettings::IniFormat);
        return raw.value(key);
    }

    marvik::sandbox::SeedOptions seed;
    ApiFixture api;
    std::unique_ptr<Navigator> navigator;
    Page *firstPage = nullptr;
    ScriptedUserAgent *agent = nullptr;
    marvik::platform::AudioPlayerDoublePool players;
    QStringList neighbourLog;
};
