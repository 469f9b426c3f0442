#pragma once

// The look the program starts with, before its first screen: the dark theme's palette, the
// application's fonts with "Medium" at 15 units as the default text, the scroll-bar style and Qt's
// own texts in Korean.
// The program, its gallery and its screen suites all start with it, so that what a test pictures
// is what the teacher sees. Idempotent.
class AppLook {
public:
    static void apply();
};
