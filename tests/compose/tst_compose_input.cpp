/*
 * Exercises the message input row through its public widgets: the label that names the message
 * kind, the length and growth of the input, and the options that close when the input gets the
 * focus. Row ties one MessageInputRow to the attachment list, kind and options flag it works on,
 * so a test can change one of them and read the effect on another. Checks of size and position let
 * events run after an edit, because the layout follows in a later pass. Every test begins with a
 * ComposeFixture, which sets the design units that sizes are derived from. The grid of options is
 * tested separately, with callbacks that record their names.
 */
#include "compose_fixture.h"

#include "type_keys.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_option_grid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

// The input row: the kind label at the byte edge, attachments, the options and the focus.
class TstComposeInput : public QObject {
    Q_OBJECT

    struct Row {
        MessageAttachments attachments;
        Rx<QString> messageKind;
        Rx<bool> showOptions;
        int sends = 0;
        // Stays the last member, since members are built in order of declaration and destroyed in
        // reverse, and this one takes the others. The callback captures this, so a Row must not be
        // copied or moved.
        MessageInputRow row{attachments, messageKind, showOptions, [this] { ++sends; }};
    };

    // The row at the bottom of a window-wide page, as the screens place it.
    static void placeAtTheBottom(QWidget &page, MessageInputRow &row) {
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the spare height, so the row sits at the bottom and grows upwards.
        column->addStretch(1);
        column->addWidget(&row);
        page.resize(324, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    // The line of the input's cursor (the hint's line while empty) is centred on the buttons.
    static void checkOnTheButtonsLine(MessageInputRow &row) {
        QPlainTextEdit *editor = row.editor();
        const auto line = [editor, &row] {
            // cursorRect is in the viewport's coordinates, so the point is mapped from there into
            // the row, where the buttons' centres are measured too. Both are worked out again at
            // each retry, and one pixel is allowed for rounding.
            return editor->viewport()->mapTo(&row, editor->cursorRect().center()).y();
        };
        for (QWidget *button :
             {static_cast<QWidget *>(row.optionButton()), static_cast<QWidget *>(row.sendButton())}) {
            const auto centre = [button, &row] { return button->mapTo(&row, button->rect().center()).y(); };
            // The row follows the grown input on its next layout pass.
            QTRY_VERIFY2(std::abs(line() - centre()) <= 1,
                         qPrintable(QStringLiteral("line %1, button %2").arg(line()).arg(centre())));
        }
    }

private Q_SLOTS:
    // Hangul counts as two bytes and Latin as one, with 90 bytes as the last SMS length: 45 Hangul
    // make 90 and stay SMS, while 46 make 92 and become LMS. An attachment makes it MMS whatever
    // the text.
    void kindLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<QString>("label");
        const QString ga = QStringLiteral("가");
        QTest::newRow("45 Hangul, 90 bytes") << ga.repeated(45) << false << "SMS";
        QTest::newRow("46 Hangul") << ga.repeated(46) << false << "LMS";
        QTest::newRow("90 Latin") << QString(90, QLatin1Char('a')) << false << "SMS";
        QTest::newRow("91 Latin") << QString(91, QLatin1Char('a')) << false << "LMS";
        QTest::newRow("44 Hangul and 2 Latin") << ga.repeated(44) + QStringLiteral("ab") << false << "SMS";
        // 44 Hangul are 88 bytes, so two Latin letters reach 90 and the third, at 91, tips the
        // label over.
        QTest::newRow("44 Hangul and 3 Latin") << ga.repeated(44) + QStringLiteral("abc") << false << "LMS";
        // Single jamo count as two bytes, just like full syllables.
        QTest::newRow("45 jamo") << QStringLiteral("ㄱ").repeated(45) << false << "SMS";
        QTest::newRow("46 jamo") << QStringLiteral("ㅎ").repeated(46) << false << "LMS";
        QTest::newRow("an attachment, long text") << ga.repeated(46) << true << "MMS";
        QTest::newRow("an attachment, short text") << QStringLiteral("hi") << true << "MMS";
    }
    void kindLabel() {
        QFETCH(QString, text);
        QFETCH(bool, attachment);
        QFETCH(QString, label);
        ComposeFixture f;
        Row r;
        if (attachment)
            r.attachments.attachments.set({QStringLiteral("/p/a.png")});
        r.row.input()->setText(text);
        QCOMPARE(r.row.kindLabel()->text(), label);
    }

    void kindFollowsTypingAndAttachments() {
        ComposeFixture f;
        Row r;
        r.row.show();
        QCOMPARE(r.row.kindLabel()->text(), QString()); // nothing before the first change
        r.attachments.attachments.set({QStringLiteral("/p/a.png")});
        QCOMPARE(r.row.kindLabel()->text(), QStringLiteral("MMS"));
        // Taking the last attachment away while nothing has been typed brings back the blank
        // label, not SMS.
        r.attachments.remove(0);
        QCOMPARE(r.row.kindLabel()->text(), QString());
        typeKeys(r.row.editor(), QStringLiteral("가").repeated(46));
        QCOMPARE(r.row.kindLabel()->text(), QStringLiteral("LMS"));
        r.row.input()->setText({});
        // An input that was filled and then emptied shows SMS, unlike one that was never touched.
        QCOMPARE(r.row.kindLabel()->text(), QStringLiteral("SMS"));
    }

    void inputLimits() {
        ComposeFixture f;
        Row r;
        r.row.input()->setText(QString(1200, QLatin1Char('x')));
        // Text set from code is cut at the limit as well: of 1200 characters 1000 remain.
        QCOMPARE(r.row.input()->text().size(), 1000);
        QCOMPARE(r.row.editor()->placeholderText(), QStringLiteral("메시지 입력"));
    }

    void optionsCloseOnFocus() {
        ComposeFixture f;
        Row r;
        r.row.resize(324, 60);
        r.row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r.row));
        // The editor can get the focus only in an active window.
        r.row.activateWindow();
        r.row.optionButton()->click();
        QVERIFY(r.showOptions());
        r.row.editor()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!r.showOptions());
        r.row.optionButton()->click();
        QVERIFY(r.showOptions());
        // Opening the options takes the focus away from the editor, so that a later click into the
        // input closes them again.
        QVERIFY(!r.row.editor()->hasFocus());
        r.row.sendButton()->click();
        QCOMPARE(r.sends, 1);
    }

    // The input grows by a line for every line, typed or wrapped, up to five, then scrolls with no
    // scroll bar over the text; its hint and text sit on the buttons' centre line, the last line
    // keeping it as the input grows.
    void inputGrowsToFiveLinesThenScrolls() {
        ComposeFixture f;
        // Declared before r, so r.row, which the layout makes a child of page, is destroyed first
        // and leaves its parent. The other way round, page would try to delete a member of r.
        QWidget page;
        Row r;
        placeAtTheBottom(page, r.row);
        QPlainTextEdit *editor = r.row.editor();
        const int empty = editor->height();
        checkOnTheButtonsLine(r.row);
        typeKeys(editor, QStringLiteral("1"));
        QCoreApplication::processEvents();
        // heights[i] holds the height with i + 1 lines, so the limit of five lines is heights[4].
        QList<int> heights{editor->height()};
        QCOMPARE(heights[0], empty);
        checkOnTheButtonsLine(r.row);
        for (int n = 2; n <= 7; ++n) {
            // Return simply breaks the line here, since no EnterToSend watches this page.
            QTest::keyClick(editor, Qt::Key_Return);
            typeKeys(editor, QString::number(n));
            QCoreApplication::processEvents();
            heights << editor->height();
            checkOnTheButtonsLine(r.row);
        }
        // The growth from one line to two is the measure for the later steps, and it must hold at
        // least one line of the font.
        const int step = heights[1] - heights[0];
        QVERIFY(step >= int(QFontMetricsF(editor->font()).height()));
        for (int i = 1; i < 5; ++i)
            QVERIFY2(std::abs(heights[i] - heights[i - 1] - step) <= 1, qPrintable(QString::number(i)));
        // The sixth and seventh lines add no height, and the checks below show that the text
        // scrolls instead.
        QCOMPARE(heights[5], heights[4]);
        QCOMPARE(heights[6], heights[4]);
        QScrollBar *bar = editor->verticalScrollBar();
        // The hidden bar still keeps its range and value, which is how the scrolling can be read.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(bar->value() > 0);
        QVERIFY(editor->viewport()->rect().contains(editor->cursorRect())); // the typed line in sight
        QVERIFY(!bar->isVisible());
        QVERIFY(!editor->horizontalScrollBar()->isVisible());
        // The viewport takes the width less the input's padding: no bar takes any of it.
        QCOMPARE(editor->viewport()->width(), editor->width() - 2 * DesignUnits::w(10));

        // One line too long for the width takes two.
        r.row.input()->setText(QStringLiteral("가나다라마바사 ").repeated(8));
        QCoreApplication::processEvents();
        // How many lines the text wraps into depends on the font, so only the growth by at least
        // one line is checked.
        QVERIFY(editor->height() >= heights[0] + step);
        r.row.input()->setText(QString());
        QCoreApplication::processEvents();
        QCOMPARE(editor->height(), heights[0]);
    }

    void optionGrid() {
        ComposeFixture f;
        QStringList ran;
        // Makes a callback that appends its own name to ran; the name is copied into it, while ran
        // is shared by all of them.
        auto record = [&ran](const QString &what) { return [&ran, what] { ran << what; }; };
        std::unique_ptr<MessageOptionGrid> grid(
            getOptionView({record(QStringLiteral("album")), record(QStringLiteral("camera")),
                           record(QStringLiteral("files")), record(QStringLiteral("numberInfo")),
                           record(QStringLiteral("reserve"))}));
        grid->resize(324, grid->height());
        grid->show();
        QCOMPARE(grid->height(), DesignUnits::h(250));
        const auto cells = grid->findChildren<CInkWell *>();
        QStringList labels;
        for (auto *cell : cells)
            labels << cell->objectName();
        // The labels have to come in the same order as the callbacks above, since the clicks below
        // tie each cell to its callback by position.
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("앨범"), QStringLiteral("카메라"), QStringLiteral("파일"),
                              QStringLiteral("번호안내"), QStringLiteral("예약문자")}));
        // Four fill the first row, the fifth starts the second.
        QCOMPARE(cells[3]->y(), cells[0]->y());
        QVERIFY(cells[4]->y() > cells[0]->y());
        QCOMPARE(cells[4]->x(), cells[0]->x());
        for (auto *cell : cells) {
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // too soon: dropped
        }
        // Ten clicks leave five entries, because the second click on each cell is dropped.
        QCOMPARE(ran, (QStringList{QStringLiteral("album"), QStringLiteral("camera"), QStringLiteral("files"),
                                   QStringLiteral("numberInfo"), QStringLiteral("reserve")}));
    }
};

QTEST_MAIN(TstComposeInput)
#include "tst_compose_input.moc"
