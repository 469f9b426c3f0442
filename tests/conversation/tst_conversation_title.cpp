// The header texts that the conversation, the reservation list and the reservation screens share.
#include "ui/message/conversation_title.h"

#include <QTest>

using marvik::data::ContactMobile;

namespace {

// Builds a party from the four fields that the titles depend on. An absent field is std::nullopt,
// while QString() is a field that is present but empty.
ContactMobile party(qint64 contactSeq, std::optional<QString> name, std::optional<QString> label,
                    std::optional<QString> number) {
    ContactMobile one;
    one.contactSeq = contactSeq;
    one.contactName = std::move(name);
    one.contactTypeDisplayName = std::move(label);
    one.contactMobile = std::move(number);
    return one;
}

} // namespace

class TstConversationTitle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only the exact, upper-case types CONTACT and GROUP give a title, each with its own word and
    // the count in brackets. Any other type in the table gives an empty text whatever the count,
    // so "group" with 2 yields nothing.
    void group_data() {
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("address-book group") << "CONTACT" << qint64(3) << "그룹문자(3)";
        QTest::newRow("typed numbers") << "GROUP" << qint64(12) << "단체문자(12)";
        QTest::newRow("personal") << "PERSONAL" << qint64(1) << "";
        QTest::newRow("no type") << "" << qint64(2) << "";
        QTest::newRow("type in lower case") << "group" << qint64(2) << "";
    }
    void group() {
        QFETCH(QString, roomType);
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(ConversationTitle::group(roomType, count), title);
    }

    // One party: the title line and, as the only party, the second line.
    void oneParty_data() {
        // Each row is checked against both functions, so the two header lines are tested on the
        // same party.
        QTest::addColumn<ContactMobile>("one");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subTitle");
        const QString mobile = QStringLiteral("01023450002");
        // A known contact shows its name above, and its label and hyphenated number below.
        QTest::newRow("contact with a label")
            << party(7, QStringLiteral("김민준"), QStringLiteral("어머니"), mobile) << "김민준"
            << "어머니 010-2345-0002";
        // With an empty label the second line starts at the number, without a leading space.
        QTest::newRow("contact without a label")
            << party(7, QStringLiteral("김민준"), QString(), mobile) << "김민준"
            << "010-2345-0002";
        QTest::newRow("contact without a name or number")
            << party(7, std::nullopt, std::nullopt, std::nullopt) << ""
            << "";
        // A contactSeq of 0 means no contact. The number then moves up to the title line, the name
        // and label are ignored even though they are set, and the second line stays empty so that
        // the number is not shown twice.
        QTest::newRow("number of no contact")
            << party(0, QStringLiteral("김민준"), QStringLiteral("어머니"), mobile) << "010-2345-0002"
            << "";
        QTest::newRow("nothing known") << party(0, std::nullopt, std::nullopt, std::nullopt) << ""
                                       << "";
    }
    void oneParty() {
        QFETCH(ContactMobile, one);
        QFETCH(QString, name);
        QFETCH(QString, subTitle);
        QCOMPARE(ConversationTitle::name(one), name);
        QCOMPARE(ConversationTitle::subTitle({one}), subTitle);
    }

    // The second line belongs to exactly one party. The same party given twice still counts as
    // two.
    void noSubTitleForNoneOrSeveral() {
        const ContactMobile mother =
            party(7, QStringLiteral("김민준"), QStringLiteral("어머니"), QStringLiteral("01023450002"));
        QCOMPARE(ConversationTitle::subTitle({}), QString());
        QCOMPARE(ConversationTitle::subTitle({mother, mother}), QString());
    }

    // The space goes with the label: an empty label drops it, while an empty number leaves it at
    // the end.
    void labelled() {
        QCOMPARE(ConversationTitle::labelled(QStringLiteral("동료"), QStringLiteral("01034560002")),
                 QStringLiteral("동료 010-3456-0002"));
        QCOMPARE(ConversationTitle::labelled(QString(), QStringLiteral("01034560002")),
                 QStringLiteral("010-3456-0002"));
        QCOMPARE(ConversationTitle::labelled(QStringLiteral("동료"), QString()), QStringLiteral("동료 "));
    }
};

QTEST_GUILESS_MAIN(TstConversationTitle)
#include "tst_conversation_title.moc"
