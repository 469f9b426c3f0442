#pragma once

#include <QString>

// A phone number hyphenated by its length after "-", "+82" and blanks are removed; lengths the rule
// does not know come back as given.
QString splitPhoneNumber(const QString &number);

// The number as the call screens show it: 4 characters unchanged, otherwise splitPhoneNumber.
QString callScreenNumber(const QString &number);
