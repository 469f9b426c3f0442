// The reserved-message list's controller and the new reservation's controller against the seeded
// stand-in: the listed reservations, a failed reload, the default sending time on a manual clock,
// the arguments, and the close that brings the message list back to page 1.
#include "manual_clock.h"
#include "receivers_fixture.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/message/message_reserve_controller.h"
#include "ui/message/message_reserve_send_controller.h"

#include <QSettings>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {

// A contactSeq of 0 stands for a number typed by hand, one that belongs to no stored contact.
ContactMobile receiver(const QString &number, qint64 contactSeq, const QString &label) {
    ContactMobile made;
    made.contactMobile = number;
    made.contactSeq = contactSeq;
    made.contactTypeDisplayName = label;
    return made;
}

} // namespace

class TstReserveControllers : public ReceiversSuite {
    Q_OBJECT
private:
    // Reads the room id from the settings file of the fixture's own folder. A missing key and an
    // emptied one both give an empty string, so the tests can't tell these two apart.
    QString storedRoom() const {
        QSettings stored(f->f.api.dir.filePath(QStringLiteral("Marvik.ini")), QSettings::IniFormat);
        return stored.value(QStringLiteral("current_room_id")).toString();
    }
    // Hands the controller to Get, which owns it from then on. The returned pointer is only
    // borrowed and is valid until the controller is removed.
    MessageReserveSendController *openSend(const QVariantMap &arguments) {
        return Get::put<MessageReserveSendController>(
            std::make_unique<MessageReserveSendController>(arguments));
    }

private Q_SLOTS:
    void initListsTheSeededReservations() {
        auto *controller = Get::put<MessageReserveController>();
        QVERIFY(f->f.api.settle());
        const auto requests = f->f.api.server->requestsTo(QStringLiteral("/message/reservation-list/101"));
        // One request, without any call to init() here: registering the controller is enough to
        // start the load, and it does so once.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        const auto &rows = controller->messageList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].messageSeq, qint64(701));
        // The room type is optional; value_or turns a missing one into an empty string, which
        // fails the comparison instead of reading an empty optional.
        QCOMPARE(rows[0].messageRoomType.value_or(QString()), QStringLiteral("GROUP"));
        QCOMPARE(rows[0].groupCnt, qint64(2));
        QCOMPARE(rows[1].messageSeq, qint64(702));
        QCOMPARE(rows[1].messageRoomType.value_or(QString()), QStringLiteral("PERSONAL"));

        // A refused reload keeps what is listed.
        f->f.api.server->scriptOnce(
            "GET", QStringLiteral("/message/reservation-list/101"),
            Reply::envelope(QStringLiteral("500"), QStringLiteral("잠시 후 다시 시도해주세요.")));
        // The scripted reply is used for one request only, so it has to be queued just before the
        // reload it is meant for.
        controller->init();
        QVERIFY(f->f.api.settle());
        QCOMPARE(controller->messageList().size(), 2);
        // Clears the dialog on top after the failed load, so that the next step starts from the
        // bare page.
        f->closeTopDialog();
        // So does a reply that is not one.
        f->f.api.server->scriptOnce("GET", QStringLiteral("/message/reservation-list/101"),
                                    Reply::text("<html>busy</html>", "text/html", 503));
        controller->init();
        QVERIFY(f->f.api.settle());
        QCOMPARE(controller->messageList().size(), 2);
        f->closeTopDialog();
    }

