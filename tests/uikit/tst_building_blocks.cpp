/*
 * Tests the shared interface pieces on their own: tap area, text field, text, icon button, app
 * bar, screen frame, page openers and card. A function ending in _data supplies rows, and QTest
 * runs the function of the same name once per row. Tap intervals are measured on a manual clock
 * that a test moves by hand, while a long press is waited for in real time. Tests that register a
 * navigator with the shared navigation service clear it again before they return, because a later
 * test relies on finding none.
 */
#include "manual_clock.h"
#include "type_keys.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "ui/common/screen_frame.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/custom/rounded_card.h"
#include "util/widgets/navigation_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

namespace {

// Commits text the way a Korean input method does.
void commitFromInputMethod(QWidget *w, const QString &text) {
    // The first character arrives as unfinished composition. The second event has an empty
    // preedit, which ends the composition, and delivers the whole text as one commit string, so no
    // key events are involved.
    QInputMethodEvent preedit(text.left(1), {});
    QCoreApplication::sendEvent(w, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(w, &commit);
}

// A page that counts how often it was made.
class CountedPage : public Page {
public:
    explicit CountedPage(QString name) {
        setObjectName(std::move(name));
        ++made;
    }
    // Shared by all instances and not lowered when a page goes away, so a test has to set it to 0
    // before it counts.
    static inline int made = 0;
};

} // namespace

// QTest runs these slots in order of declaration on one object, so global state such as the
// registered navigator, the clipboard and the page count carries over from one test to the next.
class TstBuildingBlocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so the fixed pixel sizes expected below are all checked
    // against a 324 by 720 window.
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }

    void inkWellDropsRepeatedTaps_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("tapsAt");
        QTest::addColumn<int>("runs");
        // This row shows that the gap is measured from the last tap, even a dropped one: 400 is
        // 200 after the dropped tap at 200 and is refused, though it is 400 after the tap that
        // ran.
        QTest::newRow("0/200/400 run the first only") << 300 << QList<int>{0, 200, 400} << 1;
        QTest::newRow("0/301 run both") << 300 << QList<int>{0, 301} << 2;
        // A gap equal to the interval is still dropped; a tap runs when the gap is greater.
        QTest::newRow("0/300 run the first") << 300 << QList<int>{0, 300} << 1;
        // The tap at 200 is dropped but restarts the interval, and 501 - 200 = 301 is just over
        // 300, so the third tap runs.
        QTest::newRow("0/200/501 measure from the dropped tap") << 300 << QList<int>{0, 200, 501} << 2;
        QTest::newRow("interval 0 runs every tap") << 0 << QList<int>{0, 1, 2, 50} << 4;
        // With interval 0 the gap must still be more than 0, so a second tap in the same
        // millisecond is dropped.
        QTest::newRow("interval 0, same millisecond") << 0 << QList<int>{0, 0} << 1;
        // 999 is too early and becomes the new starting point; 2000 - 999 = 1001 is over 1000, so
        // the last tap runs.
        QTest::newRow("dial key 1000") << 1000 << QList<int>{0, 999, 2000} << 2;
    }
    void inkWellDropsRepeatedTaps() {
        QFETCH(int, interval);
        QFETCH(QList<int>, tapsAt);
        QFETCH(int, runs);
        // The first tap runs even at clock time 0: "no previous tap" is not "a tap at 0".
        ManualClockScope scope;
        int ran = 0;
        CInkWell well(
            new QLabel(QStringLiteral("탭")), [&] { ++ran; }, interval);
        well.resize(100, 40);
        well.show();
        int now = 0;
        for (int at : tapsAt) {
            // The rows give absolute times but advance() takes a step, so 0, 200, 501 becomes
            // steps of 0, 200 and 301.
            scope.clock.advance(at - now);
            now = at;
            QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(50, 20));
        }
        QCOMPARE(ran, runs);
    }

    // The clock stands still during the two clicks, so the second has a gap of 0 and is dropped as
    // a tap. Its press must still reach the tap-down callback, which gives 2 downs but 1 tap.
    void inkWellPassesTapDownAndLongPressUnfiltered() {
        ManualClockScope scope;
        int taps = 0, downs = 0, longs = 0;
        CInkWell well(
            new QLabel(QStringLiteral("길게")), [&] { ++taps; }, 300);
        well.setOnTapDown([&] { ++downs; });
        well.setOnLongPress([&] { ++longs; });
        well.resize(100, 40);
        well.show();
        QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(downs, 2);
        QCOMPARE(taps, 1);
        QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 5));
        // The long press needs real time and a running event loop, which the manual clock does not
        // provide, so the check is repeated until it holds or times out.
        QTRY_COMPARE(longs, 1);
        QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1); // a long press is not a tap
        // A release outside the area is not a tap either.
        scope.clock.advance(1000);
        // The clock is now well past the 300 ms interval, so the filter cannot be what holds this
        // tap back. The release at x 500 is outside the 100 wide area.
        QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(500, 5));
        QCOMPARE(taps, 1);
    }

    void passwordFieldFiltersTypedAndPastedText_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ascii") << "abc123!@#"
                               << "abc123!@#";
        QTest::newRow("syllables") << "pass한글word"
                                   << "password";
        // Single consonants and vowels are removed as well as whole syllables, so a half-composed
        // letter cannot stay in the password.
        QTest::newRow("jamo") << "aㄱbㅏcㅎdㅣ"
                              << "abcd";
        // The bar is dropped although it is plain ASCII.
        QTest::newRow("bar inside the class") << "a|b"
                                              << "ab";
        // The filter takes out Korean letters and the bar, not everything beyond ASCII, so
        // accented Latin and Cyrillic letters pass.
        QTest::newRow("other scripts stay") << "ÄéЖ"
                                            << "ÄéЖ";
    }
    // Sends the same input by key presses, by input method commit, by paste and by a direct
    // insert, and expects the same kept text each time. A filter that acted on key presses alone
    // would miss the other routes.
    void passwordFieldFiltersTypedAndPastedText() {
        QFETCH(QString, input);
        QFETCH(QString, kept);
        CustomTextField field(QStringLiteral("비밀번호"), QMarginsF(10, 0, 10, 0), 15,
                              {.obsecureText = true});
        field.resize(280, 50);
        field.show();
        // A field without maxLines is expected to use a QLineEdit; the multi-line test below casts
        // to QPlainTextEdit instead.
        auto *edit = qobject_cast<QLineEdit *>(field.editor());
        QVERIFY(edit);
        typeKeys(edit, input);
        QCOMPARE(field.text(), kept);

        // Emptied before each new route, so text kept from the route before cannot make up the
        // expected result.
        edit->clear();
        commitFromInputMethod(edit, input);
        QCOMPARE(field.text(), kept);

        edit->clear();
        QApplication::clipboard()->setText(input);
        edit->paste();
        QCOMPARE(field.text(), kept);

        // Still filtered while the text is shown.
        field.toggleHidden();
        edit->clear();
        edit->insert(input);
        QCOMPARE(field.text(), kept);
    }

    // The icon shows the present state, not what a click would do: icon_hide goes with the
    // Password echo mode and icon_eye with Normal. Two clicks must lead back to the start.
    void passwordFieldEyeButtonShowsAndHides() {
        CustomTextField field(QStringLiteral("비밀번호"), QMarginsF(), 15, {.obsecureText = true});
        field.resize(280, 50);
        field.show();
        auto *edit = qobject_cast<QLineEdit *>(field.editor());
        CustomIconButton *eye = field.findChild<CustomIconButton *>(QStringLiteral("showPasswordButton"));
        QVERIFY(eye);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->imagePath(), QStringLiteral("assets/images/icon_hide.png"));
        QCOMPARE(eye->sizeHint(), QSize(40, 40));
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->imagePath(), QStringLiteral("assets/images/icon_eye.png"));
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(field.createdHidden());
        // Hidden text shows as "•".
        QCOMPARE(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), 0x2022);
    }

    void plainFieldHasNoFilterNoEyeAndHonoursMaxLength() {
        QString submitted;
        // The callback writes to a local variable, which is declared before the field and so
        // outlives it.
        CustomTextField field(QStringLiteral("검색어"), QMarginsF(), 15,
                              {.maxLength = 5, .onSubmitted = [&](const QString &t) { submitted = t; }});
        field.show();
        auto *edit = qobject_cast<QLineEdit *>(field.editor());
        QVERIFY(!field.findChild<CustomIconButton *>(QStringLiteral("showPasswordButton")));
        typeKeys(edit, QStringLiteral("한글|abcdef"));
        // Without obsecureText nothing is filtered, so Korean letters and the bar count towards
        // the limit: 한, 글, |, a and b make 5, and cdef is refused.
        QCOMPARE(field.text(), QStringLiteral("한글|ab"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(submitted, QStringLiteral("한글|ab"));
        QCOMPARE(edit->placeholderText(), QStringLiteral("검색어"));
        // Compared with its alpha, as the hint is a half transparent grey: 0x80 for alpha and for
        // each colour channel.
        QCOMPARE(edit->palette().color(QPalette::PlaceholderText).rgba(), 0x80808080u);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0xFF141414));
    }

    // Return inserts a line break here because textInputAction is Newline; compare the next test,
    // where it submits.
    void multiLineFieldGrowsToMaxLinesAndCapsLength() {
        CustomTextField field(QStringLiteral("메시지"), QMarginsF(), 15,
                              {.maxLength = 10, .maxLines = 5, .textInputAction = TextInputAction::Newline});
        field.resize(280, 200);
        field.show();
        auto *edit = qobject_cast<QPlainTextEdit *>(field.editor());
        QVERIFY(edit);
        // Measured while the field is empty, as the height to grow from.
        const int oneLine = edit->height();
        // Return is pressed between entries, not before the first, so a second call carries on in
        // the line where the last one ended.
        auto typeLines = [&](const QStringList &lines) {
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(edit, Qt::Key_Return);
                typeKeys(edit, lines[i]);
            }
        };
        typeLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QVERIFY(edit->height() > oneLine);
        // The empty first entry makes the next key a Return, so d starts a new line after c.
        typeLines({QStringLiteral(""), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                   QStringLiteral("g")});
        // Line breaks count towards maxLength. The two calls type 7 letters and 6 breaks, 13
        // characters in all, and the letters alone would never reach 10. Input stops after the
        // break that follows e.
        QCOMPARE(field.text().size(), 10);
    }

    // Several lines are allowed, but no Newline action is set, so Return calls onSubmitted once
    // and leaves the text as it was, with no line break added.
    void multiLineFieldWithDoneSubmitsOnEnter() {
        QStringList submitted;
        CustomTextField field(QStringLiteral("검색"), QMarginsF(), 15,
                              {.maxLines = 3, .onSubmitted = [&](const QString &t) { submitted << t; }});
        field.show();
        typeKeys(field.editor(), QStringLiteral("abc"));
        QTest::keyClick(field.editor(), Qt::Key_Return);
        QCOMPARE(submitted, QStringList{QStringLiteral("abc")});
        QCOMPARE(field.text(), QStringLiteral("abc"));
    }

    void customTextLinesAreAsTallAsTheFont() {
        // A line is the font's own line spacing high (at least the font size), so wrapped lines
        // never overlap.
        CustomText text(QStringLiteral("첫 줄\n둘째 줄"), {.fontSize = 20});
        QCOMPARE(text.textFont().pixelSize(), 20);
        const int spacing = QFontMetrics(text.textFont()).lineSpacing();
        // The text breaks into two lines by itself and 300 is wide enough for both, so the height
        // is two lines. If the font's spacing were 29, that would be 58.
        QCOMPARE(text.heightForWidth(300), 2 * std::max(spacing, 20));
        CustomText limited(QStringLiteral("하나 둘 셋 넷 다섯 여섯 일곱 여덟 아홉 열"),
                           {.fontSize = 15, .maxLine = 1, .overflow = TextOverflow::Ellipsis});
        // At width 40 this text would wrap, but maxLine holds the height to a single line.
        QCOMPARE(limited.heightForWidth(40), std::max(QFontMetrics(limited.textFont()).lineSpacing(), 15));
        // A taller line height of its own stays.
        CustomText airy(QStringLiteral("미리보기"), {.fontSize = 12, .lineHeight = 3});
        // lineHeight multiplies the font size: 12 * 3 = 36.
        QCOMPARE(airy.heightForWidth(300), 36);
        QCOMPARE(limited.textFont().family(), QStringLiteral("Medium"));
        CustomText underlined(QStringLiteral("밑줄"), {.underline = true});
        QVERIFY(underlined.textFont().underline());
    }

    // Two clicks in a row with no clock moved must both run, unlike CInkWell with an interval,
    // which would drop the second.
    void iconButtonRunsAtOnceWithoutFilter() {
        int presses = 0;
        CustomIconButton button(QStringLiteral("assets/images/arrow_back.png"), [&] { ++presses; },
                                {.width = 44, .height = 44, .iconSize = QSizeF(24, 24)});
        button.show();
        QCOMPARE(button.sizeHint(), QSize(44, 44));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 2);
        // No width, height or iconSize is given, so the hint comes from the image: 72 plus 20 left
        // and 10 right is 102 wide, and with no padding above or below it stays 72 high.
        CustomIconButton natural(QStringLiteral("assets/images/arrow_back.png"), {},
                                 {.padding = QMarginsF(20, 0, 10, 0)});
        QCOMPARE(natural.sizeHint(), QSize(72 + 30, 72)); // the image's own size plus padding
    }

    // The bar ends in an empty gap only when nothing stands at its right side; any one of the
    // three trailing options takes the place of the gap.
    void appbarTrailingGap_data() {
        QTest::addColumn<int>("variant"); // 0 none, 1 moreMenu, 2 isMoreMenuShow, 3 deleteCallback
        QTest::addColumn<bool>("gap");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("moreMenu") << 1 << false;
        QTest::newRow("isMoreMenuShow") << 2 << false;
        QTest::newRow("deleteCallback") << 3 << false;
    }
    void appbarTrailingGap() {
        QFETCH(int, variant);
        QFETCH(bool, gap);
        MarvikAppbarOptions options;
        options.appbarTitle = QStringLiteral("그룹 관리");
        // Only variant 1 gives up the pointer to the options; in the other rows the unique_ptr
        // deletes the unused label.
        auto menu = std::make_unique<QLabel>(QStringLiteral("메뉴"));
        if (variant == 1)
            options.moreMenu = menu.release();
        if (variant == 2)
            options.isMoreMenuShow = true;
        if (variant == 3)
            options.deleteCallback = [] {};
        MarvikAppbar bar([] {}, 0, options);
        // spacerItem() is null for a layout item that holds a widget, so the last item tells the
        // gap apart from a button.
        QLayoutItem *last = bar.layout()->itemAt(bar.layout()->count() - 1);
        QCOMPARE(last->spacerItem() != nullptr, gap);
        if (gap)
            QCOMPARE(last->sizeHint().width(), 17);
        QCOMPARE(bar.height(), 70);
    }

    // The more button and the delete button can stand in one bar. Separate counters show that a
    // click runs its own callback once and no other.
    void appbarActions() {
        int backs = 0, mores = 0, deletes = 0;
        MarvikAppbarOptions options;
        options.appbarTitle = QStringLiteral("연락처 상세");
        options.isMoreMenuShow = true;
        // The counters are declared before the window, so the callbacks kept by the bar refer to
        // variables that outlive it.
        options.moreMenuCallback = [&] { ++mores; };
        options.deleteCallback = [&] { ++deletes; };
        QWidget window;
        window.resize(324, 720);
        auto *bar = new MarvikAppbar([&] { ++backs; }, 0, options, &window);
        bar->resize(324, 70);
        window.show();
        QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("appbarBack")), Qt::LeftButton);
        QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("appbarMoreCallback")), Qt::LeftButton);
        QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("appbarDelete")), Qt::LeftButton);
        QCOMPARE(backs, 1);
        QCOMPARE(mores, 1);
        QCOMPARE(deletes, 1);
        QCOMPARE(bar->findChild<CustomText *>(QStringLiteral("appbarTitle"))->text(),
                 QStringLiteral("연락처 상세"));
    }

    void appbarMoreMenuOpensAnchoredPopup() {
        QWidget window;
        window.resize(324, 720);
        auto *menu = new QLabel(QStringLiteral("그룹 편집"));
        menu->setObjectName("menuContent");
        MarvikAppbarOptions options;
        options.moreMenu = menu;
        auto *titleBlock = new QLabel(QStringLiteral("제목 블록"));
        options.titleElement = titleBlock;
        auto *bar = new MarvikAppbar([] {}, 0, options, &window);
        bar->resize(324, 70);
        window.show();
        // A titleElement takes the place of the text title and is found under the same object
        // name, so looking up appbarTitle yields the given widget itself.
        QCOMPARE(bar->findChild<QWidget *>(QStringLiteral("appbarTitle")), titleBlock);
        PopupMenuController *controller = bar->popupMenuController();
        QVERIFY(controller);
        QVERIFY(!menu->isVisible());
        QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("appbarMoreMenu")), Qt::LeftButton);
        QVERIFY(controller->isShowing());
        QVERIFY(menu->isVisible());
        // The menu may overlap the bar by at most 10 pixels. A 70 high bar at the top has its
        // bottom at 69, so the menu must start at 59 or lower.
        QVERIFY(menu->geometry().top() >= bar->geometry().bottom() - 10);
        // The overlay receives clicks beside the menu and closes it; y 700 is near the bottom of
        // the 720 high window, far from the menu.
        QTest::mouseClick(controller->overlay(), Qt::LeftButton, {}, QPoint(5, 700));
        QVERIFY(!controller->isShowing());
        QVERIFY(!menu->isVisible());
        controller->showMenu(); // the caller can drive it too
        QVERIFY(menu->isVisible());
        controller->hideMenu();
    }

    // The frame's arrow, unless the screen gives its own, goes back only from the page it frames.
    void screenFrameArrowLeavesOnlyFromTheTop() {
        Navigator navigator;
        navigator.resize(324, 720);
        navigator.show();
        NavigationService::instance().setNavigator(&navigator);
        navigator.push(new Page);
        auto *framed = new Page;
        auto *frame = new ScreenFrame(framed, Qt::white, {.appbarTitle = QStringLiteral("화면")});
        // Framing a page also puts a StatefulWindow in it, whose screen() is the frame.
        QCOMPARE(framed->findChild<StatefulWindow *>()->screen(), frame);
        navigator.push(framed);
        auto *cover = new Page;
        navigator.push(cover);
        auto *arrow = frame->header()->findChild<QAbstractButton *>(QStringLiteral("appbarBack"));
        QVERIFY(arrow);
        // click() triggers the button directly, as the page on top covers the arrow. Had the arrow
        // popped whatever is on top, it would have closed the cover page.
        arrow->click();
        QCOMPARE(navigator.topPage(), cover);
        QCOMPARE(navigator.depth(), 3);
        navigator.pop();
        // Retried because the page below becomes the top page only after the event loop has run.
        QTRY_COMPARE(navigator.topPage(), framed);
        arrow->click();
        QTRY_COMPARE(navigator.depth(), 1);
        // The navigator is a local variable, so the service must let go of it before it is
        // destroyed here.
        NavigationService::instance().setNavigator(nullptr);
    }

    // An opener makes its page only when there is a navigator to push it on; a result popped from
    // the page reaches the opener's callback.
    void pushPageMakesThePageOnlyWithANavigator() {
        CountedPage::made = 0;
        // Needs no navigator to be registered, which holds because the tests before this one clear
        // theirs. The count shows that the page was not made and thrown away.
        QCOMPARE(pushPage<CountedPage>(QStringLiteral("lost")), nullptr);
        QCOMPARE(CountedPage::made, 0);

        Navigator navigator;
        navigator.resize(324, 720);
        navigator.show();
        NavigationService::instance().setNavigator(&navigator);
        navigator.push(new Page);
        CountedPage *shown = pushPage<CountedPage>(QStringLiteral("shown"));
        QCOMPARE(navigator.topPage(), shown);
        QCOMPARE(shown->objectName(), QStringLiteral("shown"));
        QVariant handedBack;
        // The callback comes first and the remaining arguments go to the page's constructor.
        CountedPage *asking = pushPageForResult<CountedPage>(
            [&handedBack](const QVariant &result) { handedBack = result; }, QStringLiteral("asking"));
        QCOMPARE(navigator.topPage(), asking);
        // Counts shown and asking; the first page pushed is a plain Page and is not counted.
        QCOMPARE(CountedPage::made, 2);
        navigator.pop(42);
        // Checked without waiting, so the result must reach the callback before pop() returns.
        QCOMPARE(handedBack, QVariant(42));
        QCOMPARE(navigator.topPage(), shown);
        NavigationService::instance().setNavigator(nullptr);
    }

    // White inside its border, or to its edge without one; the corners show what lies beneath.
    void roundedCardEdges_data() {
        QTest::addColumn<double>("radius");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("edge");
        const QColor line = QColor::fromRgba(0xFFE4E4ED);
        QTest::newRow("bordered") << 5.0 << line << line;
        // An invalid QColor means no border, so the white fill must reach the outermost pixels.
        QTest::newRow("borderless") << 8.0 << QColor() << QColor(Qt::white);
    }
    void roundedCardEdges() {
        QFETCH(double, radius);
        QFETCH(QColor, border);
        QFETCH(QColor, edge);
        RoundedCard card(nullptr, {.radius = radius, .border = border});
        // The card has no parent to show through, so a black window colour plays the part of what
        // lies beneath and marks the pixels the card leaves unpainted.
        QPalette palette = card.palette();
        palette.setColor(QPalette::Window, Qt::black);
        card.setPalette(palette);
        card.resize(100, 60);
        const QImage image = card.grab().toImage();
        // Samples the middle of the top and left edges, the centre, and the corner pixel. For
        // radius 5 the curve's centre is (5, 5), and even the inner corner of that pixel, (1, 1),
        // is about 5.7 away, so smoothing does not tint it.
        QCOMPARE(image.pixelColor(50, 0), edge);
        QCOMPARE(image.pixelColor(0, 30), edge);
        QCOMPARE(image.pixelColor(50, 30), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    }
};

QTEST_MAIN(TstBuildingBlocks)
#include "tst_building_blocks.moc"
