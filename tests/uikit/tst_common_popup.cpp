/*
 * Tests the message popup and the busy indicator as dialogs on a real navigator. A popup is built
 * by commonPopup() from options, put up by showPopup(), and then followed through the DialogHandle
 * it returns, which tells whether it is open and gives its content. Every test gets a new
 * navigator and manual clock from init() and loses them in cleanup(), so depth starts at 1 and no
 * dialog is open. The tests check which ways of closing are allowed, that a button closes its own
 * popup before its callback runs, and that dialogs can be closed in either order.
 */
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/close_actions.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/progress_dialog.h"

#include <QTest>

namespace {

// Looks the buttons up by name, skips those the popup does not have, and sorts by x, so the result
// is the order on screen and not the order of creation.
QList<CInkWell *> buttonsLeftToRight(QWidget *popup) {
    QList<CInkWell *> buttons;
    for (auto *name : {"popupNegative", "popupLater", "popupConfirm"})
        if (auto *b = popup->findChild<CInkWell *>(QLatin1String(name)))
            buttons << b;
    std::sort(buttons.begin(), buttons.end(), [](CInkWell *a, CInkWell *b) { return a->x() < b->x(); });
    return buttons;
}

// A null point means the centre. QPoint(0, 0) is null too, so a click near the corner has to use
// another point, such as (3, 3).
void click(QWidget *w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

} // namespace

class TstCommonPopup : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NavigatorFixture> fixture;
    std::unique_ptr<ManualClockScope> clock;
    Navigator *nav() { return fixture->navigator.get(); }

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<NavigatorFixture>();
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(10000);
    }
    void cleanup() {
        clock.reset();
        // The old fixture must be gone before init() makes the next one. Assigning over it would
        // build the new fixture first and then destroy the old one, whose destructor would
        // unregister the new navigator.
        fixture.reset();
    }

    void buttonsAndCallbacks_data() {
        QTest::addColumn<int>("buttonNum");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("0 counts as 1") << 0 << QStringList{QStringLiteral("popupConfirm")};
        QTest::newRow("1") << 1 << QStringList{QStringLiteral("popupConfirm")};
        QTest::newRow("2") << 2
                           << QStringList{QStringLiteral("popupNegative"), QStringLiteral("popupConfirm")};
        QTest::newRow("3") << 3
                           << QStringList{QStringLiteral("popupNegative"), QStringLiteral("popupLater"),
                                          QStringLiteral("popupConfirm")};
    }
    void buttonsAndCallbacks() {
        QFETCH(int, buttonNum);
        QFETCH(QStringList, order);
        // Builds a new popup for each button, because pressing any of them closes it.
        for (int pressed = 0; pressed < order.size(); ++pressed) {
            QStringList log;
            CommonPopupOptions options;
            options.buttonNum = buttonNum;
            // Declared before the callbacks that capture it and assigned after them. They read it
            // when a button is pressed, by which time it refers to the shown popup.
            DialogHandle handle;
            options.onConfirmClick = [&] { log << QStringLiteral("confirm open=%1").arg(handle.isOpen()); };
            options.onNegativeClick = [&] { log << QStringLiteral("negative open=%1").arg(handle.isOpen()); };
            handle = showPopup(commonPopup(QStringLiteral("확인해 주세요"), options));
            QCOMPARE(handle.transitionMs(), 100);
            const auto buttons = buttonsLeftToRight(handle.content());
            QStringList names;
            for (auto *b : buttons)
                names << b->objectName();
            QCOMPARE(names, order);
            // The buttons share the row equally.
            for (auto *b : buttons)
                QVERIFY(qAbs(b->width() - buttons.first()->width()) <= 1);
            click(buttons[pressed]);
            QVERIFY(!handle.isOpen());
            QCOMPARE(nav()->dialogCount(), 0);
            const QString name = order[pressed];
            // "open=0" means the popup was already closed when the callback ran. popupLater has no
            // callback here, so pressing it closes the popup and logs nothing.
            const QStringList expected =
                name == QStringLiteral("popupConfirm")    ? QStringList{QStringLiteral("confirm open=0")}
                : name == QStringLiteral("popupNegative") ? QStringList{QStringLiteral("negative open=0")}
                                                          : QStringList{};
            QCOMPARE(log, expected);
            clock->clock.advance(1000);
        }
    }

    void buttonLabels() {
        CommonPopupOptions options;
        options.confirmButtonTitle = QStringLiteral("충전하기");
        options.negativeButtonTitle = QStringLiteral("닫기");
        CommonPopup *popup = commonPopup(QStringLiteral("잔액이 부족합니다"), options);
        // This popup is never shown, so no navigator takes it over and the test has to delete it.
        std::unique_ptr<QWidget> owner(popup);
        QCOMPARE(
            popup->findChild<CInkWell *>(QStringLiteral("popupConfirm"))->findChild<CustomText *>()->text(),
            QStringLiteral("충전하기"));
        QCOMPARE(
            popup->findChild<CInkWell *>(QStringLiteral("popupNegative"))->findChild<CustomText *>()->text(),
            QStringLiteral("닫기"));
    }

    // With no callback set, a press must still close the popup and not call an empty function.
    void confirmWithoutCallbackOnlyCloses() {
        const DialogHandle handle = showPopup(commonPopup(QStringLiteral("알림"), {.buttonNum = 1}));
        click(handle.content()->findChild<CInkWell *>(QStringLiteral("popupConfirm")));
        QVERIFY(!handle.isOpen());
    }

    void doubleClickRunsOnce() {
        int confirms = 0;
        CommonPopupOptions options;
        options.onConfirmClick = [&] { ++confirms; };
        const DialogHandle handle = showPopup(commonPopup(QStringLiteral("두 번"), options));
        CInkWell *confirm = handle.content()->findChild<CInkWell *>(QStringLiteral("popupConfirm"));
        // The first tap closes the popup, yet the button is used again, so the content has to
        // outlive the close for a while. The second tap comes 120 ms later on the manual clock and
        // must not confirm again.
        confirm->tap();
        clock->clock.advance(120);
        confirm->tap();
        QCOMPARE(confirms, 1);
    }

    void backAndBarrier_data() {
        QTest::addColumn<bool>("isBackButtonClose");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("backCloses");
        QTest::addColumn<bool>("barrierCloses");
        QTest::addColumn<bool>("escapeCloses");
        // Back depends on isBackButtonClose alone. The barrier and Escape close the popup only
        // when it is dismissible and back is allowed as well.
        QTest::newRow("back closes, dismissible") << true << true << true << true << true;
        QTest::newRow("back closes, not dismissible") << true << false << true << false << false;
        QTest::newRow("back refused, dismissible") << false << true << false << false << false;
        QTest::newRow("back refused, not dismissible") << false << false << false << false << false;
    }
    void backAndBarrier() {
        QFETCH(bool, isBackButtonClose);
        QFETCH(bool, dismissible);
        QFETCH(bool, backCloses);
        QFETCH(bool, barrierCloses);
        QFETCH(bool, escapeCloses);
        int callbacks = 0;
        // Each way of closing gets its own popup, since the one before may already be closed.
        auto show = [&] {
            CommonPopupOptions options;
            options.isBackButtonClose = isBackButtonClose;
            options.onConfirmClick = [&] { ++callbacks; };
            options.onNegativeClick = [&] { ++callbacks; };
            return showPopup(commonPopup(QStringLiteral("닫을까요?"), options), dismissible);
        };
        DialogHandle h = show();
        nav()->maybePop();
        QCOMPARE(!h.isOpen(), backCloses);
        // Closes the popup in the rows where back was refused, so that it does not lie under the
        // next one.
        h.close();

        h = show();
        // The parent of the content is the barrier around the panel; (3, 3) is in its corner, away
        // from the panel.
        click(h.content()->parentWidget(), QPoint(3, 3));
        QCOMPARE(!h.isOpen(), barrierCloses);
        h.close();

        h = show();
        QTest::keyClick(h.content()->parentWidget(), Qt::Key_Escape);
        QCOMPARE(!h.isOpen(), escapeCloses);
        h.close();

        // Leaving without a button is not an answer, so neither callback may run.
        QCOMPARE(callbacks, 0);
        // The back request must not reach the page below, whether the popup closed or refused.
        QCOMPARE(nav()->depth(), 1);
    }

    void messageSize_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("fontPixels");
        // The smaller font starts above 800 characters, so 800 itself still has the normal size.
        QTest::newRow("800") << 800 << 14;
        QTest::newRow("801") << 801 << 10;
    }
    void messageSize() {
        QFETCH(int, length);
        QFETCH(int, fontPixels);
        const DialogHandle h = showPopup(commonPopup(QString(length, QChar(u'가'))));
        auto *message = h.content()->findChild<CustomText *>(QStringLiteral("popupMessage"));
        QCOMPARE(message->textFont().pixelSize(), fontPixels);
        // The panel grows with the text instead of scrolling.
        QVERIFY(h.content()->height() >= message->heightForWidth(message->width()));
        // The message has its full wrapped height, so no line is cut off.
        QCOMPARE(message->height(), message->heightForWidth(message->width()));
    }

    void titleTakesNoRoomWhenAbsent() {
        const DialogHandle plain = showPopup(commonPopup(QStringLiteral("메시지")));
        const DialogHandle titled =
            showPopup(commonPopup(QStringLiteral("메시지"), {.title = QStringLiteral("저장완료")}));
        // Without a title there is no title widget at all, not an empty one. Both popups carry the
        // same message, so the difference in height below comes from the title.
        QVERIFY(!plain.content()->findChild<CustomText *>(QStringLiteral("popupTitle")));
        QCOMPARE(titled.content()->findChild<CustomText *>(QStringLiteral("popupTitle"))->text(),
                 QStringLiteral("저장완료"));
        QVERIFY(titled.content()->height() > plain.content()->height());
    }

    void iconFollowsIsPositiveUnlessGiven() {
        std::unique_ptr<CommonPopup> positive(commonPopup(QStringLiteral("a")));
        std::unique_ptr<CommonPopup> negative(commonPopup(QStringLiteral("a"), {.isPositive = false}));
        // A given icon wins over the one that isPositive would choose.
        std::unique_ptr<CommonPopup> given(
            commonPopup(QStringLiteral("a"), {.popupIcon = QStringLiteral("assets/images/icon_eye.png")}));
        QCOMPARE(positive->iconPath(), QStringLiteral("assets/images/img_positive_icon.png"));
        QCOMPARE(negative->iconPath(), QStringLiteral("assets/images/img_negative_icon.png"));
        QCOMPARE(given->iconPath(), QStringLiteral("assets/images/icon_eye.png"));
    }

    void followUpDialogOpensOverTheScreen() {
        DialogHandle second;
        CommonPopupOptions options;
        options.buttonNum = 1;
        // Opens a second popup from within the first one's callback. The first is closed by then,
        // so one dialog is left and not two; closing whatever was on top after the callback would
        // have taken the new popup away.
        options.onConfirmClick = [&] { second = showPopup(commonPopup(QStringLiteral("다음 안내"))); };
        const DialogHandle first = showPopup(commonPopup(QStringLiteral("첫 안내"), options));
        click(first.content()->findChild<CInkWell *>(QStringLiteral("popupConfirm")));
        QVERIFY(!first.isOpen());
        QVERIFY(second.isOpen());
        QCOMPARE(nav()->dialogCount(), 1);
        QCOMPARE(nav()->topDialog(), second.content());
        nav()->maybePop();
        QCOMPARE(nav()->dialogCount(), 0);
        QCOMPARE(nav()->topPage()->objectName(), QStringLiteral("home"));
    }

    void buttonClosesItsOwnPopupEvenUnderABusyIndicator() {
        bool confirmed = false;
        const DialogHandle popup =
            showPopup(commonPopup(QStringLiteral("저장"), {.onConfirmClick = [&] { confirmed = true; }}));
        const DialogHandle busy = showProgressDialog();
        // tap() is called directly because the busy indicator lies over the popup. The button must
        // close its own popup, not the topmost dialog.
        popup.content()->findChild<CInkWell *>(QStringLiteral("popupConfirm"))->tap();
        QVERIFY(confirmed);
        QVERIFY(!popup.isOpen());
        QVERIFY(busy.isOpen());
        busy.close();
    }

    void busyIndicatorsCloseByHandle_data() {
        QTest::addColumn<bool>("lowerFirst");
        QTest::newRow("lower first") << true;
        QTest::newRow("upper first") << false;
    }
    // A handle closes its own dialog wherever it lies in the stack, so two overlapping tasks may
    // finish in either order without ending each other's indicator.
    void busyIndicatorsCloseByHandle() {
        QFETCH(bool, lowerFirst);
        const DialogHandle lower = showProgressDialog();
        const DialogHandle upper = showProgressDialog();
        QCOMPARE(lower.transitionMs(), 300);
        const DialogHandle &first = lowerFirst ? lower : upper;
        const DialogHandle &second = lowerFirst ? upper : lower;
        QVERIFY(first.close());
        QVERIFY(!first.isOpen());
        QVERIFY(second.isOpen());
        QCOMPARE(nav()->topDialog(), second.content());
        QVERIFY(second.close());
        QCOMPARE(nav()->dialogCount(), 0);
        QCOMPARE(nav()->depth(), 1);
    }

    // Tries the same three ways out as backAndBarrier(); all are refused, and the indicator goes
    // away through its handle.
    void busyIndicatorRefusesBackAndBarrier() {
        const DialogHandle busy = showProgressDialog();
        nav()->maybePop();
        QVERIFY(busy.isOpen());
        click(busy.content()->parentWidget(), QPoint(3, 3));
        QVERIFY(busy.isOpen());
        QTest::keyClick(busy.content()->parentWidget(), Qt::Key_Escape);
        QVERIFY(busy.isOpen());
        busy.close();
    }

    void closeActions() {
        const DialogHandle a = showPopup(commonPopup(QStringLiteral("a")));
        // Takes no handle; with a single dialog open, that is the one it closes.
        closeDialog();
        QVERIFY(!a.isOpen());
        auto *second = new Page;
        nav()->push(second);
        closePage();
        QCOMPARE(nav()->depth(), 2); // asynchronous
        // A page leaves the stack only once the event loop has run, while a closed dialog counts
        // as closed at once.
        QTRY_COMPARE(nav()->depth(), 1);
        // Starts as true, so the false checked below must have come from refuseBack().
        bool answer = true;
        refuseBack([&](bool allow) { answer = allow; });
        QVERIFY(!answer);
    }
};

QTEST_MAIN(TstCommonPopup)
#include "tst_common_popup.moc"