    // The reply is held back for 400 ms while the controller is removed at once, so it arrives
    // when its receiver is gone. The test passes if that does no harm and brings no controller
    // back.
    void aReplyAfterTheListClosedReachesNothing() {
        Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "[]");
        late.delay = std::chrono::milliseconds(400);
        f->f.api.server->scriptOnce("GET", QStringLiteral("/message/reservation-list/101"), late);
        Get::put<MessageReserveController>();
        // A true result proves that the controller was registered and has really been taken away.
        QVERIFY(Get::remove<MessageReserveController>());
        // Waits until the delayed reply is through; without this the test would end before the
        // case it is about.
        QVERIFY(f->f.api.settle());
        QVERIFY(!Get::isRegistered<MessageReserveController>());
    }

    // The default is twenty minutes from now with seconds and milliseconds cut off, so 14:07:45
    // gives 14:27.
    void reserveTime_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("seconds dropped") << QDateTime(QDate(2026, 12, 16), QTime(14, 7, 45))
                                         << QDateTime(QDate(2026, 12, 16), QTime(14, 27));
        QTest::newRow("on the minute")
            << QDateTime(QDate(2026, 12, 16), QTime(9, 0)) << QDateTime(QDate(2026, 12, 16), QTime(9, 20));
        // Cut off, not rounded: 10:45:59.999 plus twenty minutes is 11:05:59.999 and gives 11:05,
        // where rounding would give 11:06.
        QTest::newRow("into the next hour") << QDateTime(QDate(2026, 12, 16), QTime(10, 45, 59, 999))
                                            << QDateTime(QDate(2026, 12, 16), QTime(11, 5));
        // The date moves along with the time: 23:50:30 on the 16th gives 0:10 on the 17th.
        QTest::newRow("into the next day") << QDateTime(QDate(2026, 12, 16), QTime(23, 50, 30))
                                           << QDateTime(QDate(2026, 12, 17), QTime(0, 10));
        QTest::newRow("into the next year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 41)) << QDateTime(QDate(2027, 1, 1), QTime(0, 1));
    }
    void reserveTime() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, expected);
        ManualClock clock(now);
        // The manual clock has to be in place before the controller is created, because the
        // default time is read while it is being set up.
        Clock::setCurrent(&clock);
        MessageReserveSendController *controller = openSend({});
        // Cleared before the first comparison: a failing QCOMPARE leaves the function at once, and
        // the global pointer would then refer to a destroyed local clock.
        Clock::setCurrent(nullptr);
        QCOMPARE(controller->reserveTime(), expected);
        // The static function has to agree with what the controller worked out from the clock.
        QCOMPARE(MessageReserveSendController::defaultReserveTime(now), expected);
    }

    // The rows pair the arguments with what is derived from them. A given room type is kept as it
    // is, and isGroup is true in just those rows where the type comes out as GROUP. The contact
    // and the subtitle are filled only when there is a single recipient who is a stored contact.
    void arguments_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<qint64>("contactSeq");
        QTest::addColumn<QString>("subTitle");
        const ContactMobile mother = receiver(QStringLiteral("01023450002"), 401, QStringLiteral("어머니"));
        const ContactMobile typed = receiver(QStringLiteral("01099998888"), 0, QStringLiteral("추가"));
        // The subtitle joins the label and the hyphenated number: "어머니" and 01023450002 give "어머니
        // 010-2345-0002".
        QTest::newRow("one contact")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{mother})},
                           {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")},
                           {QStringLiteral("roomId"), QStringLiteral("R-101-01023450002")}}
            << "PERSONAL" << false << qint64(401) << "어머니 010-2345-0002";
        // The typed number has a label too, "추가", but with contactSeq 0 the subtitle stays empty.
        QTest::newRow("one typed number")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{typed})},
                           {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")}}
            << "PERSONAL" << false << qint64(0) << "";
        QTest::newRow("two numbers")
            << QVariantMap{{QStringLiteral("opponents"),
                            QVariant::fromValue(QList<ContactMobile>{mother, typed})},
                           {QStringLiteral("messageRoomType"), QStringLiteral("GROUP")}}
            << "GROUP" << true << qint64(0) << "";
        // One recipient would give PERSONAL if the type were derived; the given CONTACT has to
        // win.
        QTest::newRow("a group's members keep their room type")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{mother})},
                           {QStringLiteral("messageRoomType"), QStringLiteral("CONTACT")}}
            << "CONTACT" << false << qint64(401) << "어머니 010-2345-0002";
        // Without a type, two recipients make it GROUP.
        QTest::newRow("the conversation's option: no room type")
            << QVariantMap{{QStringLiteral("opponents"),
                            QVariant::fromValue(QList<ContactMobile>{mother, typed})}}
            << "GROUP" << true << qint64(0) << "";
        // With neither recipients nor a type the result is PERSONAL, and the other values stay at
        // zero or empty.
        QTest::newRow("no recipients") << QVariantMap{} << "PERSONAL" << false << qint64(0) << "";
    }
    void arguments() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, roomType);
        QFETCH(bool, isGroup);
        QFETCH(qint64, contactSeq);
        QFETCH(QString, subTitle);
        MessageReserveSendController *controller = openSend(arguments);
        QCOMPARE(controller->messageRoomType, roomType);
        QCOMPARE(controller->isGroup(), isGroup);
        QCOMPARE(controller->contactSeq(), contactSeq);
        QCOMPARE(controller->subTitle(), subTitle);
        // The recipients are optional, so a list that was not given stays distinct from an empty
        // one.
        QCOMPARE(controller->opponents.has_value(), arguments.contains(QStringLiteral("opponents")));
        // Opening stores the given room id. Where the row has none, the argument reads as an empty
        // string and so must the stored value.
        QCOMPARE(storedRoom(), arguments.value(QStringLiteral("roomId")).toString());
        // These don't depend on the arguments: each row starts with no message kind, no
        // attachments and the options closed.
        QCOMPARE(controller->messageKind(), QString());
        QVERIFY(controller->attachFiles.isEmpty());
        QVERIFY(!controller->isOptionShow());
    }

    // Closing is done by removing the controller from Get. The room id and the reload counter are
    // checked before and after, so that both changes can be put down to the removal.
    void closingEmptiesTheRoomAndReloadsPageOne() {
        openSend({{QStringLiteral("roomId"), QStringLiteral("R-101-01023450002")},
                  {QStringLiteral("opponents"),
                   QVariant::fromValue(QList<ContactMobile>{
                       receiver(QStringLiteral("01023450002"), 401, QStringLiteral("어머니"))})},
                  {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")}});
        QCOMPARE(storedRoom(), QStringLiteral("R-101-01023450002"));
        // The counter has to be zero here, or the value of 1 below would prove nothing about the
        // close.
        QCOMPARE(f->firstPageReloads, 0);
        QVERIFY(Get::remove<MessageReserveSendController>());
        // An empty stored id means that no conversation counts as open any longer.
        QCOMPARE(storedRoom(), QString());
        QCOMPARE(f->firstPageReloads, 1);
        // Once per controller: a second removal finds nothing.
        QVERIFY(!Get::remove<MessageReserveSendController>());
        QCOMPARE(f->firstPageReloads, 1);
    }
};

QTEST_MAIN(TstReserveControllers)
#include "tst_reserve_controllers.moc"
