/*
 * Sets up what the intro screen needs to sign in. The constructor installs a preference store and
 * recorded services, then shows a window whose navigator takes the screens; startIntro() opens
 * one. Calls from the screen end up in the lists and counters at the end of the struct, and a test
 * answers a sign-in by running the callbacks kept there. The destructor keeps the store until
 * pending deletions have run.
 */
#pragma once

#include "doubles/recording_url_launcher.h"
#include "scoped.h"

#include "controller/sign_in_services.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "platform/url_launcher.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/intro/intro.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

// A shown 324 x 720 window with the root navigator, a preference store of its own, a recording
// URL launcher, and sign-in services whose calls are recorded: the sign-in requests wait for the
// test to answer them, the version check goes straight on to init.
struct SignInFixture {
    struct LoginCall {
        QString userId;
        QString password;
        SignInServices::LoginCallback onSuccess;
        SignInServices::LoginCallback onFail;
    };

    SignInFixture() {
        prefs = std::make_unique<Preference>(dir.filePath(QStringLiteral("prefs.ini")));
        Preference::setInstance(prefs.get());

        SignInServices s;
        s.login = [this](const QString &id, const QString &pw, SignInServices::LoginCallback ok,
                         SignInServices::LoginCallback fail) {
            logins.append({id, pw, ok, fail});
        };
        s.versionCheck = [this](QObject *, std::function<void()> init) {
            SignInServices::VersionCheck check;
            // Start and resume both count and both run init, so versionChecks is 2 after one of
            // each.
            check.onInit = [this, init] {
                ++versionChecks;
                init();
            };
            check.onResumed = [this, init] {
                ++versionChecks;
                init();
            };
            return check;
        };
        s.clearEngineIfListening = [this] { engine << QStringLiteral("clear"); };
        s.initSoftphone = [this](const QMap<QString, QString> &account) {
            // For an account numbered 0701 the log gets "init 0701"; the whole account is kept
            // beside it in accounts.
            engine << QStringLiteral("init ") + account.value(QStringLiteral("softphone_number"));
            accounts << account;
        };
        s.quitApplication = [this] { ++quits; };
        s.openHome = program.openHome;
        services = std::make_unique<Scoped<SignInServices>>(std::move(s));

        window = std::make_unique<QWidget>();
        window->resize(324, 720);
        // Set from the window's size before the navigator and any screen are built.
        DesignUnits::update(window->size());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window.get());
        layout->addWidget(navigator);
        NavigationService::instance().setNavigator(navigator);
        window->show();
    }

    ~SignInFixture() {
        // The navigator belongs to the window and goes with it, so the service lets go of the
        // pointer first. Deferred deletions run while prefs still exists, and the preference
        // instance is cleared before that member is destroyed.
        NavigationService::instance().setNavigator(nullptr);
        window.reset();
        Get::reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Preference::setInstance(nullptr);
    }

    // Stores the credentials given (non-empty ones) and opens a new intro screen.
    Intro *startIntro(const QString &id = {}, const QString &pw = {}) {
        // An empty value leaves what was stored before. Storing comes before the screen is made,
        // so the screen can read the values from its first step.
        if (!id.isEmpty())
            prefs->setUserId(id);
        if (!pw.isEmpty())
            prefs->setUserPassword(pw);
        auto *intro = new Intro;
        navigator->push(intro);
        return intro;
    }
    static QWidget *introButtons(const Intro *intro) {
        return intro->findChild<QWidget *>(QStringLiteral("introButtons"));
    }

    struct Popup {
        QString message;
        QString icon;
        // Borrowed from the window: use it only while that dialog still exists.
        CommonPopup *widget;
    };
    // The message dialogs now showing.
    QList<Popup> popups() const {
        QList<Popup> shown;
        // A hidden dialog, or one without a popupMessage text, is left out.
        for (auto *popup : window->findChildren<CommonPopup *>())
            if (popup->isVisible())
                if (auto *text = popup->findChild<CustomText *>(QStringLiteral("popupMessage")))
                    shown.append({text->text(), popup->iconPath(), popup});
        return shown;
    }
    QStringList popupMessages() const {
        QStringList messages;
        for (const Popup &p : popups())
            messages << p.message;
        return messages;
    }

    // The services as the program's wiring installed them, which the recorded ones replace.
    const SignInServices program = SignInServices::instance();
    QTemporaryDir dir;
    std::unique_ptr<Preference> prefs;
    marvik::platform::RecordingUrlLauncher launcher;
    // Declared after launcher, so it is destroyed first, while the launcher it points to still
    // exists.
    Scoped<marvik::platform::UrlLauncher> launcherScope{&launcher};
    std::unique_ptr<Scoped<SignInServices>> services;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;

    QList<LoginCall> logins;
    QStringList engine;
    QList<QMap<QString, QString>> accounts;
    int versionChecks = 0;
    int quits = 0;
};
