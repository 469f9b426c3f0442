#pragma once

#include "platform/desktop_notifier.h"

#include <QList>

namespace marvik::platform {

// Shows nothing: keeps every notice and lets a test click one.
class DesktopNotifierDouble : public DesktopNotifier {
    Q_OBJECT
public:
    using DesktopNotifier::DesktopNotifier;

    bool show(const DesktopNotice &notice) override;

    // Clicks the last notice shown (as the user would); false when none was shown.
    bool clickLast();
    void click(const QVariantMap &payload) { deliverClick(payload); }

    QList<DesktopNotice> shown;
    bool canShow = true;
};

} // namespace marvik::platform
