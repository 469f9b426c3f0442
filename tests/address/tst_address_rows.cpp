// The contact rows offscreen: the card markers of first and later pages and the sides each row
// draws, the row texts, the keys a tap passes, and the arguments of the forms' openers.
#include "navigator_fixture.h"
#include "scoped.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_detail_renew.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/address_openers.h"
#include "ui/address/address_services.h"
#include "ui/address/normal_contact_form.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"
#include "ui/listitem/address/item_address_check_list.h"
#include "ui/listitem/address/item_address_list.h"
#include "ui/mainpage/call_list_item.h"
#include "util/preference.h"

#include <QTemporaryDir>
#include <QTest>

using namespace marvik::data;

namespace {

// Null gives an absent value, while "" gives a present but empty one. The row texts treat both as
// missing, and the tests below need a way to build either.
std::optional<QString> opt(const char *text) {
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// Labels left out stay absent, so a test can give a number a nickname, a type label, both or
// neither.
ContactMobile number(qint64 contactSeq, const char *mobile, const char *nickname = nullptr,
                     const char *typeLabel = nullptr) {
    ContactMobile n;
    n.contactSeq = contactSeq;
    n.contactMobile = opt(mobile);
    n.contactNickname = opt(nickname);
    n.contactTypeDisplayName = opt(typeLabel);
    return n;
}

// The number list has two empty forms, std::nullopt for absent and an empty list for present
// without numbers. The rows must cope with both.
AddressData card(const char *name, std::optional<QList<ContactMobile>> numbers, const char *clazz = nullptr) {
    AddressData c;
    c.contactName = opt(name);
    c.contactMobileList = std::move(numbers);
    c.clazzName = opt(clazz);
    return c;
}

// clazzSeq serves as the card's identity in the merge tests: cards(3, 100) gives 100, 101 and 102,
// which cannot be confused with cards counted from 0.
QList<AddressData> cards(int count, int first = 0) {
    QList<AddressData> list;
    for (int i = 0; i < count; ++i) {
        AddressData c;
        c.clazzSeq = first + i;
        list << c;
    }
    return list;
}

// Reduces the list to its markers in order, so one comparison covers both the number of cards and
// the marker of each.
QStringList markers(const QList<AddressData> &list) {
    QStringList out;
    for (const AddressData &c : list)
        out << c.viewType;
    return out;
}

QString textOf(QWidget *item, const char *name) {
    auto *text = item->findChild<CustomText *>(QLatin1String(name));
    return text ? text->text() : QStringLiteral("<none>");
}

} // namespace

// Each test and each data row runs between init() and cleanup(), so it begins with an empty
// navigator and an empty preference store. Only the design units are set once for the whole run.
class TstAddressRows : public QObject {
    Q_OBJECT
private:
    // The window's navigator, empty, where the screens a tap or an opener opens go, and a store of
    // their own.
    std::unique_ptr<NavigatorFixture> screens;
    // Borrowed from screens, which owns it. It is valid from the end of init() until cleanup()
    // sets it back to null.
    Navigator *navigator = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preference> prefs;

    // What the index-th page was opened with, when it is a Screen.
    template <class Screen> std::optional<QVariantMap> openedAt(int index) const {
        // The cast fails for a page of another type, so a value here also proves which screen was
        // opened. The arguments are copied and do not depend on the page staying open.
        auto *screen = qobject_cast<Screen *>(navigator->pageAt(index));
        return screen ? std::optional(screen->controller()->arguments()) : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }
    void init() {
        // The store is installed before the screens are built, so whatever they read from the
        // preferences comes from this temporary file and not from the user's own settings.
        dir = std::make_unique<QTemporaryDir>();
        prefs = std::make_unique<Preference>(dir->filePath(QStringLiteral("Marvik.ini")));
        Preference::setInstance(prefs.get());
        screens = std::make_unique<NavigatorFixture>(QSize(324, 720), QString());
        navigator = screens->navigator.get();
    }
    void cleanup() {
        // Taken down in the reverse order of init(): the screens go while the store is still
        // installed, the global pointer is cleared before its object is deleted, and the directory
        // goes last because the ini file lies in it.
        navigator = nullptr;
        screens.reset();
        Preference::setInstance(nullptr);
        prefs.reset();
        dir.reset();
    }

