// The group chooser of a group reservation against the seeded stand-in: the groups it lists, its
// two toasts, a group of more than one page of members, members without numbers, and a fresh start
// at every opening.
#include "reservation_fixture.h"

#include "ui/dialog/popup_sheet.h"
#include "ui/message/dialog_group_reserve_list.h"
#include "ui/message/group_reserve_list_popup_controller.h"
#include "ui/message/message_reserve_send.h"
#include "ui/message/message_reserve_send_controller.h"

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {

// Checks how a group picked in the chooser becomes a new reservation, and what stops it on the
// way. A test may first queue a reply with script(), then opens the dialog with openChooser(),
// marks a row with choose() and confirms with done(). Confirming without a choice or with a group
// counted as empty is answered by a toast while the chooser stays open; otherwise the chooser
// closes and the members are requested afterwards. Results are read from the top page, the popup
// text and the fixture's request log, whose exact counts need a log that starts empty for each
// test.
const char *groupPath = "/contact/group/101";

// Builds one group as JSON by filling the markers in order: group(1, "3학년 1반", "STUDENT", 25)
// gives groupSeq 1 and groupContactCount 25 as numbers, name and type as strings. Nothing is
// escaped, so a name with a quote or backslash would break the reply.
QByteArray group(qint64 seq, const char *name, const char *type, qint64 count) {
    return QStringLiteral(R"({"groupSeq":%1,"groupName":"%2","groupType":"%3","groupContactCount":%4})")
        .arg(seq)
        .arg(QString::fromUtf8(name), QString::fromUtf8(type))
        .arg(count)
        .toUtf8();
}

} // namespace

class TstReservationGroup : public ReservationSuite {
    Q_OBJECT
private:
    // Returns null when the top dialog is not the chooser or the requests do not settle, so
    // callers check it before use. Once it returns a dialog, the group reply has been handled and
    // the rows can be read.
    QWidget *openChooser() {
        showGroupReserveListPopup();
        QWidget *dialog = f->r.f.navigator.topDialog();
        if (!dialog || dialog->objectName() != QLatin1String("groupReserveListPopup") || !f->r.f.api.settle())
            return nullptr;
        return dialog;
    }
    QList<QWidget *> rows(QWidget *dialog) const {
        return dialog->findChildren<QWidget *>(QStringLiteral("groupPopupItem"));
    }
    // Flattens the texts of the rows into one list. Each row contributes a single text such as "동료
    // 교사 (3)", which is why a position in this list also serves as a row number.
    QStringList rowTexts(QWidget *dialog) const {
        QStringList texts;
        for (QWidget *row : rows(dialog))
            for (CustomText *text : row->findChildren<CustomText *>())
                texts << text->text();
        return texts;
    }
    // The pending events are run after the tap so that the choice is in place before done() reads
    // it.
    void choose(QWidget *dialog, int row) {
        f->tap(rows(dialog).value(row));
        QCoreApplication::processEvents();
    }
    void done(QWidget *dialog) { f->tap(dialog->findChild<CInkWell *>(QStringLiteral("chooserDone"))); }
    // Queues a single successful reply for the group list. It must be called before openChooser(),
    // which is what sends the request; a later opening gets the seeded groups again.
    void script(const QList<QByteArray> &groups) {
        f->r.f.api.server->scriptOnce(
            "GET", QLatin1String(groupPath),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "[" + groups.join(',') + "]"));
    }

