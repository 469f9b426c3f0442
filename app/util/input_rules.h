#pragma once

#include <QString>

// What the forms accept as a phone number or a number.
class InputRules {
public:
    // 10 to 12 digits, optionally after "+9" or "09".
    static bool validatePhoneNumber(const QString &text);
    // One or more digits 0-9.
    static bool validateNumber(const QString &text);
};
