// The recipients dialog on the seeded stand-in: a given list, the server's recipients by group id
// and send date, a refused load, a late reply of an earlier opening, the rows' texts and dividers,
// scrolling, and the ways it closes.
#include "receivers_fixture.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/custom/bottom_button.h"
#include "ui/message/dialog_reserve_receiver.h"
#include "ui/message/reserve_receiver_controller.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// Kept at namespace scope, so the lambda that builds a request further down can use it without a
// capture.
const QString receiversPath = QStringLiteral("/message/receivers/101");

// An empty argument leaves its field unset instead of storing an empty string, so the dialog meets
// values that are really missing.
ContactMobile receiver(const QString &name, const QString &label, const QString &number) {
    ContactMobile made;
    if (!name.isEmpty())
        made.contactName = name;
    if (!label.isEmpty())
        made.contactTypeDisplayName = label;
    if (!number.isEmpty())
        made.contactMobile = number;
    return made;
}

// Arguments for an opening that brings its own list. The title is shown as passed and is not
// counted from the list, so the default "(3)" also goes with lists of another length.
QVariantMap given(const QList<ContactMobile> &receivers,
                  const QString &title = QStringLiteral("단체문자(3)")) {
    return {{QStringLiteral("receivers"), QVariant::fromValue(receivers)}, {QStringLiteral("title"), title}};
}

} // namespace

class TstReserveReceiver : public ReceiversSuite {
    Q_OBJECT
private:
    // The recipients dialog on show (under a busy indicator while it loads), or nullptr.
    QWidget *dialog() const {
        QWidget *found = nullptr;
        // A closed dialog can still be among the navigator's children, so the name alone is not
        // enough and each match is asked whether it is open.
        for (QWidget *w : f->f.navigator.findChildren<QWidget *>(QStringLiteral("reserveReceiver")))
            if (f->f.navigator.dialogOf(w).isOpen())
                found = w;
        return found;
    }
    // Opens the dialog and lets pending events run, so that its widgets can be searched on return.
    // Gives nullptr if none is open after that.
    QWidget *show(const QVariantMap &arguments) {
        MessageServices::instance().showReserveReceiver(arguments);
        QCoreApplication::processEvents();
        return dialog();
    }
    // Does nothing when no dialog is open, so a test may call it in either state.
    void closeDialog() {
        if (QWidget *shown = dialog())
            f->f.navigator.dialogOf(shown).close();
        QCoreApplication::processEvents();
    }
    // Each row as "name|label|number", in order.
    QStringList rows() const {
        // The result is empty both without a dialog and with a dialog that has no rows. Tests that
        // expect no rows therefore check separately that the dialog is open.
        QStringList texts;
        QWidget *shown = dialog();
        if (!shown)
            return texts;
        for (QWidget *row : shown->findChildren<QWidget *>(QStringLiteral("itemReserveReceiver"))) {
            const auto text = [row](const char *name) {
                auto *t = row->findChild<CustomText *>(QLatin1String(name));
                // "?" marks a text widget that is absent, as opposed to one that is there with an
                // empty text.
                return t ? t->text() : QStringLiteral("?");
            };
            texts << text("itemReserveReceiverName") + u'|' + text("itemReserveReceiverLabel") + u'|' +
                         text("itemReserveReceiverNumber");
        }
        return texts;
    }
    int dividers() const {
        // Needs an open dialog, since the result of dialog() is used without a check.
        return int(dialog()->findChildren<QWidget *>(QStringLiteral("itemReserveReceiverDivider")).size());
    }
    // Counts from the start of the test, so one without loads can check for an empty list at its
    // very end.
    QList<RecordedRequest> loads() const { return f->f.api.server->requestsTo(receiversPath); }

private Q_SLOTS:
    void aGivenListSendsNothingAndShowsEachOnceAgain() {
        const QList<ContactMobile> three{
            receiver(QStringLiteral("김민준"), QStringLiteral("어머니"), QStringLiteral("01023450002")),
            receiver(QStringLiteral(""), QStringLiteral(""), QStringLiteral("01099998888")),
            receiver(QStringLiteral("이서연"), QStringLiteral("학생"), QStringLiteral(""))};
        QWidget *shown = show(given(three));
        QVERIFY(shown);
        const QStringList expected{QStringLiteral("김민준|어머니|010-2345-0002"),
                                   QStringLiteral("||010-9999-8888"), QStringLiteral("이서연|학생|")};
        QCOMPARE(rows(), expected);
        // Dividers stand between rows only: three rows have two.
        QCOMPARE(dividers(), 2);
        QCOMPARE(shown->findChild<CustomText *>(QStringLiteral("reserveReceiverTitle"))->text(),
                 QStringLiteral("단체문자(3)"));
        // "확인" closes it; the controller stays for the next opening.
        ReceiversFixture::tap(
            shown->findChild<BottomButton *>(QStringLiteral("reserveReceiverConfirm"))->tapArea());
        // Closing may need the event loop, so it is waited for instead of checked at once.
        QTRY_VERIFY(!dialog());
        QVERIFY(Get::existing<ReserveReceiverController>());
        QVERIFY(show(given(three)));
        // The controller kept the list from the first opening; the rows must be replaced by the
        // second one, not added to it.
        QCOMPARE(rows(), expected);
        // Lets any request reach the server first, as otherwise the empty list below could just
        // mean that it was checked too early.
        QVERIFY(f->f.api.settle());
        QVERIFY(loads().isEmpty());

        // An empty list shows no rows and asks nothing either.
        closeDialog();
        // The list is given but empty, which is not the same as no list: it must not fall back to
        // asking the server.
        QVERIFY(show(given({}, QString())));
        QVERIFY(rows().isEmpty());
        QVERIFY(f->f.api.settle());
        QVERIFY(loads().isEmpty());
    }