private Q_SLOTS:
    // The type decides, not the count: group 2 has four members but type "EMPTY" and is left out.
    // A "GENERAL" group with no members does stay listed, as the next test shows.
    void emptyGroupsAreLeftOut() {
        script({group(1, "3학년 1반", "STUDENT", 25), group(2, "미지정", "EMPTY", 4),
                group(3, "기타", "EMPTY", 1), group(4, "동료 교사", "GENERAL", 3),
                group(5, "끝", "EMPTY", 0)});
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        QCOMPARE(rowTexts(dialog),
                 (QStringList{QStringLiteral("3학년 1반 (25)"), QStringLiteral("동료 교사 (3)")}));
        // No busy indicator for the list.
        QCOMPARE(f->requests(groupPath).size(), 1);
    }

    void theTwoToasts() {
        script({group(1, "빈 그룹", "GENERAL", 0), group(2, "동료 교사", "GENERAL", 3)});
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        done(dialog);
        QCOMPARE(f->popupText(), GroupReserveListPopupController::chooseToast);
        // The toast lies on the navigator above the chooser, so it is popped before the next tap
        // and before topDialog() is compared.
        f->r.f.navigator.pop();
        // Row 0 has a groupContactCount of 0, so the refusal comes from the count already in the
        // list and needs no member request.
        choose(dialog, 0);
        done(dialog);
        QCOMPARE(f->popupText(), GroupReserveListPopupController::noMembersToast);
        f->r.f.navigator.pop();
        // The chooser stays, and asked for no members.
        QCOMPARE(f->r.f.navigator.topDialog(), dialog);
        QVERIFY(f->requests("/contact/list/101").isEmpty());
    }

    void everyPageOfMembers() {
        QVERIFY(f->openList());
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        const QStringList texts = rowTexts(dialog);
        // indexOf gives -1 when the seeded group is absent; the check that follows then prints the
        // texts that were found.
        const int large = int(texts.indexOf(QStringLiteral("생성 그룹 (150)")));
        QVERIFY2(large >= 0, qPrintable(texts.join(QStringLiteral(" / "))));
        choose(dialog, large);
        done(dialog);
        // The chooser closes at once; the members come afterwards.
        QVERIFY(!f->r.f.navigator.topDialog());
        // A deleteLater() is not carried out by ordinary event processing inside a test function,
        // so the deferred deletions are sent by hand. Without this the chooser's controller would
        // still be registered at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Get::isRegistered<GroupReserveListPopupController>());
        // The reservation page opens only after the last page of members has arrived, hence a wait
        // of up to five seconds instead of a direct check.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage()), 5000);
        auto *page = qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage());
        QCOMPARE(page->controller()->messageRoomType, QStringLiteral("CONTACT"));
        QCOMPARE(page->controller()->opponents->size(), ReservationFixture::groupSize);
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("messageReserveSendTitle"))->text(),
                 QStringLiteral("그룹문자(150)"));
        const auto pages = f->requests("/contact/list/101");
        // 150 members at 100 a page take two requests: the first brings 100, the second, with
        // page=2, the remaining 50.
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].queryValue(QStringLiteral("groupSeq")), QStringLiteral("207"));
        QCOMPARE(pages[1].queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(pages[1].queryValue(QStringLiteral("size")), QStringLiteral("100"));
    }

    // Covers both shapes of a member without numbers: the first has no contactMobileList at all,
    // the second an empty one. The group's count of 2 passes the chooser's own check, so the lack
    // of numbers shows only after the members are loaded, and the same toast then appears with no
    // chooser behind it.
    void membersWithoutNumbersOpenNothing() {
        script({group(9, "번호 없는 그룹", "GENERAL", 2)});
        f->r.f.api.server->scriptOnce(
            "GET", QStringLiteral("/contact/list/101"),
            Reply::envelope(
                QStringLiteral("000"), QStringLiteral("ok"),
                R"({"content":[{"clazzSeq":1,"contactName":"김하나"},{"clazzSeq":2,"contactName":"박둘","contactMobileList":[]}],"totalPages":1,"totalElements":2,"last":true})"));
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        choose(dialog, 0);
        done(dialog);
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(f->popupText(), GroupReserveListPopupController::noMembersToast);
        QVERIFY(!qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage()));
    }

    void aFailedMemberPageOpensNothing() {
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        // Only the member request is made to fail; the group list was already loaded from the
        // seed. The popup must show the server's own message, and no page may open with part of
        // the members.
        f->r.f.api.server->scriptOnce(
            "GET", QStringLiteral("/contact/list/101"),
            Reply::envelope(QStringLiteral("500"), QStringLiteral("잠시 후 다시 시도해주세요.")));
        choose(dialog, 0);
        done(dialog);
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(f->popupText(), QStringLiteral("잠시 후 다시 시도해주세요."));
        QVERIFY(!qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage()));
    }

    void everyOpeningIsFresh() {
        QWidget *dialog = openChooser();
        QVERIFY(dialog);
        // Fetches the controller the dialog registered without creating one, so a missing
        // registration gives null here.
        auto *first = Get::existing<GroupReserveListPopupController>();
        QVERIFY(first);
        choose(dialog, 1);
        QVERIFY(first->selectedGroup().isSelected);
        f->r.f.navigator.pop();
        // Popping schedules the dialog for deletion. Until that is carried out the old controller,
        // with its selection, would still be found and the second opening would not be a fresh
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Get::isRegistered<GroupReserveListPopupController>());

        dialog = openChooser();
        QVERIFY(dialog);
        // Two openings make two requests, so the groups are not kept from the first time.
        QCOMPARE(f->requests(groupPath).size(), 2);
        QVERIFY(!Get::existing<GroupReserveListPopupController>()->selectedGroup().isSelected);
        for (QWidget *row : rows(dialog))
            QVERIFY(!row->property("checked").toBool());
        // Confirming at once must ask for a choice; a selection left over from the first opening
        // would have gone on to load members instead.
        done(dialog);
        QCOMPARE(f->popupText(), GroupReserveListPopupController::chooseToast);
    }
};

QTEST_MAIN(TstReservationGroup)
#include "tst_reservation_group.moc"
