#pragma once

#include "ui/mainpage/tab_page_shell.h"

// The recent-calls tab of the home screen; its list comes with its own feature.
class PageCall : public TabPageShell {
    Q_OBJECT
public:
    explicit PageCall(QWidget *parent = nullptr)
        : TabPageShell(QStringLiteral("pageCall"), QStringLiteral("최근통화"), parent) {}
};
