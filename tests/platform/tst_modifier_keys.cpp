/*
 * Drives a QtModifierKeys object with synthetic key events and compares the Shift and Ctrl sides
 * it reports as held. Events go to a plain widget that is never linked to the tracker, so the
 * tracker has to see them application-wide and must exist before the first one is sent. The
 * code-to-side mapping is also checked on its own through modifierFromNative. The slots exist only
 * outside Windows and macOS, because the codes used are X11 keysyms.
 */
#include "platform/modifier_keys_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

using marvik::platform::HeldModifiers;
using marvik::platform::ModifierKey;

// Which Shift and Ctrl keys are held, from the native codes of real key events.
class TstModifierKeys : public QObject {
    Q_OBJECT

    static void send(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                     quint32 native) {
        // The keysym goes in as the native virtual key; scan code and native modifiers stay 0, so
        // the side can come only from that one number.
        QKeyEvent event(type, key, modifiers, 0, native, 0);
        // sendEvent delivers before it returns, so held() can be compared on the next line without
        // waiting.
        QApplication::sendEvent(to, &event);
    }

private Q_SLOTS:
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    void nativeCodes_data() {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("side");
        QTest::newRow("Shift_L") << 0xffe1u << int(ModifierKey::LeftShift);
        QTest::newRow("Shift_R") << 0xffe2u << int(ModifierKey::RightShift);
        QTest::newRow("Control_L") << 0xffe3u << int(ModifierKey::LeftCtrl);
        QTest::newRow("Control_R") << 0xffe4u << int(ModifierKey::RightCtrl);
        QTest::newRow("Alt_L") << 0xffe9u << int(ModifierKey::None);
        QTest::newRow("Return") << 0xff0du << int(ModifierKey::None);
        // Codes that mean a side on other platforms are plain keys here.
        QTest::newRow("sterling") << 0xa3u << int(ModifierKey::None);
        QTest::newRow("8") << 0x38u << int(ModifierKey::None);
    }
    void nativeCodes() {
        QFETCH(quint32, keysym);
        QFETCH(int, side);
        QCOMPARE(int(marvik::platform::modifierFromNative(keysym, 0)), side);
    }

    void followsPressAndRelease() {
        QWidget target;
        marvik::platform::QtModifierKeys keys;
        QCOMPARE(keys.held(), HeldModifiers{});
        send(&target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 0xffe1);
        // The event still carries ShiftModifier, so the left Shift pressed before it stays held.
        send(&target, QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, 0xffe4);
        HeldModifiers expected;
        expected.leftShift = true;
        expected.rightCtrl = true;
        QCOMPARE(keys.held(), expected);
        // The release names the left key and no longer carries Shift: only leftShift goes,
        // rightCtrl stays.
        send(&target, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier, 0xffe1);
        expected.leftShift = false;
        QCOMPARE(keys.held(), expected);
        send(&target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier, 0xffe2);
        expected.rightShift = true;
        QCOMPARE(keys.held(), expected);
    }

    // A release lost to another window is forgotten at the next key without that modifier.
    void forgetsLostRelease() {
        QWidget target;
        marvik::platform::QtModifierKeys keys;
        send(&target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 0xffe1);
        send(&target, QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, 0xffe3);
        // Control is in the modifiers and Shift is not, so the left Shift is dropped while the
        // left Ctrl survives.
        send(&target, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, 0x61);
        HeldModifiers expected;
        expected.leftCtrl = true;
        QCOMPARE(keys.held(), expected);
        send(&target, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0xff0d);
        QCOMPARE(keys.held(), HeldModifiers{});
    }

    void forgetsAllWhenInactive() {
        QWidget target;
        marvik::platform::QtModifierKeys keys;
        send(&target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 0xffe1);
        // No release is sent for the Shift; losing the active state alone has to clear it.
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &inactive);
        QCOMPARE(keys.held(), HeldModifiers{});
    }
#endif
};

QTEST_MAIN(TstModifierKeys)
#include "tst_modifier_keys.moc"
