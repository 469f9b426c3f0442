#pragma once

// Records what the home screen and the dial pad ask of the rest of the application, and answers
// contact lookups with a scripted reply.

#include "scoped.h"

#include "network/data/result_address.h"
#include "ui/mainpage/home_services.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

struct HomeDouble {
    QStringList calls;   // makeCall numbers
    QStringList lookups; // findContact keywords
    int unreadRequests = 0;
    QList<int> arrivals;    // tabs whose arrival ran, in order
    QList<int> currentTabs; // every value given to setCurrentTab
    int currentTab = 2;
    QStringList webPages;
    QStringList pushData;
    int quits = 0;
    // The next lookup's answer: a reply for success, nullopt for a failure.
    std::optional<marvik::data::ResultAddress> lookupReply;

    HomeServices hooks() {
        HomeServices h;
        h.makeCall = [this](const QString &n) { calls << n; };
        h.findContact = [this](const QString &k, const HomeServices::AddressReply &ok,
                               const HomeServices::AddressReply &fail) {
            lookups << k;
            if (lookupReply)
                ok(*lookupReply);
            else
                fail({});
        };
        h.getUnreadCount = [this] { ++unreadRequests; };
        h.setCurrentTab = [this](int t) {
            currentTabs << t;
            currentTab = t;
        };
        h.currentTab = [this] { return currentTab; };
        for (int i = 0; i < int(h.tabArrival.size()); ++i)
            if (i == 0 || i == 1 || i == 3) // the tabs with list controllers
                h.tabArrival[size_t(i)] = [this, i] { arrivals << i; };
        h.openWebPage = [this](const QString &k) { webPages << k; };
        h.setPushData = [this](const QString &d) { pushData << d; };
        h.quitApplication = [this] { ++quits; };
        return h;
    }

    // A lookup page: total contacts, the first card with one number.
    static marvik::data::ResultAddress page(qint64 total, const QString &name,
                                            std::optional<QString> nickname, std::optional<QString> typeName,
                                            const QString &number) {
        marvik::data::ContactMobile mobile;
        mobile.contactName = name;
        mobile.contactNickname = std::move(nickname);
        mobile.contactTypeDisplayName = std::move(typeName);
        mobile.contactMobile = number;
        marvik::data::AddressData card;
        card.contactName = name;
        card.contactMobileList = QList<marvik::data::ContactMobile>{mobile};
        marvik::data::ResultAddressData data;
        data.totalElements = total;
        data.totalPages = 1;
        if (total > 0)
            data.content = QList<marvik::data::AddressData>{card};
        marvik::data::ResultAddress reply;
        reply.resultCode = QStringLiteral("000");
        reply.resultData = data;
        return reply;
    }
};

// The double installed for one test.
struct ScopedHomeDouble {
    HomeDouble recorded;
    std::unique_ptr<Scoped<HomeServices>> scope{std::make_unique<Scoped<HomeServices>>(recorded.hooks())};
};