    void markersOfFirstAndLaterPages_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("received");
        QTest::addColumn<bool>("firstPage");
        QTest::addColumn<QStringList>("expected");
        // A first page replaces what was shown: three cards followed by a first page of one leave
        // a single card, which is marked as standing alone.
        QTest::newRow("first page of one") << 3 << 1 << true << QStringList{QStringLiteral("one")};
        QTest::newRow("first page of three")
            << 0 << 3 << true
            << QStringList{QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
        // The old bottom card turns into a middle one and the new card closes the list: 3 + 1
        // gives top, middle, middle, bottom.
        QTest::newRow("later page of one") << 3 << 1 << false
                                           << QStringList{QStringLiteral("top"), QStringLiteral("middle"),
                                                          QStringLiteral("middle"), QStringLiteral("bottom")};
        // A card that stood alone becomes "middle" and not "top" when a later page follows it, so
        // the list of four has no top marker. This row pins that result down.
        QTest::newRow("later page of three after one")
            << 1 << 3 << false
            << QStringList{QStringLiteral("middle"), QStringLiteral("middle"), QStringLiteral("middle"),
                           QStringLiteral("bottom")};
        QTest::newRow("empty first page") << 3 << 0 << true << QStringList{};
        // An empty later page leaves the cards and their markers as they were, whereas the empty
        // first page above clears the list.
        QTest::newRow("empty later page")
            << 2 << 0 << false << QStringList{QStringLiteral("top"), QStringLiteral("bottom")};
        // With nothing shown before, a later page gets its own top and bottom, as a first page
        // would.
        QTest::newRow("later page on an empty list")
            << 0 << 2 << false << QStringList{QStringLiteral("top"), QStringLiteral("bottom")};
    }
    void markersOfFirstAndLaterPages() {
        QFETCH(int, shown);
        QFETCH(int, received);
        QFETCH(bool, firstPage);
        QFETCH(QStringList, expected);
        QList<AddressData> list;
        // The shown cards go through the same merge as a first page, so the second call starts
        // from real markers. With shown at 0 it starts from an empty list.
        mergeCardPage(list, std::optional<QList<AddressData>>(cards(shown)), true);
        mergeCardPage(list, std::optional<QList<AddressData>>(cards(received, 100)), firstPage);
        QCOMPARE(markers(list), expected);
        // Received cards are numbered from 100, so three of them must end with 102. That shows
        // they were appended in order behind the old ones.
        if (!firstPage && received > 0)
            QCOMPARE(list.last().clazzSeq, 100 + received - 1);
    }

    // An absent list is not the same input as an empty one, but has the same effect here: a later
    // page changes nothing and a first page clears the list.
    void absentPageEmptiesOnlyAFirstPage() {
        QList<AddressData> list;
        mergeCardPage(list, std::optional<QList<AddressData>>(cards(2)), true);
        mergeCardPage(list, std::optional<QList<AddressData>>(), false);
        QCOMPARE(list.size(), 2);
        mergeCardPage(list, std::optional<QList<AddressData>>(), true);
        QVERIFY(list.isEmpty());
    }

