/*
 * Drives QtWindowControl over a bare QWidget and reads most outcomes back from the widget itself.
 * Each test makes its own window and control, so nothing carries over between them. One takes a
 * maximised window through a start-up sequence to a shown, frameless one; the others refuse and
 * then force a close, and minimise and restore.
 */
#include "platform/window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using marvik::platform::QtWindowControl;

class TstWindowControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpStepsGiveAFramelessWindowAtTheBottomRight() {
        QWidget window;
        QtWindowControl control(&window);
        window.showMaximized();
        control.ensureInitialized();
        control.hide();
        control.setAsFrameless();
        control.setSize(QSize(324, 720));
        bool ready = false;
        control.waitUntilReadyToShow([&] { ready = true; });
        // Polls while events run, so the check holds whether the callback comes at once or later.
        QTRY_VERIFY(ready);
        QVERIFY(!control.isMaximized()); // un-maximised before it is shown
        control.setHasShadow(true);
        control.setClosable(true);
        control.setSkipTaskbar(false);
        control.alignBottomRight(true);
        control.show();
        control.focus();
        QVERIFY(window.isVisible());
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(window.size(), QSize(324, 720));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::bottomRight() lies one pixel inside the true corner on both sides, so the two
        // compare equal.
        QCOMPARE(window.frameGeometry().bottomRight(), area.bottomRight());
    }

    void preventedCloseRunsTheHandlerAndDestroyCloses() {
        QWidget window;
        QtWindowControl control(&window);
        int requests = 0;
        control.setCloseRequestHandler([&] { ++requests; });
        control.show();
        control.setPreventClose(true);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // Waited for, since the handler may run after close() has returned.
        QTRY_COMPARE(requests, 1);
        control.destroy();
        QVERIFY(!window.isVisible());
        // Still 1: destroy() closes despite the prevention and without asking the handler.
        QCOMPARE(requests, 1);
        control.show();
        control.setPreventClose(false);
        QVERIFY(window.close());
    }

    void minimiseAndRestore() {
        QWidget window;
        QtWindowControl control(&window);
        control.show();
        control.minimize();
        QVERIFY(control.isMinimized());
        control.restore();
        QVERIFY(!control.isMinimized());
    }
};

QTEST_MAIN(TstWindowControl)
#include "tst_window_control.moc"
