/*
 * Shows a 324 by 720 navigator holding one page and keeps it registered with the navigation
 * service for as long as the fixture lives.
 */
#pragma once

#include "core/get.h"
#include "core/navigator.h"
#include "core/page.h"
#include "util/navigation_service.h"

#include <QCoreApplication>

#include <memory>

// A window-sized root navigator with one page, installed as the application's navigator.
struct NavigatorFixture {
    NavigatorFixture() {
        navigator = std::make_unique<Navigator>();
        navigator->resize(324, 720);
        navigator->show();
        auto *home = new Page;
        home->setObjectName("home");
        navigator->push(home);
        NavigationService::instance().setNavigator(navigator.get());
    }
    ~NavigatorFixture() {
        // Unregistered first, so the service is not left pointing at a destroyed navigator.
        NavigationService::instance().setNavigator(nullptr);
        navigator.reset();
        Get::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<Navigator> navigator;
};
