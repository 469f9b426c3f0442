#pragma once

#include "core/controller.h"
#include "core/rx.h"

enum class ThemeMode { System, Light, Dark };

// Holds the theme mode; switches the application to the dark theme once it is ready.
class SystemController : public Controller {
    Q_OBJECT
public:
    explicit SystemController(ThemeMode initial = ThemeMode::Dark) : themeMode(initial) {}

    void onReady() override { changeThemeMode(); }
    void changeThemeMode();

    Rx<ThemeMode> themeMode;
};
