#pragma once

#include <QString>
#include <QTest>

// Types text as key presses carrying their text: any script, where QTest::keyClicks knows only
// ASCII keys and aborts on Hangul.
inline void typeKeys(QWidget *w, const QString &text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
