#include "compose_fixture.h"

#include "type_keys.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_option_grid.h"

#include <QLabel>
#include <QPlainTextEdit>

// The input row: the kind label at the byte edge, attachments, the options and the focus.
class TstComposeInput : public QObject {
    Q_OBJECT

    struct Row {
        MessageAttachments attachments;
        Rx<QString> messageKind;
        Rx<bool> showOptions;
        int sends = 0;
        MessageInputRow row{attachments, messageKind, showOptions, [this] { ++sends; }};
    };

private Q_SLOTS:
    void kindLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<QString>("label");
        const QString ga = QStringLiteral("가");
        QTest::newRow("45 Hangul, 90 bytes") << ga.repeated(45) << false << "SMS";
        QTest::newRow("46 Hangul") << ga.repeated(46) << false << "LMS";
        QTest::newRow("90 Latin") << QString(90, QLatin1Char('a')) << false << "SMS";
        QTest::newRow("91 Latin") << QString(91, QLatin1Char('a')) << false << "LMS";
        QTest::newRow("44 Hangul and 2 Latin") << ga.repeated(44) + "ab" << false << "SMS";
        QTest::newRow("44 Hangul and 3 Latin") << ga.repeated(44) + "abc" << false << "LMS";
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
        r.attachments.remove(0);
        QCOMPARE(r.row.kindLabel()->text(), QString());
        typeKeys(r.row.editor(), QStringLiteral("가").repeated(46));
        QCOMPARE(r.row.kindLabel()->text(), QStringLiteral("LMS"));
        r.row.input()->setText({});
        QCOMPARE(r.row.kindLabel()->text(), QStringLiteral("SMS"));
    }

    void inputLimits() {
        ComposeFixture f;
        Row r;
        r.row.input()->setText(QString(1200, QLatin1Char('x')));
        QCOMPARE(r.row.input()->text().size(), 1000);
        QCOMPARE(r.row.editor()->placeholderText(), QStringLiteral("메시지 입력"));
    }

    void optionsCloseOnFocus() {
        ComposeFixture f;
        Row r;
        r.row.resize(324, 60);
        r.row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r.row));
        r.row.activateWindow();
        r.row.optionButton()->click();
        QVERIFY(r.showOptions());
        r.row.editor()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!r.showOptions());
        r.row.optionButton()->click();
        QVERIFY(r.showOptions());
        QVERIFY(!r.row.editor()->hasFocus());
        r.row.sendButton()->click();
        QCOMPARE(r.sends, 1);
    }

    void optionGrid() {
        ComposeFixture f;
        QStringList ran;
        auto record = [&ran](const QString &what) { return [&ran, what] { ran << what; }; };
        std::unique_ptr<MessageOptionGrid> grid(getOptionView(
            {record("album"), record("camera"), record("files"), record("numberInfo"), record("reserve")}));
        grid->resize(324, grid->height());
        grid->show();
        QCOMPARE(grid->height(), DesignUnits::h(250));
        const auto cells = grid->findChildren<CInkWell *>();
        QStringList labels;
        for (auto *cell : cells)
            labels << cell->objectName();
        QCOMPARE(labels, (QStringList{"앨범", "카메라", "파일", "번호안내", "예약문자"}));
        // Four fill the first row, the fifth starts the second.
        QCOMPARE(cells[3]->y(), cells[0]->y());
        QVERIFY(cells[4]->y() > cells[0]->y());
        QCOMPARE(cells[4]->x(), cells[0]->x());
        for (auto *cell : cells) {
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // too soon: dropped
        }
        QCOMPARE(ran, (QStringList{"album", "camera", "files", "numberInfo", "reserve"}));
    }
};

QTEST_MAIN(TstComposeInput)
#include "tst_compose_input.moc"