    // Each side is the card's grey where the marker draws it and white elsewhere.
    void rowsDrawTheirMarkersSides_data() {
        QTest::addColumn<QString>("viewType");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<bool>("divider");
        // The divider belongs to rows with another card below them, which are top and middle. The
        // rows that close the card, one and bottom, draw its lower side instead.
        QTest::newRow("one") << "one" << true << true << false;
        QTest::newRow("top") << "top" << true << false << true;
        QTest::newRow("middle") << "middle" << false << false << true;
        QTest::newRow("bottom") << "bottom" << false << true << false;
        QTest::newRow("empty") << "" << false << false << false;
    }
    void rowsDrawTheirMarkersSides() {
        QFETCH(QString, viewType);
        QFETCH(bool, top);
        QFETCH(bool, bottom);
        QFETCH(bool, divider);
        AddressData c = card("김민준", QList<ContactMobile>{number(401, "01023450001")});
        c.viewType = viewType;
        // addressItem returns a widget without a parent here, so the test owns it and deletes it.
        std::unique_ptr<QWidget> row(addressItem(c));
        // The row is not in a view that would size it, so it gets a fixed width and its own
        // preferred height before it is drawn into an image.
        row->resize(284, row->sizeHint().height());
        const QImage image = row->grab().toImage();
        const QColor grey = QColor::fromRgba(cardBorderColor);
        // Compares the exact colour, so the sampled points must lie on the plain border and not on
        // a blended edge or on text.
        const auto sideAt = [&](int x, int y) { return image.pixelColor(x, y) == grey; };
        // Inside the divider's inset, so only the card's own side counts.
        const int midX = 6;
        const int midY = image.height() / 2;
        // Pixels count from 0, so the upper side is at y = 0 and the lower one at height - 1.
        QCOMPARE(sideAt(midX, 0), top);
        QCOMPARE(sideAt(midX, image.height() - 1), bottom);
        // Left and right sides are expected for all markers, even the empty one, which is why they
        // have no column in the data.
        QVERIFY(sideAt(0, midY));
        QVERIFY(sideAt(image.width() - 1, midY));
        // The divider is a widget of its own that is not created when unneeded, so its presence is
        // checked by name and not by colour.
        QCOMPARE(row->findChild<QWidget *>(QStringLiteral("addressItemDivider")) != nullptr, divider);
    }

    void rowTexts_data() {
        QTest::addColumn<AddressData>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("clazz");
        QTest::addColumn<QString>("checkLabel");
        // With both labels present the two texts differ: the row's line prefers the nickname,
        // while the check list's label uses the type label and keeps a trailing space.
        QTest::newRow("nickname") << card("김민준",
                                          QList<ContactMobile>{
                                              number(401, "01023450002", "어머니", "보호자1")},
                                          "1학년 3반")
                                  << "김민준"
                                  << "어머니 010-2345-0002"
                                  << "1학년 3반"
                                  << "보호자1 ";
        // An empty nickname counts as missing, so the line falls back to the type label.
        QTest::newRow("type label") << card("박지훈",
                                            QList<ContactMobile>{number(403, "01034560001", "", "휴대폰")})
                                    << "박지훈"
                                    << "휴대폰 010-3456-0001"
                                    << "<none>"
                                    << "휴대폰 ";
        // Without a label its separating space stays, so the line begins with a blank. The number
        // is grouped 3-3-4 here, where the eleven-digit numbers above are grouped 3-4-4. The empty
        // class name builds no label.
        QTest::newRow("no label") << card("정하은", QList<ContactMobile>{number(405, "0315551234")}, "")
                                  << "정하은"
                                  << " 031-555-1234"
                                  << "<none>"
                                  << " ";
        // Line and check label part ways here: the line keeps the space between its two empty
        // halves, but the check label is wholly empty because there is no number to take a type
        // from.
        QTest::newRow("no numbers") << card("윤도윤", QList<ContactMobile>{}) << "윤도윤"
                                    << " "
                                    << "<none>"
                                    << "";
        QTest::newRow("number list absent") << card(nullptr, std::nullopt) << ""
                                            << " "
                                            << "<none>"
                                            << "";
    }
    void rowTexts() {
        // Inside this function the fetched value hides the helper of the same name.
        QFETCH(AddressData, card);
        QFETCH(QString, name);
        QFETCH(QString, line);
        QFETCH(QString, clazz);
        QFETCH(QString, checkLabel);
        std::unique_ptr<QWidget> row(addressItem(card));
        QCOMPARE(textOf(row.get(), "addressItemName"), name);
        QCOMPARE(textOf(row.get(), "addressItemNumber"), line);
        QCOMPARE(textOf(row.get(), "addressItemClazz"), clazz);
        QCOMPARE(ItemAddressCheckList::getGroupName(card), checkLabel);
        // The list is tested for presence before it is looked into. getNumber gives the digits as
        // stored, without the dashes the row shows, and an empty string when there is no number.
        const bool numbered = card.contactMobileList && !card.contactMobileList->isEmpty();
        QCOMPARE(ItemAddressCheckList::getNumber(card),
                 numbered ? card.contactMobileList->first().contactMobile.value_or(QString()) : QString());
    }

