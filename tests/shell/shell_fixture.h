/*
 * Gives a shell test a live navigator and a hand-driven clock, and reads or presses the message
 * popup on top of it. The queries all start from popup(), so with no dialog on top, or one of
 * another type, they return an empty string or list, or false.
 */
#pragma once

#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/get.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/navigation_service.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <memory>

// A window-sized root navigator with one page and a manual clock for the long timers.
struct ShellFixture {
    ShellFixture() { clock.clock.advance(10000); }

    // The message dialog on top, or nullptr.
    CommonPopup *popup() const { return qobject_cast<CommonPopup *>(navigator->topDialog()); }
    QString popupMessage() const {
        auto *p = popup();
        auto *text = p ? p->findChild<CustomText *>(QStringLiteral("popupMessage")) : nullptr;
        return text ? text->text() : QString();
    }
    // The popup's button texts from left to right.
    QStringList popupButtons() const {
        QStringList texts;
        if (auto *p = popup()) {
            QList<CInkWell *> buttons;
            for (auto *name : {"popupNegative", "popupLater", "popupConfirm"})
                if (auto *b = p->findChild<CInkWell *>(QLatin1String(name)))
                    buttons << b;
            // The lookup above runs in a fixed order, so sorting by x is what makes the result
            // follow the layout. Each button must contain a CustomText, whose text is read next.
            std::sort(buttons.begin(), buttons.end(),
                      [](CInkWell *a, CInkWell *b) { return a->x() < b->x(); });
            for (auto *b : buttons)
                texts << b->findChild<CustomText *>()->text();
        }
        return texts;
    }
    // Returns false when no popup is on top or it has no button with that object name. The tap is
    // a direct call, not a mouse event.
    bool pressPopup(const char *name) {
        auto *p = popup();
        auto *b = p ? p->findChild<CInkWell *>(QLatin1String(name)) : nullptr;
        if (!b)
            return false;
        b->tap();
        return true;
    }

    // Members are built top to bottom and destroyed in reverse: the clock is in place before the
    // navigator exists and outlives it.
    ManualClockScope clock;
    NavigatorFixture screens{QSize(324, 720), QStringLiteral("first")};
    // Binds to the pointer inside screens, so it must stay declared after it.
    std::unique_ptr<Navigator> &navigator = screens.navigator;
};
