#pragma once

#include "network/data/result_address.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>

// What the home screen, the dial pad and other areas' controllers reach outside their folder: the
// REST client, the calling engine, the tabs' list controllers, the window, the settings tab, and the
// conversation a controller opens (a screen calls MessageDetail::open itself). The wiring sets them
// to the application's own parts; a hook that is not set is skipped. Tests set their own.
struct HomeServices {
    using AddressReply = std::function<void(const marvik::data::ResultAddress &reply)>;

    // APIController.makeCall with the number as given.
    std::function<void(const QString &number)> makeCall;
    // APIController.getAddressList for page 1, size 1 and the keyword; onFail gets the failed reply.
    std::function<void(const QString &keyword, AddressReply onSuccess, AddressReply onFail)> findContact;
    // APIController.getUnreadCount (register-or-find the client).
    std::function<void()> getUnreadCount;
    // SoftphoneController.currentTab (register-or-find the engine).
    std::function<void(int tab)> setCurrentTab;
    std::function<int()> currentTab;
    // Per tab: what an arrival at its page runs (register-or-find the tab's list controller, then
    // its init). Set by the tabs whose controllers exist.
    std::array<std::function<void()>, 5> tabArrival;
    // MessageDetail::open, for the controllers that open a conversation.
    std::function<void(const QVariantMap &arguments)> openMessageDetail;
    // Util.marvikPagePop and Preference.setPushData.
    std::function<void(const QString &key)> openWebPage;
    std::function<void(const QString &pushData)> setPushData;
    // The second Back request within 2 s on the home screen.
    std::function<void()> quitApplication;
    // The settings tab page; unset, the tab shows its bare titled page.
    std::function<QWidget *()> makeSettingPage;

    static HomeServices &instance();
};
