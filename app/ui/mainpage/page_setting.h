#pragma once

#include "ui/mainpage/tab_page_shell.h"

// The settings tab of the home screen; its list comes with its own feature.
class PageSetting : public TabPageShell {
    Q_OBJECT
public:
    explicit PageSetting(QWidget *parent = nullptr)
        : TabPageShell(QStringLiteral("pageSetting"), QStringLiteral("설정"), parent) {}
};
