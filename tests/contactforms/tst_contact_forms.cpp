// The contact forms offscreen: the digit-only input, the kind chooser, the prefill of the four
// forms, the order of the checks, the leave question of the modification forms, the nickname dialog,
// and the gallery shots of the screens that need no server.
#include "form_support.h"
#include "navigator_fixture.h"
#include "type_keys.h"
#include "widget_geometry.h"

#include "core/widgets/design_units.h"
#include "gallery.h"
#include "network/api/api_controller.h"
#include "ui/address/address_add_normal.h"
#include "ui/address/address_add_student.h"
#include "ui/address/address_modify_normal.h"
#include "ui/address/address_modify_student.h"
#include "ui/address/dialog_address_add.h"
#include "ui/address/normal_contact_form.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>

using namespace marvik::data;
using namespace forms;

// Opens the pages for adding and changing contacts on a real navigator and works them through
// their fields, controllers and dialogs. open() pushes a page built from an argument map; the test
// then types, taps or sets a controller value and reads the outcome from the page, the dialog on
// top and the navigator's depth. A test with a _data slot runs once for each row, with a new
// navigator each time. Where a check has to stop the form, the number of pending requests must be
// zero as well. The last slot walks through the screens and saves pictures of them.
class TstContactForms : public QObject {
    Q_OBJECT
    std::unique_ptr<NavigatorFixture> f;

    // Usable only between init() and cleanup(), since f is null outside them.
    Navigator &nav() { return *f->navigator; }
    // P has to be constructible from an argument map. Events are processed once after the push, so
    // that work queued by it is done before the test looks at the page.
    template <class P> P *open(const QVariantMap &arguments = {}) {
        auto *page = new P(arguments);
        nav().push(page);
        QCoreApplication::processEvents();
        return page;
    }
    // Counts requests still under way, so zero right after a tap speaks for none having been
    // started. One that had already finished would not show.
    int pending() const { return Get::existing<APIController>()->pendingRequests(); }

private Q_SLOTS:
    // The units are set before the fixture, so widgets are built with the right sizes. They are
    // global and outlive the navigator: without this line, the wider window of the side-distance
    // test would carry over into later tests.
    void init() {
        DesignUnits::update(QSize(324, 720));
        f = std::make_unique<NavigatorFixture>();
    }
    void cleanup() { f.reset(); }

    void numberInputKeepsDigitsOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("shown");
        // The hyphen, the letter and the blank fall out one by one and the digits around them
        // stay: 010, 12, 4 and 5 give 0101245.
        QTest::newRow("typed") << "010-12a4 5" << false << "0101245";
        QTest::newRow("pasted hyphenated") << "010-1234-5678" << true << "01012345678";
        // Only the characters are filtered. The country code stays as 82 and is not turned into a
        // leading zero.
        QTest::newRow("pasted with blanks and plus") << "+82 10 1234" << true << "82101234";
    }
    // Typed keys and pasted text reach the line edit by different ways, so both are tried. A paste
    // with unwanted characters has to be filtered, not refused as a whole.
    void numberInputKeepsDigitsOnly() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, shown);
        auto *page = open<AddressAddNormal>();
        CustomTextField *field = page->fields().mobile;
        auto *edit = qobject_cast<QLineEdit *>(field->editor());
        edit->setFocus();
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            edit->paste();
        } else {
            typeKeys(edit, typed);
        }
        QCOMPARE(field->text(), shown);
        // The controller must hold the filtered text too, not what was typed.
        QCOMPARE(page->controller()->mobile(), shown);
        // The name input takes any text.
        typeKeys(page->fields().name->editor(), QStringLiteral("김-1"));
        QCOMPARE(page->controller()->name(), QStringLiteral("김-1"));
    }

    void kindChooserRowsAndOrder_data() {
        QTest::addColumn<QString>("clazzInfo");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no class") << QString()
                                  << QStringList{QStringLiteral("addressAddStudent"),
                                                 QStringLiteral("addressAddNormal")};
        QTest::newRow("class") << QStringLiteral("3학년 2반")
                               << QStringList{QStringLiteral("addressAddStudent"),
                                              QStringLiteral("addressAddNormal"),
                                              QStringLiteral("addressAddSchool")};
    }
    // Opens a new chooser for each entry, because a choice closes it. rows and kinds run in the
    // same order, so index i pairs an entry with the kind it reports; without a class the loop
    // ends before SCHOOL.
    void kindChooserRowsAndOrder() {
        QFETCH(QString, clazzInfo);
        QFETCH(QStringList, rows);
        const QStringList kinds{QStringLiteral("STUDENT"), QStringLiteral("NORMAL"),
                                QStringLiteral("SCHOOL")};
        for (int i = 0; i < rows.size(); ++i) {
            QStringList chosen;
            // No real count is -1, so a handler that never ran cannot pass for one that ran with
            // the dialog closed.
            int dialogsAtChoice = -1;
            QWidget *popup = addressAddPopup(clazzInfo, [&](const QString &kind) {
                chosen << kind;
                dialogsAtChoice = nav().dialogCount();
            });
            showPopup(popup);
            QTRY_COMPARE(nav().dialogCount(), 1);
            // Matches the names by prefix, so an additional entry would be counted as well. The
            // school label shares the prefix but is no CInkWell and stays out.
            const auto wells =
                popup->findChildren<CInkWell *>(QRegularExpression(QStringLiteral("^addressAdd")));
            QCOMPARE(wells.size(), rows.size());
            if (rows.size() == 3)
                QCOMPARE(popup->findChild<CustomText *>(QStringLiteral("addressAddSchoolLabel"))->text(),
                         QStringLiteral("3학년 2반 등록"));
            tap(popup->findChild<CInkWell *>(rows[i]));
            QCOMPARE(chosen, QStringList{kinds[i]});
            QCOMPARE(dialogsAtChoice, 0); // closed before the handler ran
        }
        // Dismissed without a tap: nothing is reported.
        bool called = false;
        showPopup(addressAddPopup(clazzInfo, [&](const QString &) { called = true; }));
        QTRY_COMPARE(nav().dialogCount(), 1);
        // Goes back without choosing; the wait for the dialog to be gone comes first, so that a
        // handler called on closing would be noticed.
        nav().maybePop();
        QTRY_COMPARE(nav().dialogCount(), 0);
        QVERIFY(!called);
    }

    // Hyphens are dropped and the start of the number decides its place. One beginning with 010
    // goes to the mobile field or the student's; 02 and 031 go to the home field of the normal
    // form and to guardian 1 of the student form.
    void registrationPrefill_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QStringList>("normal");  // mobile, home
        QTest::addColumn<QStringList>("student"); // student, guardian 1, class information
        QTest::newRow("none") << QVariantMap{} << QStringList{QStringLiteral(""), QStringLiteral("")}
                              << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
        QTest::newRow("mobile with hyphens")
            << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("010-1234-5678")}}
            << QStringList{QStringLiteral("01012345678"), QStringLiteral("")}
            << QStringList{QStringLiteral("01012345678"), QStringLiteral(""), QStringLiteral("")};
        QTest::newRow("mobile digits")
            << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("01012345678")}}
            << QStringList{QStringLiteral("01012345678"), QStringLiteral("")}
            << QStringList{QStringLiteral("01012345678"), QStringLiteral(""), QStringLiteral("")};
        // 02-123-4567 becomes 021234567 and leaves the mobile and student fields empty.
        QTest::newRow("seoul") << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("02-123-4567")}}
                               << QStringList{QStringLiteral(""), QStringLiteral("021234567")}
                               << QStringList{QStringLiteral(""), QStringLiteral("021234567"),
                                              QStringLiteral("")};
        QTest::newRow("other area and class")
            << QVariantMap{{QStringLiteral("phoneNumber"), QStringLiteral("0311234567")},
                           {QStringLiteral("clazzInfo"), QStringLiteral("3학년 2반")}}
            << QStringList{QStringLiteral(""), QStringLiteral("0311234567")}
            << QStringList{QStringLiteral(""), QStringLiteral("0311234567"), QStringLiteral("3학년 2반")};
        QTest::newRow("empty class") << QVariantMap{{QStringLiteral("clazzInfo"), QStringLiteral("")}}
                                     << QStringList{QStringLiteral(""), QStringLiteral("")}
                                     << QStringList{QStringLiteral(""), QStringLiteral(""),
                                                    QStringLiteral("")};
    }
    // The same arguments go to both forms, one after the other. Controller values and visible
    // texts are compared separately, since a value could be set without reaching its field.
    void registrationPrefill() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QStringList, normal);
        QFETCH(QStringList, student);
        auto *normalPage = open<AddressAddNormal>(arguments);
        const AddressAddNormalController *g = normalPage->controller();
        QCOMPARE(QStringList({g->mobile(), g->home()}), normal);
        QCOMPARE(normalPage->fields().mobile->text(), normal[0]);
        QCOMPARE(normalPage->fields().home->text(), normal[1]);
        // Without a group argument the form starts with sequence 0, shown as 지정 안함.
        QCOMPARE(g->currentGroup().groupSeq, qint64(0));
        QCOMPARE(normalPage->fields().group->text(), QStringLiteral("지정 안함"));
        nav().pop();

        auto *page = open<AddressAddStudent>(arguments);
        const AddressAddStudentController *s = page->controller();
        QCOMPARE(QStringList({s->studentMobile(), s->guardian1Mobile(), s->clazzInfo()}), student);
        QCOMPARE(page->fields().student->text(), student[0]);
        QCOMPARE(page->fields().guardian1->text(), student[1]);
        // The nicknames have defaults that do not depend on the arguments, which is why the rows
        // do not list them.
        QCOMPARE(page->fields().guardian1NickName->text(), QStringLiteral("보호자1"));
        QCOMPARE(page->fields().guardian2NickName->text(), QStringLiteral("보호자2"));
    }

    void modifyNormalPrefill_data() {
        QTest::addColumn<AddressData>("address");
        QTest::addColumn<QStringList>("shown"); // name, mobile, home, company, other
        // The card lists mobile, company, home and other, while the expected texts run mobile,
        // home, company, other. Only the number type can bring them to the right fields, not their
        // position.
        QTest::newRow("by number type, hyphens dropped")
            << card("박지훈",
                    {number("010-3456-0001", "PERSONAL", "MOBILE"),
                     number("02-1234-5678", "PERSONAL", "COMPANY"),
                     number("031-555-1234", "PERSONAL", "HOME"), number("070-1", "PERSONAL", "ETC")})
            << QStringList{QStringLiteral("박지훈"), QStringLiteral("01034560001"),
                           QStringLiteral("0315551234"), QStringLiteral("0212345678"),
                           QStringLiteral("0701")};
        // The second MOBILE entry overwrites the first. The HOME entry is passed over because its
        // section is SCHOOL, and FAX has no field to go to, so home, company and other stay empty.
        QTest::newRow("later mobile wins, other sections and types skipped")
            << card("최수아",
                    {number("01011112222", "PERSONAL", "MOBILE"), number("01033334444", "PERSONAL", "MOBILE"),
                     number("01055556666", "SCHOOL", "HOME"), number("01077778888", "PERSONAL", "FAX")})
            << QStringList{QStringLiteral("최수아"), QStringLiteral("01033334444"), QStringLiteral(""),
                           QStringLiteral(""), QStringLiteral("")};
        QTest::newRow("no numbers") << card(nullptr, {})
                                    << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                                   QStringLiteral(""), QStringLiteral("")};
    }
    // The group comes in as arguments of its own beside the card. checkData() returns true for an
    // unchanged form, and the first row shows that dropping hyphens during the prefill must not
    // count as a change.
    void modifyNormalPrefill() {
        QFETCH(AddressData, address);
        QFETCH(QStringList, shown);
        auto *page = open<AddressModifyNormal>({{QStringLiteral("address"), QVariant::fromValue(address)},
                                                {QStringLiteral("groupName"), QStringLiteral("학부모 상담")},
                                                {QStringLiteral("groupSeq"), qint64(203)},
                                                {QStringLiteral("groupType"), QStringLiteral("GENERAL")}});
        const NormalFormFields &fl = page->fields();
        QCOMPARE(QStringList({fl.name->text(), fl.mobile->text(), fl.home->text(), fl.company->text(),
                              fl.etc->text()}),
                 shown);
        QCOMPARE(fl.group->text(), QStringLiteral("학부모 상담"));
        QCOMPARE(page->controller()->currentGroup().groupType.value_or(QString()), QStringLiteral("GENERAL"));
        // The prefill itself is no change.
        QVERIFY(page->controller()->checkData());
    }

    void modifyStudentPrefill_data() {
        QTest::addColumn<AddressData>("address");
        QTest::addColumn<QStringList>("shown"); // name, student, guardian 1, guardian 2, nicknames
        // Here groupType picks the field and the number type is left out. Sections PERSONAL and
        // SCHOOL are both taken, unlike in the normal form, where the SCHOOL entry is passed over.
        // The empty nickname gives way to the default 보호자2.
        QTest::newRow("student and guardian 2 without nickname")
            << card("윤도윤", {number("010-5678-0001", "PERSONAL", {}, "STUDENT"),
                               number("01056780003", "SCHOOL", {}, "GUARDIAN2", "")})
            << QStringList{QStringLiteral("윤도윤"),  QStringLiteral("01056780001"),
                           QStringLiteral(""),        QStringLiteral("01056780003"),
                           QStringLiteral("보호자1"), QStringLiteral("보호자2")};
        // Number and nickname are replaced together: 01000000002 with 할머니 takes the place of
        // 01000000001 with 어머니. The student's number has section GROUP and is skipped, which
        // leaves that field empty.
        QTest::newRow("nicknames, later guardian wins, other sections skipped")
            << card("김민준", {number("01000000001", "PERSONAL", {}, "GUARDIAN1", "어머니"),
                               number("01000000002", "PERSONAL", {}, "GUARDIAN1", "할머니"),
                               number("01000000003", "GROUP", {}, "STUDENT"),
                               number("01000000004", "SCHOOL", {}, "GUARDIAN2", "아버지")})
            << QStringList{QStringLiteral("김민준"),      QStringLiteral(""),
                           QStringLiteral("01000000002"), QStringLiteral("01000000004"),
                           QStringLiteral("할머니"),      QStringLiteral("아버지")};
    }
    void modifyStudentPrefill() {
        QFETCH(AddressData, address);
        QFETCH(QStringList, shown);
        auto *page = open<AddressModifyStudent>({{QStringLiteral("address"), QVariant::fromValue(address)}});
        const StudentFormFields &fl = page->fields();
        QCOMPARE(QStringList({fl.name->text(), fl.student->text(), fl.guardian1->text(), fl.guardian2->text(),
                              fl.guardian1NickName->text(), fl.guardian2NickName->text()}),
                 shown);
        // True means unchanged, also in the row where default nicknames were filled in for missing
        // ones.
        QVERIFY(page->controller()->checkData());
    }

    // The name is checked before the number. Both are checked for being empty and no more: a
    // single blank passes as a name and 0101 as a number. An empty message means that the form may
    // be sent.
    void checksInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "이름을 입력해주세요.";
        QTest::newRow("number without name") << ""
                                             << "0101"
                                             << "이름을 입력해주세요.";
        QTest::newRow("blank name, no number") << " "
                                               << ""
                                               << "전화번호를 입력해주세요.";
        QTest::newRow("blank name and a number") << " "
                                                 << "0101"
                                                 << "";
    }
    // The number is put into the etc field and into guardian 2, with the other number fields
    // empty, so one filled field of any of these is enough to pass.
    void checksInOrder() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, message);
        auto *page = open<AddressAddNormal>();
        page->controller()->name.set(name);
        page->controller()->etc.set(number);
        QCOMPARE(page->controller()->checkMessage(), message);
        auto *student = open<AddressAddStudent>();
        student->controller()->name.set(name);
        student->controller()->guardian2Mobile.set(number);
        QCOMPARE(student->controller()->checkMessage(), message);
        // A form that passes has no notice to show, and the button would go on to send it, so
        // these rows end here.
        if (message.isEmpty())
            return;
        // The bottom button shows it and sends nothing.
        tap(student->findChild<QWidget *>(QStringLiteral("contactFormButton"))->findChild<CInkWell *>());
        QTRY_COMPARE(messageOf(nav().topDialog()), message);
        // The notice can only be acknowledged; the leave question, by contrast, offers a negative
        // button.
        QCOMPARE(nav().topDialog()->findChild<QWidget *>(QStringLiteral("popupNegative")), nullptr);
        QCOMPARE(pending(), 0);
    }

    void leaveQuestion_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        QTest::newRow("unchanged") << "" << false;
        QTest::newRow("changed") << "mobile" << true;
        QTest::newRow("changed back") << "mobile back" << false;
        QTest::newRow("group only") << "group" << true;
        // 0 and -1 both mean no group, so moving from one to the other leaves the form unchanged.
        QTest::newRow("no group 0 to -1") << "minus one" << false;
        QTest::newRow("student nickname only") << "nickname" << true;
        QTest::newRow("student changed back") << "guardian back" << false;
    }
    // The text in change picks the form and the edit: nickname and guardian rows use the student
    // form, the others the normal one. The empty text matches no edit and leaves the page as it
    // was opened.
    void leaveQuestion() {
        QFETCH(QString, change);
        QFETCH(bool, asks);
        Page *page = nullptr;
        if (change.startsWith(QStringLiteral("nickname")) || change.startsWith(QStringLiteral("guardian"))) {
            auto *s = open<AddressModifyStudent>(
                {{QStringLiteral("address"),
                  QVariant::fromValue(
                      card("윤도윤", {number("01056780002", "PERSONAL", {}, "GUARDIAN1")}))}});
            // Sets the row's lasting change. For the guardian row it is skipped, so only the digit
            // typed and removed below remains, and the number ends as 01056780002 again.
            if (change == QStringLiteral("nickname"))
                s->controller()->guardian1NickName.set(QStringLiteral("할머니"));
            // Typed and taken back again.
            typeKeys(s->fields().guardian1->editor(), QStringLiteral("9"));
            QTest::keyClick(s->fields().guardian1->editor(), Qt::Key_Backspace);
            page = s;
        } else {
            auto *n = open<AddressModifyNormal>(
                {{QStringLiteral("address"),
                  QVariant::fromValue(card("박지훈", {number("01034560001", "PERSONAL", "MOBILE")}))},
                 {QStringLiteral("groupSeq"), qint64(0)},
                 {QStringLiteral("groupName"), QStringLiteral("지정 안함")},
                 {QStringLiteral("groupType"), QStringLiteral("EMPTY")}});
            QLineEdit *mobile = qobject_cast<QLineEdit *>(n->fields().mobile->editor());
            // Both mobile rows type the 7 and only one removes it. The form has to compare its
            // values with the original ones; remembering that a key was pressed would make the
            // second row ask.
            if (change.startsWith(QStringLiteral("mobile"))) {
                mobile->setFocus();
                typeKeys(mobile, QStringLiteral("7"));
                if (change == QStringLiteral("mobile back"))
                    QTest::keyClick(mobile, Qt::Key_Backspace);
            } else if (change == QStringLiteral("group")) {
                n->controller()->setGroup(
                    NormalContactForm::groupOf(204, QStringLiteral("동료 교사"), QStringLiteral("GENERAL")));
            } else if (change == QStringLiteral("minus one")) {
                n->controller()->setGroup(
                    NormalContactForm::groupOf(-1, QStringLiteral("지정 안함"), QStringLiteral("EMPTY")));
            }
            page = n;
        }
        // The header arrow and the system Back alike.
        nav().maybePop();
        QCoreApplication::processEvents();
        // An unchanged form closes at once: depth 1 is the first page alone, with no dialog over
        // it.
        if (!asks) {
            QTRY_COMPARE(nav().depth(), 1);
            QCOMPARE(nav().dialogCount(), 0);
            return;
        }
        QTRY_COMPARE(messageOf(nav().topDialog()),
                     QStringLiteral("변경사항이 있습니다.\n저장 하시겠습니까?"));
        // The question stands over the page, which must not have been removed before an answer is
        // given.
        QCOMPARE(nav().topPage(), page);
        // Closed without a button: the page stays with its changes.
        nav().maybePop();
        QTRY_COMPARE(nav().dialogCount(), 0);
        QCOMPARE(nav().topPage(), page);
        // The second attempt uses the arrow in the header, where the first used maybePop(). That
        // the question comes up again shows that closing it did not discard the changes.
        tap(page->findChild<QWidget *>(QStringLiteral("appbarBack")));
        QTRY_VERIFY(nav().topDialog());
        // The negative button gives the changes up: dialog and page both go, and no request is
        // left pending.
        press(nav(), "popupNegative");
        QTRY_COMPARE(nav().depth(), 1);
        QCOMPARE(nav().dialogCount(), 0);
        QCOMPARE(pending(), 0);
    }

    // Clearing the name makes the form changed and incomplete at once. Confirming the question
    // tries to save, the name check stops it, and the page has to stay open with nothing sent.
    void leaveQuestionConfirmRunsTheChecks() {
        auto *n = open<AddressModifyNormal>(
            {{QStringLiteral("address"),
              QVariant::fromValue(card("박지훈", {number("01034560001", "PERSONAL", "MOBILE")}))}});
        n->controller()->name.set(QString());
        nav().maybePop();
        QTRY_VERIFY(nav().topDialog());
        press(nav(), "popupConfirm");
        QTRY_COMPARE(messageOf(nav().topDialog()), QStringLiteral("이름을 입력해주세요."));
        QCOMPARE(nav().topPage(), n);
        QCOMPARE(pending(), 0);
    }

    void nicknameDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("nickname");
        QTest::newRow("empty refused") << ""
                                       << "보호자1";
        // Only the empty text is refused. A blank is not trimmed away and becomes the nickname as
        // it stands.
        QTest::newRow("one blank accepted") << " "
                                            << " ";
        QTest::newRow("name") << "어머니"
                              << "어머니";
    }
    void nicknameDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, nickname);
        auto *page = open<AddressAddStudent>();
        tap(page->fields().guardian1Row);
        QTRY_VERIFY(nav().topDialog());
        QWidget *dialog = nav().topDialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("dialogNicknameModify"));
        auto *input = dialog->findChild<CustomTextField *>(QStringLiteral("nicknameInput"));
        // The dialog starts from the current nickname, so confirming without typing would keep it.
        QCOMPARE(input->text(), QStringLiteral("보호자1"));
        input->setText(typed);
        tap(dialog->findChild<QWidget *>(QStringLiteral("nicknameConfirm"))->findChild<CInkWell *>());
        // Holds for both outcomes: a refused text leaves 보호자1 in the controller and in the row, an
        // accepted one appears in both.
        QCOMPARE(page->controller()->guardian1NickName(), nickname);
        QCOMPARE(page->fields().guardian1NickName->text(), nickname);
        if (typed.isEmpty()) {
            QTRY_COMPARE(messageOf(nav().topDialog()), QStringLiteral("별칭을 입력해주세요."));
            press(nav(), "popupConfirm");
            // Compared with the pointer taken earlier, so a second dialog opened in its place
            // would fail.
            QTRY_COMPARE(nav().topDialog(), dialog); // the nickname dialog stays
        } else {
            QTRY_COMPARE(nav().dialogCount(), 0);
        }
        // The dialog writes to the guardian whose row was tapped and leaves the other one alone.
        QCOMPARE(page->controller()->guardian2NickName(), QStringLiteral("보호자2"));
    }

    // Square and 20 units from each of the window's sides, at the window's width and wider.
    void nicknameDialogStandsTwentyUnitsFromTheSides_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("program's window") << 324;
        QTest::newRow("wider window") << 432;
    }
    void nicknameDialogStandsTwentyUnitsFromTheSides() {
        QFETCH(int, windowWidth);
        // Window first, then units, then page: the units are worked out from the new size, and the
        // page and its dialog are laid out with them.
        nav().resize(windowWidth, 720);
        DesignUnits::update(nav().size());
        auto *page = open<AddressAddStudent>();
        tap(page->fields().guardian1Row);
        QTRY_VERIFY(nav().topDialog());
        QWidget *dialog = nav().topDialog();
        QCoreApplication::processEvents();
        const QRect box = rectInWindow(dialog);
        QCOMPARE(box.left(), DesignUnits::w(20));
        // QRect::right() is the last column inside the box, hence the - 1. With a margin of 20
        // pixels in a window of 324, right() is 303 and 323 - 303 gives 20.
        QCOMPARE(windowWidth - 1 - box.right(), DesignUnits::w(20));
        // The sides are measured above; this also covers the top and the bottom.
        QVERIFY(windowRect(dialog).contains(box));
    }

    // The nickname field has the keyboard back once the empty-nickname notice closes.
    void nicknameFieldHasTheFocusAfterTheNotice() {
        auto *page = open<AddressAddStudent>();
        tap(page->fields().guardian1Row);
        QTRY_VERIFY(nav().topDialog());
        QWidget *dialog = nav().topDialog();
        // The editor is kept as a pointer, so that the later checks ask for this very widget to
        // have the focus again.
        QWidget *edit = dialog->findChild<CustomTextField *>(QStringLiteral("nicknameInput"))->editor();
        QWidget *window = nav().window();
        // Waits, as the field may get the keyboard only some time after the dialog has appeared.
        QTRY_COMPARE(window->focusWidget(), edit);
        static_cast<QLineEdit *>(edit)->clear();
        tap(dialog->findChild<QWidget *>(QStringLiteral("nicknameConfirm"))->findChild<CInkWell *>());
        QTRY_COMPARE(messageOf(nav().topDialog()), QStringLiteral("별칭을 입력해주세요."));
        QVERIFY(window->focusWidget() != edit);
        press(nav(), "popupConfirm");
        // No further wait is needed: press() lets 320 ms pass after its click, and by then the
        // dialog and its focus have to be back.
        QCOMPARE(nav().topDialog(), dialog);
        QCOMPARE(window->focusWidget(), edit);
        // Sent to whatever has the focus, so the text arrives in the field only if the keyboard
        // really came back.
        typeKeys(window->focusWidget(), QStringLiteral("할머니"));
        QCOMPARE(static_cast<QLineEdit *>(edit)->text(), QStringLiteral("할머니"));
    }

    // Each picture shows the window as the earlier steps left it, so their order matters: a page
    // is taken off before the next one is pushed, and dialogs are cleared before another form is
    // shown.
    void gallery() {
        auto *add = open<AddressAddNormal>();
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_add_normal")));
        nav().pop();
        auto *student =
            open<AddressAddStudent>({{QStringLiteral("phoneNumber"), QStringLiteral("01012345678")}});
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_add_student")));
        tap(student->fields().guardian1Row);
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_nickname_dialog")));
        // Takes away the nickname dialog together with the page under it.
        nav().popUntilFirst();
        open<AddressModifyNormal>(
            {{QStringLiteral("address"),
              QVariant::fromValue(card("박지훈", {number("01034560001", "PERSONAL", "MOBILE"),
                                                  number("0212345678", "PERSONAL", "COMPANY")}))},
             {QStringLiteral("groupName"), QStringLiteral("학부모 상담")},
             {QStringLiteral("groupSeq"), qint64(203)},
             {QStringLiteral("groupType"), QStringLiteral("GENERAL")}});
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_modify_normal")));
        nav().pop();
        auto *modify = open<AddressModifyStudent>(
            {{QStringLiteral("address"),
              QVariant::fromValue(
                  card("윤도윤", {number("01056780001", "PERSONAL", {}, "STUDENT"),
                                  number("01056780002", "PERSONAL", {}, "GUARDIAN1", "할머니")}))}});
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_modify_student")));
        // An unchanged form would close without asking, so the name is altered to bring up the
        // question for the next picture.
        modify->controller()->name.set(QStringLiteral("윤도윤2"));
        nav().maybePop();
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_leave_question")));
        nav().popUntilFirst();
        // No entry is tapped here, so the handler can stay empty. The class information adds the
        // third entry to the picture.
        showPopup(addressAddPopup(QStringLiteral("3학년 2반"), {}));
        QVERIFY(gallery::save(nav().window(), QStringLiteral("contact_kind_chooser")));
        Q_UNUSED(add);
    }
};

QTEST_MAIN(TstContactForms)
#include "tst_contact_forms.moc"
