#pragma once

#include "util/logger.h"

#include <QDebug>
#include <QString>

// Writes ">>>>>>>>>> " and the value's text to the console, in every build; secrets are masked.
template <typename T> void cprint(const T &value) {
    QString text;
    if constexpr (std::is_convertible_v<T, QString>) {
        text = QString(value);
    } else {
        QDebug(&text).noquote().nospace() << value;
    }
    consoleLine(QStringLiteral(">>>>>>>>>> ") + redactSecrets(text));
}
