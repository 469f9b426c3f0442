#pragma once

#include "ui/mainpage/tab_page_shell.h"

// The messages tab of the home screen; its list comes with its own feature.
class PageMessage : public TabPageShell {
    Q_OBJECT
public:
    explicit PageMessage(QWidget *parent = nullptr)
        : TabPageShell(QStringLiteral("pageMessage"), QStringLiteral("문자"), parent) {}
};