    void aSingleRowHasNoDivider() {
        QVERIFY(show(
            given({receiver(QStringLiteral("최수아"), QStringLiteral(""), QStringLiteral("01034560002"))},
                  QString())));
        QCOMPARE(rows(), QStringList{QStringLiteral("최수아||010-3456-0002")});
        QCOMPARE(dividers(), 0);
    }

    // With no list in the arguments the dialog asks the server, passing the group id and the send
    // date unchanged as the query.
    void loadsByGroupIdAndSendDate() {
        QVERIFY(show({{QStringLiteral("groupId"), QStringLiteral("RSV-1")},
                      {QStringLiteral("sendDate"), QStringLiteral("2026-12-18 08:00:00")},
                      {QStringLiteral("title"), QStringLiteral("단체문자(2)")}}));
        QVERIFY(f->f.api.settle());
        QCOMPARE(loads().size(), 1);
        const RecordedRequest asked = loads().first();
        QCOMPARE(asked.method, QByteArray("GET"));
        QCOMPARE(asked.queryKeys(), (QStringList{QStringLiteral("groupId"), QStringLiteral("sendDate")}));
        QCOMPARE(asked.queryValue(QStringLiteral("groupId")), QStringLiteral("RSV-1"));
        QCOMPARE(asked.queryValue(QStringLiteral("sendDate")), QStringLiteral("2026-12-18 08:00:00"));
        const QStringList shown = rows();
        QCOMPARE(shown.size(), 2);
        // Name and number are fixed here while the label between them is left open, so the test
        // doesn't depend on the seeded contact type.
        QVERIFY2(shown[0].startsWith(QStringLiteral("김민준|")) &&
                     shown[0].endsWith(QStringLiteral("|010-2345-0002")),
                 qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith(QStringLiteral("이서연|")) &&
                     shown[1].endsWith(QStringLiteral("|010-2345-0012")),
                 qPrintable(shown[1]));
    }

    void aRefusedLoadShowsNoRows() {
        // The first opening leaves one row in the controller that stays alive. Only so does the
        // refused load show that old rows are dropped, and not merely that none were added.
        QVERIFY(show(given(
            {receiver(QStringLiteral("김민준"), QStringLiteral("어머니"), QStringLiteral("01023450002"))})));
        closeDialog();
        f->f.api.server->scriptOnce(
            "GET", receiversPath,
            Reply::envelope(QStringLiteral("500"), QStringLiteral("잠시 후 다시 시도해주세요.")));
        QWidget *shown = show({{QStringLiteral("groupId"), QStringLiteral("RSV-1")},
                               {QStringLiteral("sendDate"), QStringLiteral("2026-12-18 08:00:00")},
                               {QStringLiteral("title"), QStringLiteral("단체문자(2)")}});
        QVERIFY(shown);
        // Turns null if the dialog is deleted while the reply is handled, so the check after
        // settle() can't touch a dead widget.
        const QPointer<QWidget> held(shown);
        QVERIFY(f->f.api.settle());
        QVERIFY(held);
        QVERIFY(held->isVisible());
        // Searches the held dialog and not rows(), which would also be empty if the dialog had
        // closed.
        QVERIFY(held->findChildren<QWidget *>(QStringLiteral("itemReserveReceiver")).isEmpty());
        QVERIFY(held->findChild<CustomText *>(QStringLiteral("reserveReceiverTitle")));
        QVERIFY(held->findChild<BottomButton *>(QStringLiteral("reserveReceiverConfirm")));

        // A reply without resultData shows no rows either.
        closeDialog();
        // Takes away the dialog that is on top after the refusal before the next opening begins.
        f->closeTopDialog();
        f->f.api.server->scriptOnce("GET", receiversPath,
                                    Reply::envelope(QStringLiteral("000"), QStringLiteral("성공")));
        QVERIFY(show({{QStringLiteral("groupId"), QStringLiteral("RSV-1")},
                      {QStringLiteral("sendDate"), QStringLiteral("2026-12-18 08:00:00")},
                      {QStringLiteral("title"), QStringLiteral("")}}));
        QVERIFY(f->f.api.settle());
        QVERIFY(rows().isEmpty());
    }

