/*
 * Drives a Navigator through pushes, pops, replacements and dialogs, then checks the page stack,
 * the dialog stack, keyboard focus, results, observers and controller lifetimes. Before each test,
 * init() builds a shown 324 by 720 navigator holding one page, "first", so depth 1 is the floor
 * the stack falls back to. The helpers give pages and dialog contents object names, which lets
 * tests compare text instead of pointers. The Get registry is shared by the whole process, so
 * cleanup() empties it between tests.
 */
#include "core/get.h"
#include "core/widgets/navigator.h"
#include "core/widgets/navigator_observer.h"
#include "core/widgets/page.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// The count is static so that it can be read after the instance is gone. It also carries over from
// one test to the next, which is why the tests that read it set it to 0 first.
class Owned : public Controller {
public:
    void onClose() override { ++closes; }
    static inline int closes = 0;
};

// The page has no parent yet. The tests pass it to push(), replaceAll() or replaceTop() and never
// delete it themselves.
Page *page(const QString &name) {
    auto *p = new Page;
    p->setObjectName(name);
    return p;
}

// The fixed 100 by 60 is far smaller than the navigator, so a centred dialog leaves barrier around
// it: its left edge is at (324 - 100) / 2 = 112 and its top at (720 - 60) / 2 = 330.
QWidget *content(const QString &name) {
    auto *w = new QLabel(name);
    w->setObjectName(name);
    w->setFixedSize(100, 60);
    return w;
}

// Showing a dialog puts its content straight into an overlay widget, which also acts as the
// barrier. Call this only after showDialog(): a widget fresh from content() has no parent, and the
// result would be null.
QWidget *overlayOf(QWidget *content) {
    return content->parentWidget();
}

// Pushes and pops go into one list, so a test can check their order as well as their number. Tests
// keep the recorder on the stack and must call removeObserver() before it goes out of scope.
class Recorder : public NavigatorObserver {
public:
    void didPush(QWidget *p, QWidget *prev) override {
        log << QStringLiteral("push ") + name(p) + QStringLiteral(" over ") + name(prev);
    }
    void didPop(QWidget *p, QWidget *prev) override {
        log << QStringLiteral("pop ") + name(p) + QStringLiteral(" to ") + name(prev);
    }
    // A null widget becomes "-", which is how a pop with no page to return to shows up in the log.
    static QString name(QWidget *w) { return w ? w->objectName() : QStringLiteral("-"); }
    QStringList log;
};

} // namespace

