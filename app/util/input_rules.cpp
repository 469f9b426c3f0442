/*
 * Tests form input against patterns that must match the whole text, each compiled once on first
 * use.
 */
#include "util/input_rules.h"

#include <QRegularExpression>

// "01012345678" passes, "010-1234-5678" fails on its hyphens.
bool InputRules::validatePhoneNumber(const QString &text) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[+0]9)?[0-9]{10,12}")));
    return re.match(text).hasMatch();
}

bool InputRules::validateNumber(const QString &text) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    return re.match(text).hasMatch();
}