    void aTapPassesTheFirstNumbersContact_data() {
        QTest::addColumn<AddressData>("card");
        QTest::addColumn<QVariantMap>("expected");
        // A second number with another contactSeq, 409, makes sure that the row passes the first
        // one's 401.
        AddressData school =
            card("김민준", QList<ContactMobile>{number(401, "01023450001"), number(409, "0101")});
        school.contactSection = QStringLiteral("SCHOOL");
        school.contactType = QStringLiteral("STUDENT");
        // Set against the value a card has when nothing is assigned, which the "fields absent" row
        // expects to be true. A false that arrives must therefore come from the card.
        school.isModify = false;
        school.contactSeq = 999; // the card's own number is not what the row passes
        QTest::newRow("school student")
            << school
            << QVariantMap{{QStringLiteral("contactSeq"), 401},
                           {QStringLiteral("contactSection"), QStringLiteral("SCHOOL")},
                           {QStringLiteral("contactType"), QStringLiteral("STUDENT")},
                           {QStringLiteral("isModify"), false}};
        // Absent section and type are passed as empty strings, so the detail gets all four keys in
        // either case.
        AddressData bare = card("정하은", QList<ContactMobile>{number(405, "0315551234")});
        QTest::newRow("fields absent") << bare
                                       << QVariantMap{{QStringLiteral("contactSeq"), 405},
                                                      {QStringLiteral("contactSection"), QStringLiteral("")},
                                                      {QStringLiteral("contactType"), QStringLiteral("")},
                                                      {QStringLiteral("isModify"), true}};
        // An empty map means that no page may open, because there is no first number whose contact
        // could be shown.
        QTest::newRow("no numbers opens nothing") << card("윤도윤", QList<ContactMobile>{}) << QVariantMap();
        QTest::newRow("number list absent opens nothing") << card("윤도윤", std::nullopt) << QVariantMap();
    }
    void aTapPassesTheFirstNumbersContact() {
        QFETCH(AddressData, card);
        QFETCH(QVariantMap, expected);
        std::unique_ptr<QWidget> row(addressItem(card));
        // The row gets its geometry and is shown before the click, so the point (5, 5) falls
        // inside the tap area.
        row->resize(284, row->sizeHint().height());
        row->show();
        auto *tap = row->findChild<CInkWell *>(QStringLiteral("addressItemTap"));
        QVERIFY(tap);
        QTest::mouseClick(tap, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        if (expected.isEmpty()) {
            QCOMPARE(navigator->depth(), 0);
            return;
        }
        QCOMPARE(navigator->depth(), 1);
        const std::optional<QVariantMap> opened = openedAt<AddressDetailRenew>(0);
        QVERIFY(opened);
        // A QVariantMap keeps its keys sorted, so this compares the set of keys regardless of
        // insertion order, and an extra key fails as well.
        QCOMPARE(opened->keys(), expected.keys());
        // Compared as text because the numeric types may differ: an int 401 and a 64-bit 401 both
        // read "401", and the flag reads "true" or "false".
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(opened->value(it.key()).toString(), it.value().toString());
    }

    void recentIconsByKind_data() {
        QTest::addColumn<QString>("callType");
        QTest::addColumn<QString>("callIcon");
        QTest::addColumn<double>("callSize");
        QTest::addColumn<QString>("messageIcon");
        QTest::addColumn<double>("messageSize");
        QTest::newRow("SEND") << "SEND"
                              << "assets/images/img_send.png" << 17.0 << "assets/images/send_message.png"
                              << 20.0;
        QTest::newRow("RECV") << "RECV"
                              << "assets/images/img_recv.png" << 17.0 << "assets/images/receive_message.png"
                              << 22.0;
        // Kinds that do not occur for messages have an empty message icon, yet the size still
        // answers with the default of 20.
        QTest::newRow("REJECT") << "REJECT"
                                << "assets/images/img_reject.png" << 17.0 << "" << 20.0;
        QTest::newRow("NOT_CONNECTED") << "NOT_CONNECTED"
                                       << "assets/images/img_not_connected.png" << 17.0 << "" << 20.0;
        // A missed call's icon is 20 wide, unlike the 17 of the other known kinds, so the size
        // cannot be derived from the icon being present.
        QTest::newRow("MISSED") << "MISSED"
                                << "assets/images/img_missed.png" << 20.0 << "" << 20.0;
        // An unknown kind gives empty paths and the default sizes. An absent kind is checked in
        // the test itself and gives empty paths too.
        QTest::newRow("other") << "FORWARD"
                               << "" << 20.0 << "" << 20.0;
    }
    void recentIconsByKind() {
        QFETCH(QString, callType);
        QFETCH(QString, callIcon);
        QFETCH(double, callSize);
        QFETCH(QString, messageIcon);
        QFETCH(double, messageSize);
        const std::optional<QString> kind(callType);
        QCOMPARE(AddressDetailRenew::getCallIcon(kind), callIcon);
        // One table with the call history.
        QCOMPARE(AddressDetailRenew::getCallIcon(kind), CallListText::icon(kind));
        QCOMPARE(AddressDetailRenew::callIconSize(kind), callSize);
        QCOMPARE(AddressDetailRenew::getMessageIcon(kind), messageIcon);
        QCOMPARE(AddressDetailRenew::messageIconSize(kind), messageSize);
        QCOMPARE(AddressDetailRenew::getCallIcon(std::nullopt), QString());
        QCOMPARE(AddressDetailRenew::getMessageIcon(std::nullopt), QString());
    }

    void deleteQuestionNamesTheCard() {
        // The name is put between the quotes as it is, and the rest of the wording is fixed. A
        // card without a name leaves the quotes empty and the question still stands.
        QCOMPARE(AddressDetailRenew::deleteQuestion(card("박지훈", std::nullopt)),
                 QStringLiteral("'박지훈'연락처를\n삭제하시겠습니까?"));
        QCOMPARE(AddressDetailRenew::deleteQuestion(card(nullptr, std::nullopt)),
                 QStringLiteral("''연락처를\n삭제하시겠습니까?"));
    }

    void addFormsGetTheirArguments_data() {
        QTest::addColumn<QString>("clazzInfo");
        QTest::addColumn<QString>("phoneNumber");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantMap>("expected");
        // A class is stored here but the student form gets no arguments: the class is handed over
        // for the "SCHOOL" kind and not for "STUDENT", though both open the same form.
        QTest::newRow("tab, student") << "3학년 2반"
                                      << ""
                                      << "STUDENT"
                                      << "student" << QVariantMap();
        QTest::newRow("tab, general") << ""
                                      << ""
                                      << "NORMAL"
                                      << "normal" << QVariantMap();
        QTest::newRow("tab, own class")
            << "3학년 2반"
            << ""
            << "SCHOOL"
            << "student" << QVariantMap{{QStringLiteral("clazzInfo"), QStringLiteral("3학년 2반")}};
        QTest::newRow("number, general")
            << ""
            << "01099990000"
            << "NORMAL"
            << "normal" << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("01099990000")}};
        // The two arguments are independent, so a phone number and the user's own class arrive
        // together.
        QTest::newRow("number, own class")
            << "3학년 2반"
            << "01099990000"
            << "SCHOOL"
            << "student"
            << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("01099990000")},
                           {QStringLiteral("clazzInfo"), QStringLiteral("3학년 2반")}};
    }
    void addFormsGetTheirArguments() {
        QFETCH(QString, clazzInfo);
        QFETCH(QString, phoneNumber);
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(QVariantMap, expected);
        // Without a class the preference is left unset and not written as an empty string, so
        // these rows also cover reading a value that was never stored. The chooser must then get
        // "".
        if (!clazzInfo.isEmpty())
            prefs->setClassInfo(clazzInfo);
        // The start value tells a chooser that was never called from one that was called with an
        // empty class.
        QString chooserGot = QStringLiteral("<not shown>");
        AddressServices hooks;
        // This chooser answers at once, inside openAddContact(), so the form is already open when
        // the call returns and the captured references are still alive.
        hooks.openKindChooser = [&](const QString &info, AddressServices::KindChosen chosen) {
            chooserGot = info;
            chosen(kind);
        };
        // The guard has a name so that the hooks stay installed until the test ends; an unnamed
        // one would be gone before the opener runs.
        const Scoped<AddressServices> scope(std::move(hooks));
        AddressOpeners::openAddContact(phoneNumber);
        QCOMPARE(chooserGot, clazzInfo);
        QCOMPARE(navigator->depth(), 1);
        const std::optional<QVariantMap> opened =
            form == QLatin1String("normal") ? openedAt<AddressAddNormal>(0) : openedAt<AddressAddStudent>(0);
        // An empty expected map still demands the right form: had another screen opened, the left
        // side would hold no value, which is not equal to an empty map.
        QCOMPARE(opened, std::optional(expected));
    }

    void unsetHooksOpenNothing() {
        // Braces are needed around AddressServices(): in parentheses the line would be read as the
        // declaration of a function.
        const Scoped<AddressServices> scope{AddressServices()};
        AddressOpeners::openAddContact();
        QVERIFY(AddressOpeners::openModify(card("a", std::nullopt)) == false);
        QCOMPARE(navigator->depth(), 0);
    }

    void modifyOpensTheFormOfTheCardsType() {
        // The group's number and type are carried by the contact number, while its name is set on
        // the card. The second number below has no group, so the expected 203 and GENERAL must
        // come from the first.
        ContactMobile first = number(403, "01034560001");
        first.groupSeq = 203;
        first.groupType = QStringLiteral("GENERAL");
        AddressData general = card("박지훈", QList<ContactMobile>{first, number(403, "0212345678")});
        general.contactType = QStringLiteral("GENERAL");
        general.groupName = QStringLiteral("학부모 상담");
        QVERIFY(AddressOpeners::openModify(general));
        AddressData student = card("윤도윤", QList<ContactMobile>{number(407, "01056780001")});
        student.contactType = QStringLiteral("STUDENT");
        QVERIFY(AddressOpeners::openModify(student));
        // The same card with an unsupported type: the opener refuses it by returning false and
        // opens nothing, which the depth of 2 confirms below.
        AddressData other = general;
        other.contactType = QStringLiteral("TEACHER");
        QVERIFY(!AddressOpeners::openModify(other));
        AddressData bare = general;
        bare.contactMobileList = QList<ContactMobile>{};

        // Two of the three calls opened a form, so the general card's page is at index 0 and the
        // student's at index 1.
        QCOMPARE(navigator->depth(), 2);
        const std::optional<QVariantMap> normal = openedAt<AddressModifyNormal>(0);
        const std::optional<QVariantMap> studentForm = openedAt<AddressModifyStudent>(1);
        QVERIFY(normal && studentForm);
        // The expected keys are in alphabetical order because that is how the map returns them.
        QCOMPARE(normal->keys(), (QStringList{QStringLiteral("address"), QStringLiteral("groupName"),
                                              QStringLiteral("groupSeq"), QStringLiteral("groupType")}));
        QCOMPARE(normal->value(QStringLiteral("groupName")).toString(), QStringLiteral("학부모 상담"));
        QCOMPARE(normal->value(QStringLiteral("groupSeq")).toLongLong(), 203);
        QCOMPARE(normal->value(QStringLiteral("groupType")).toString(), QStringLiteral("GENERAL"));
        QCOMPARE(normal->value(QStringLiteral("address")).value<AddressData>().contactName,
                 general.contactName);
        // The student form gets the card alone, without the three group keys of the general form.
        QCOMPARE(studentForm->keys(), QStringList{QStringLiteral("address")});
        QCOMPARE(studentForm->value(QStringLiteral("address")).value<AddressData>().contactName,
                 student.contactName);
        // A general card without numbers has no first number to take the group from.
        const QVariantMap bareArguments = AddressOpeners::modifyNormalArguments(bare);
        // With no number to read, the group falls back to 0 and an empty type, so the form's
        // arguments can be built from such a card too.
        QCOMPARE(bareArguments.value(QStringLiteral("groupSeq")).toLongLong(), 0);
        QCOMPARE(bareArguments.value(QStringLiteral("groupType")).toString(), QString());
    }
};

// Runs the private slots with their data rows. The moc output follows the class because Q_OBJECT
// is used in a source file.
QTEST_MAIN(TstAddressRows)
#include "tst_address_rows.moc"
