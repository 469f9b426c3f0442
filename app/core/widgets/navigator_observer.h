#pragma once

class QWidget;

// Told about pages (not dialogs) entering and leaving the Navigator's stack.
class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;
    virtual void didPush(QWidget *page, QWidget *previousPage) {}
    virtual void didPop(QWidget *page, QWidget *previousPage) {}
};