    void aLateReplyOfAnEarlierOpeningIsDropped() {
        // Asks the seeded service directly for the reply it would give to this request, so what
        // arrives late is a full list of recipients. An empty or broken reply would leave the rows
        // alone even if it were not dropped.
        Reply late = f->f.api.server->seededService()->handle([] {
            RecordedRequest r;
            r.method = "GET";
            r.path = receiversPath;
            r.query = {{QStringLiteral("groupId"), QStringLiteral("RSV-1")},
                       {QStringLiteral("sendDate"), QStringLiteral("2026-12-18 08:00:00")}};
            return r;
        }());
        // Long enough for the dialog to be closed and opened again before the reply comes.
        late.delay = 800ms;
        f->f.api.server->scriptOnce("GET", receiversPath, late);
        QVERIFY(show({{QStringLiteral("groupId"), QStringLiteral("RSV-1")},
                      {QStringLiteral("sendDate"), QStringLiteral("2026-12-18 08:00:00")},
                      {QStringLiteral("title"), QStringLiteral("단체문자(2)")}}));
        // The request has to be on its way before the dialog closes; otherwise there might be no
        // late reply to drop.
        QTRY_COMPARE(loads().size(), 1);
        closeDialog();
        QVERIFY(!dialog());
        QVERIFY(show(
            given({receiver(QStringLiteral("최수아"), QStringLiteral(""), QStringLiteral("01034560002"))},
                  QString())));
        // Waits out the delayed reply, and the short wait after it gives the event loop time to
        // deliver it. Only then do the rows show whether it was ignored.
        QVERIFY(f->f.api.settle());
        QTest::qWait(100);
        QCOMPARE(rows(), QStringList{QStringLiteral("최수아||010-3456-0002")});
    }

    void moreRowsThanFitScrollUnderAFixedTitleAndButton() {
        QList<ContactMobile> many;
        for (int i = 0; i < 12; ++i)
            many << receiver(QStringLiteral("홍길동 %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                             QStringLiteral("학부모"),
                             QStringLiteral("0107000%1").arg(i, 4, 10, QLatin1Char('0')));
        QWidget *shown = show(given(many, QStringLiteral("단체문자(12)")));
        QVERIFY(shown);
        // Gives the layout time to finish, as sizes and the scroll range are not reliable before
        // that.
        QTest::qWait(200);
        auto *area = shown->findChild<QScrollArea *>(QStringLiteral("reserveReceiverRows"));
        QVERIFY(area);
        QCOMPARE(area->height(), DesignUnits::h(300));
        // A range above zero means that twelve rows are taller than the area, without which
        // scrolling would test nothing.
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // 20 units from the window's sides; the title and the button keep their places.
        QCOMPARE(shown->geometry().left(), DesignUnits::w(20));
        QCOMPARE(shown->width(), f->f.navigator.width() - 2 * DesignUnits::w(20));
        auto *title = shown->findChild<CustomText *>(QStringLiteral("reserveReceiverTitle"));
        auto *confirm = shown->findChild<BottomButton *>(QStringLiteral("reserveReceiverConfirm"));
        // Positions are taken relative to the dialog, before and after scrolling to the end, so
        // they change only if the title or button moves inside it.
        const QPoint titleAt = title->mapTo(shown, QPoint());
        const QPoint confirmAt = confirm->mapTo(shown, QPoint());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(title->mapTo(shown, QPoint()), titleAt);
        QCOMPARE(confirm->mapTo(shown, QPoint()), confirmAt);
        QCOMPARE(confirm->width(), shown->width());
        // The qualified call reads the real height of the widget, whatever BottomButton itself
        // declares under that name.
        QCOMPARE(confirm->QWidget::height(), DesignUnits::h(55));
        QCOMPARE(rows().size(), 12);
    }

    void aTapOutsideCloses() {
        QWidget *shown = show(
            given({receiver(QStringLiteral("최수아"), QStringLiteral(""), QStringLiteral("01034560002"))},
                  QString()));
        QVERIFY(shown);
        QTest::qWait(150);
        // The dialog lies on an overlay that is its parent. The click goes straight to this
        // overlay, near its corner and left of the dialog, which starts 20 units in.
        QWidget *overlay = shown->parentWidget();
        QVERIFY(overlay);
        QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!dialog());
    }
};

QTEST_MAIN(TstReserveReceiver)
#include "tst_reserve_receiver.moc"
