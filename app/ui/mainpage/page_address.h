#pragma once

#include "ui/mainpage/tab_page_shell.h"

// The contacts tab of the home screen; its list comes with its own feature.
class PageAddress : public TabPageShell {
    Q_OBJECT
public:
    explicit PageAddress(QWidget *parent = nullptr)
        : TabPageShell(QStringLiteral("pageAddress"), QStringLiteral("연락처"), parent) {}
};
