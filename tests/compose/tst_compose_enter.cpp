/*
 * Sends key events straight to a page or its input and counts the calls of the send callback,
 * while the input's text shows whether the key also broke the line. Which Shift or Ctrl is down
 * comes from a ModifierKeysDouble, since the modifiers of a Qt key event do not tell left from
 * right. One test passes that double to the constructor and the other installs it through the
 * static setModifierKeys. The page has to be pushed on the navigator first, because Enter sends
 * only while the page is on top with no dialog over it.
 */
#include "compose_fixture.h"
#include "doubles/modifier_keys_double.h"

#include "ui/message/enter_to_send.h"
#include "ui/message/message_attachments.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using marvik::platform::HeldModifiers;

// Enter on a page with a message input: which presses send, which break the line, which do nothing.
class TstComposeEnter : public QObject {
    Q_OBJECT

    enum Held { None, LeftShift, RightShift, LeftCtrl, RightCtrl };
    // At most one field becomes true, and None leaves all four false.
    static HeldModifiers held(int which) {
        HeldModifiers h;
        h.leftShift = which == LeftShift;
        h.rightShift = which == RightShift;
        h.leftCtrl = which == LeftCtrl;
        h.rightCtrl = which == RightCtrl;
        return h;
    }
    // Gives the event the modifier Qt would report, the same for both sides, so only the state
    // from held() can make the left and right rows differ.
    static Qt::KeyboardModifiers modifiers(int which) {
        if (which == LeftShift || which == RightShift)
            return Qt::ShiftModifier;
        if (which == LeftCtrl || which == RightCtrl)
            return Qt::ControlModifier;
        return Qt::NoModifier;
    }

private Q_SLOTS:
    void enterTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("heldKey");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("text");
        QTest::newRow("Enter alone") << int(Qt::Key_Return) << int(None) << false << false << 1 << "hi";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(None) << false << false << 1 << "hi";
        QTest::newRow("left Shift breaks the line")
            << int(Qt::Key_Return) << int(LeftShift) << false << false << 0 << "hi\n";
        QTest::newRow("left Ctrl breaks the line")
            << int(Qt::Key_Return) << int(LeftCtrl) << false << false << 0 << "hi\n";
        QTest::newRow("right Shift sends")
            << int(Qt::Key_Return) << int(RightShift) << false << false << 1 << "hi";
        QTest::newRow("right Ctrl sends")
            << int(Qt::Key_Return) << int(RightCtrl) << false << false << 1 << "hi";
        // A repeat is swallowed entirely: it neither sends nor adds a line break.
        QTest::newRow("held Enter repeating")
            << int(Qt::Key_Return) << int(None) << true << false << 0 << "hi";
        // Under a dialog the page does not act on Enter, and the press goes on to the editor,
        // which breaks the line.
        QTest::newRow("a dialog on top") << int(Qt::Key_Return) << int(None) << false << true << 0 << "hi\n";
        QTest::newRow("another key") << int(Qt::Key_A) << int(None) << false << false << 0 << "hia";
    }
    void enterTable() {
        QFETCH(int, key);
        QFETCH(int, heldKey);
        QFETCH(bool, repeat);
        QFETCH(bool, dialog);
        QFETCH(int, sends);
        QFETCH(QString, text);

        ComposeFixture f;
        marvik::platform::ModifierKeysDouble keys;
        keys.state = held(heldKey);
        auto *page = new QWidget;
        auto *input = new QPlainTextEdit(page);
        (new QVBoxLayout(page))->addWidget(input);
        int sent = 0;
        new EnterToSend(page, input, keys, [&sent] { ++sent; });
        f.navigator.push(page);
        QTRY_VERIFY(input->isVisible());
        input->setPlainText(QStringLiteral("hi"));
        // setPlainText leaves the cursor at the start, where a line break would give "\nhi"
        // instead of "hi\n".
        input->moveCursor(QTextCursor::End);
        input->setFocus();
        if (dialog)
            f.navigator.showDialog(new QWidget);

        const QString typed = key == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("\r");
        QKeyEvent press(QEvent::KeyPress, key, modifiers(heldKey), typed, repeat);
        // sendEvent delivers the press before it returns, so the results can be compared without
        // waiting.
        QApplication::sendEvent(input, &press);
        QCOMPARE(sent, sends);
        QCOMPARE(input->toPlainText(), text);
    }

    // Enter on the page itself, with the input not focused, sends too.
    void enterAnywhereOnThePage() {
        ComposeFixture f;
        auto keys = std::make_shared<marvik::platform::ModifierKeysDouble>();
        EnterToSend::setModifierKeys(keys);
        auto *page = new QWidget;
        auto *input = new QPlainTextEdit(page);
        int sent = 0;
        new EnterToSend(page, input, [&sent] { ++sent; });
        f.navigator.push(page);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(page, &press);
        QCOMPARE(sent, 1);
        // A page pushed over it takes Enter away from it.
        f.navigator.push(new QWidget);
        QApplication::sendEvent(page, &press);
        QCOMPARE(sent, 1);
        f.navigator.pop();
        // The page is on top again after the pop and the event itself carries no modifier, so only
        // the held left Ctrl keeps the count at 1.
        keys->state.leftCtrl = true;
        QApplication::sendEvent(page, &press);
        QCOMPARE(sent, 1);
        // The setting is static and would outlast this test, so the double is taken out again.
        EnterToSend::setModifierKeys(nullptr);
    }
};

QTEST_MAIN(TstComposeEnter)
#include "tst_compose_enter.moc"
