#pragma once

#include <QTest>

// Types text key by key; characters with no key of their own (Hangul) go as key events carrying
// their text, which QTest::keyClicks refuses.
inline void typeText(QWidget *editor, const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