class TstNavigator : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Navigator> nav;

    // Objects given to deleteLater() normally wait for an event loop. This delivers their pending
    // deletions now, for all receivers.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    // The navigator has to be shown: isVisible() is true only when the widget's ancestors are
    // visible too, so the visibility checks depend on it.
    void init() {
        nav = std::make_unique<Navigator>();
        nav->resize(324, 720);
        nav->show();
        nav->push(page(QStringLiteral("first")));
    }
    // The navigator goes first, so its pages are torn down while the registry still holds their
    // controllers. Deletions posted by either step are flushed last and do not leak into the next
    // test.
    void cleanup() {
        nav.reset();
        Get::reset();
        settle();
    }

    void pushShowsOnlyTheTopPage() {
        QPointer<QWidget> first = nav->topPage();
        nav->push(page(QStringLiteral("second")));
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("second"));
        QVERIFY(nav->topPage()->isVisible());
        QVERIFY(!first->isVisible());
        // The test never sizes the page, so this size can only come from the navigator fitting it
        // to its own area.
        QCOMPARE(nav->topPage()->size(), QSize(324, 720));
    }

    // A dialog takes the keyboard while it shows and gives it back to the field that had it when it
    // closes; one closed under another hands its field on to the one above.
    void closedDialogsGiveTheFocusBack_data() {
        QTest::addColumn<bool>("underFirst"); // the lower dialog closes first
        QTest::newRow("one after the other") << false;
        QTest::newRow("the lower one first") << true;
    }
    void closedDialogsGiveTheFocusBack() {
        QFETCH(bool, underFirst);
        auto *field = new QLineEdit(nav->topPage());
        // A child added to a parent that is already visible stays hidden until shown, and a hidden
        // field would not take the focus straight away.
        field->show();
        field->setFocus();
        // The window's focusWidget() is its remembered focus child. It works even when the window
        // is not the active one, unlike the application-wide focus widget.
        QCOMPARE(nav->window()->focusWidget(), field);
        auto *lower = new QWidget;
        auto *lowerField = new QLineEdit(lower);
        const DialogHandle first = nav->showDialog(lower);
        QVERIFY(nav->window()->focusWidget() != field);
        lowerField->setFocus();
        // A plain label takes no keyboard focus of its own, so the check below shows that the
        // dialog takes the focus whatever its content is.
        const DialogHandle second = nav->showDialog(new QLabel(QStringLiteral("안내")));
        QVERIFY(nav->window()->focusWidget() != lowerField);
        // The upper dialog took the focus from lowerField, which belongs to the lower dialog. When
        // the lower one closes first, going back to lowerField is no longer possible and the last
        // close must reach field. In the other row the focus returns in two steps, lowerField and
        // then field.
        if (underFirst) {
            first.close();
            second.close();
        } else {
            second.close();
            QCOMPARE(nav->window()->focusWidget(), lowerField);
            first.close();
        }
        QCOMPARE(nav->window()->focusWidget(), field);
        QCOMPARE(nav->dialogCount(), 0);
    }

    void popHandsTheResultToTheOpener() {
        QVariant got;
        int calls = 0;
        // A failing QCOMPARE here returns from the lambda only, not from the test. The result and
        // the count are therefore stored before it, and the checks after pop() still see them.
        nav->push(page(QStringLiteral("second")), [&](const QVariant &r) {
            got = r;
            ++calls;
            QCOMPARE(nav->depth(), 1); // the page is gone when the opener hears back
        });
        nav->pop(QStringLiteral("saved"));
        QCOMPARE(calls, 1);
        QCOMPARE(got.toString(), QStringLiteral("saved"));
        QVERIFY(nav->topPage()->isVisible());
    }

    void firstPageIsNeverClosed() {
        // Neither the unconditional pop() nor the asking maybePop() may take the stack below one
        // page.
        nav->pop();
        nav->maybePop();
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("first"));
    }

    void backHandlers_data() {
        QTest::addColumn<int>("answer"); // -1: never answers
        QTest::addColumn<int>("depthAfterBack");
        QTest::newRow("refuse") << 0 << 2;
        QTest::newRow("allow") << 1 << 1;
        QTest::newRow("no answer") << -1 << 2;
    }
    void backHandlers() {
        QFETCH(int, answer);
        QFETCH(int, depthAfterBack);
        Page *second = page(QStringLiteral("second"));
        int asked = 0;
        // The row's answer decides the reply: 0 sends false, 1 sends true, and -1 never calls
        // reply, which must leave the page open just as a refusal does.
        second->setBackHandler([&](const BackAnswer &reply) {
            ++asked;
            if (answer >= 0)
                reply(answer == 1);
        });
        nav->push(second);
        nav->maybePop();
        QCOMPARE(asked, 1);
        QCOMPARE(nav->depth(), depthAfterBack);
        // pop() is not a Back request: it closes regardless.
        nav->pop();
        // In the "allow" row the page had already closed, so this pop() met the first page and the
        // depth stayed 1. In the other two rows it went from 2 to 1, without asking the handler
        // again.
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(asked, 1);
    }

    void guardedBackClosesWhenTheQuestionIsAnswered() {
        Page *edit = page(QStringLiteral("edit"));
        BackAnswer pending;
        // The handler stores a copy of the reply and returns without answering. The copy stays
        // callable later, even after the page it belongs to has closed.
        edit->setBackHandler([&](const BackAnswer &reply) { pending = reply; });
        nav->push(edit);
        nav->maybePop();
        QCOMPARE(nav->depth(), 2);
        pending(true); // "yes, drop the changes"
        QCOMPARE(nav->depth(), 1);
        pending(true); // a second answer finds nothing to close
        QCOMPARE(nav->depth(), 1);
    }

    void popUntilFirstSkipsBackHandlersAndClosesDialogs() {
        Page *guarded = page(QStringLiteral("guarded"));
        int asked = 0;
        int results = 0;
        guarded->setBackHandler([&](const BackAnswer &) { ++asked; });
        nav->push(guarded, [&](const QVariant &) { ++results; });
        nav->push(page(QStringLiteral("third")));
        const DialogHandle dialog = nav->showDialog(content(QStringLiteral("dialog")));
        nav->popUntilFirst();
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->dialogCount(), 0);
        QVERIFY(!dialog.isOpen());
        QCOMPARE(asked, 0);
        // Unlike pop(), popUntilFirst() does not call the callback given to push(), so an opener
        // must not rely on hearing back this way.
        QCOMPARE(results, 0);
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("first"));
    }

    void replaceAllLeavesOnlyTheNewPage() {
        nav->push(page(QStringLiteral("second")));
        nav->showDialog(content(QStringLiteral("dialog")));
        nav->replaceAll(page(QStringLiteral("home")));
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->dialogCount(), 0);
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("home"));
        // The new page has taken over the role of first page, so it cannot be popped either.
        nav->pop();
        QCOMPARE(nav->depth(), 1);
    }

    void replaceTopSwapsThePageAndItsControllers() {
        Owned::closes = 0;
        Recorder recorder;
        nav->addObserver(&recorder);
        auto *check = page(QStringLiteral("check"));
        // Registering through the page rather than through Get ties the controller to the page, so
        // replacing the page must close it.
        check->put<Owned>();
        int checkResults = 0;
        nav->push(check, [&checkResults](const QVariant &) { ++checkResults; });
        nav->showDialog(content(QStringLiteral("busy")));
        nav->replaceTop(page(QStringLiteral("account")));
        // Removed before the checks, because a failing QCOMPARE leaves the function at once and
        // would leave the navigator with a pointer to a dead recorder. The later maybePop() also
        // stays out of the log.
        nav->removeObserver(&recorder);
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->dialogCount(), 0);
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("account"));
        QVERIFY(!Get::isRegistered<Owned>());
        QCOMPARE(Owned::closes, 1);
        // Being replaced is not a result: the opener's callback stays silent.
        QCOMPARE(checkResults, 0);
        // The first page stays covered: it never hears that it is on top again.
        QCOMPARE(recorder.log,
                 (QStringList{QStringLiteral("push check over first"),
                              QStringLiteral("push account over check"), QStringLiteral("pop check to -")}));
        nav->maybePop();
        QCOMPARE(nav->topPage()->objectName(), QStringLiteral("first"));
    }

    void pageRemovesTheControllersItRegistered() {
        Owned::closes = 0;
        auto *screen = page(QStringLiteral("screen"));
        QPointer<Owned> owned = screen->put<Owned>();
        nav->push(screen);
        QVERIFY(Get::isRegistered<Owned>());
        nav->pop();
        QVERIFY(!Get::isRegistered<Owned>());
        QCOMPARE(Owned::closes, 1);
        // The controller is unregistered and closed within pop(), but the object itself may be
        // deleted later, so this check lets the event loop run until the pointer clears.
        QTRY_VERIFY(owned.isNull());
    }

    void pageKeepsAControllerThatExistedBefore() {
        Owned::closes = 0;
        Owned *shared = Get::put<Owned>();
        auto *screen = page(QStringLiteral("screen"));
        // put() finds the instance registered before and returns it. The page did not create it,
        // so popping the page must leave it registered and open.
        QCOMPARE(screen->put<Owned>(), shared);
        nav->push(screen);
        nav->pop();
        QCOMPARE(Get::find<Owned>(), shared);
        QCOMPARE(Owned::closes, 0);
    }

    void observersHearPagesOnly() {
        Recorder recorder;
        nav->addObserver(&recorder);
        nav->push(page(QStringLiteral("second")));
        nav->showDialog(content(QStringLiteral("dialog")));
        // The first pop closes the dialog and must leave no entry; the second closes the page and
        // gives the one "pop" line.
        nav->pop();
        nav->pop();
        nav->removeObserver(&recorder);
        QCOMPARE(recorder.log, (QStringList{QStringLiteral("push second over first"),
                                            QStringLiteral("pop second to first")}));
    }

    // Dialog host.

    void dialogsStackOverThePageAndCloseTopFirst() {
        QWidget *a = content(QStringLiteral("a"));
        QWidget *b = content(QStringLiteral("b"));
        nav->showDialog(a);
        nav->showDialog(b);
        QCOMPARE(nav->dialogCount(), 2);
        QCOMPARE(nav->topDialog(), b);
        QVERIFY(overlayOf(a)->isVisible() && overlayOf(b)->isVisible());
        // The barrier covers the whole navigator (the window, title bar included).
        QCOMPARE(overlayOf(b)->geometry(), nav->rect());
        // The content's geometry is relative to its overlay, which was just shown to match the
        // navigator's rectangle, so the two centres can be compared. The 2 pixels leave room for
        // integer rounding.
        QVERIFY((b->geometry().center() - nav->rect().center()).manhattanLength() <= 2);
        // While a dialog is on top, pop() closes that dialog and not the page, so two pops empty
        // the dialog stack and the depth stays 1.
        nav->pop();
        QCOMPARE(nav->topDialog(), a);
        nav->pop();
        QCOMPARE(nav->dialogCount(), 0);
        QCOMPARE(nav->depth(), 1);
    }

    void closingOneDialogByHandleUnderAnother() {
        QVariant closedWith;
        const DialogHandle lower =
            nav->showDialog(content(QStringLiteral("lower")), {}, [&](const QVariant &r) { closedWith = r; });
        const DialogHandle upper = nav->showDialog(content(QStringLiteral("upper")));
        // close() passes its argument to the dialog's callback and returns true only if it closed
        // something. The dialog above is left alone.
        QVERIFY(lower.close(42));
        QCOMPARE(closedWith.toInt(), 42);
        QVERIFY(!lower.isOpen());
        QVERIFY(upper.isOpen());
        QCOMPARE(nav->topDialog()->objectName(), QStringLiteral("upper"));
        QVERIFY(!lower.close()); // closing twice does nothing
        QVERIFY(upper.close());
        QCOMPARE(nav->dialogCount(), 0);
        // A default handle refers to no dialog, so closing it returns false.
        QVERIFY(!DialogHandle().close());
    }

    // A navigator inside a page answers for what lies in it; the outer one for the rest.
    void ofFindsTheNearestNavigator() {
        auto *inner = new Navigator;
        Page *outerPage = page(QStringLiteral("outer"));
        inner->setParent(outerPage);
        inner->push(page(QStringLiteral("inner")));
        nav->push(outerPage);
        QWidget *innerDialog = content(QStringLiteral("innerDialog"));
        inner->showDialog(innerDialog);
        const QWidget stray;

        QCOMPARE(Navigator::of(inner->topPage()), inner);
        QCOMPARE(Navigator::of(inner), inner);
        // The search goes outwards from the widget: the page contains the inner navigator but lies
        // in the outer one.
        QCOMPARE(Navigator::of(outerPage), nav.get());
        QCOMPARE(Navigator::of(&stray), nullptr);
        QCOMPARE(Navigator::of(nullptr), nullptr);
        QCOMPARE(Navigator::showing(innerDialog), inner);
        // showing() answers for dialog contents only, so a page gives null even though it lies in
        // a navigator.
        QCOMPARE(Navigator::showing(inner->topPage()), nullptr);
    }

    void barrierAndEscape_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<int>("backAnswer"); // -1: no back handler
        QTest::addColumn<bool>("closesOnBarrier");
        QTest::addColumn<bool>("closesOnEscape");
        QTest::addColumn<bool>("closesOnBack");
        QTest::newRow("dismissible, no handler") << true << -1 << true << true << true;
        QTest::newRow("dismissible, handler allows") << true << 1 << true << true << true;
        // The handler is asked for barrier clicks and Escape too, so a refusal blocks all three
        // ways out.
        QTest::newRow("dismissible, handler refuses") << true << 0 << false << false << false;
        // barrierDismissible governs the barrier and Escape only. Back still closes the dialog
        // unless a handler refuses.
        QTest::newRow("not dismissible, no handler") << false << -1 << false << false << true;
        QTest::newRow("not dismissible, handler refuses") << false << 0 << false << false << false;
    }
    void barrierAndEscape() {
        QFETCH(bool, dismissible);
        QFETCH(int, backAnswer);
        QFETCH(bool, closesOnBarrier);
        QFETCH(bool, closesOnEscape);
        QFETCH(bool, closesOnBack);
        // Each of the three ways to close gets a fresh dialog, since an earlier step may have
        // closed the last one.
        auto show = [&] {
            QWidget *c = content(QStringLiteral("dialog"));
            if (backAnswer >= 0)
                BackScope::set(c, [backAnswer](const BackAnswer &reply) { reply(backAnswer == 1); });
            DialogOptions options;
            options.barrierDismissible = dismissible;
            options.transitionMs = 0;
            return nav->showDialog(c, options);
        };
        DialogHandle handle = show();
        // The point (5, 5) lies well outside the content, which starts near (112, 330).
        QTest::mouseClick(overlayOf(handle.content()), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(!handle.isOpen(), closesOnBarrier);
        // Clears the dialog in rows where the click left it open; where it is already closed this
        // does nothing.
        handle.close();

        handle = show();
        // A click on the dialog itself is never a barrier click.
        QTest::mouseClick(overlayOf(handle.content()), Qt::LeftButton, {},
                          handle.content()->geometry().center());
        QVERIFY(handle.isOpen());
        QTest::keyClick(overlayOf(handle.content()), Qt::Key_Escape);
        QCOMPARE(!handle.isOpen(), closesOnEscape);
        handle.close();

        handle = show();
        nav->maybePop();
        QCOMPARE(!handle.isOpen(), closesOnBack);
        handle.close();
        QCOMPARE(nav->depth(), 1);
    }

    void transitionDurationIsPerDialog() {
        DialogOptions quick;
        quick.transitionMs = 100;
        const DialogHandle a = nav->showDialog(content(QStringLiteral("a")), quick);
        const DialogHandle b = nav->showDialog(content(QStringLiteral("b")));
        QCOMPARE(a.transitionMs(), 100);
        // Dialog b was shown without options, so this pins the default duration of 300 ms.
        QCOMPARE(b.transitionMs(), 300);
    }

    void pagePushedOverADialogCoversIt() {
        const DialogHandle dialog = nav->showDialog(content(QStringLiteral("dialog")));
        nav->push(page(QStringLiteral("second")));
        QVERIFY(!overlayOf(dialog.content())->isVisible());
        // The covered dialog still exists, but topDialog() reports only one lying above the top
        // page. For the same reason the next pop() takes the page.
        QCOMPARE(nav->topDialog(), nullptr);
        nav->pop(); // the page, then the dialog shows again
        QVERIFY(overlayOf(dialog.content())->isVisible());
        QCOMPARE(nav->topDialog(), dialog.content());
    }
};

QTEST_MAIN(TstNavigator)
#include "tst_navigator.moc"
