// Wrapped text keeps its lines apart: the shared text and the message dialog's message with the
// application's fonts, at the font's own line spacing.
#include "navigator_fixture.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/switch_row.h"
#include "ui/dialog/common_popup.h"

#include <QFontMetrics>
#include <QImage>
#include <QPair>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Letters reaching up and down, beside Korean syllables: the first line and the second.
const QString upper = QStringLiteral("가정통신문 Égjpy");
const QString lower = QStringLiteral("ÉÅ 현장학습");

// The rows of the widget holding ink, drawn alone on white: first and last.
QPair<int, int> inkRows(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Where one line's text puts its ink, as a text of its own.
QPair<int, int> inkOfOneLine(const QString &line, const CustomTextStyle &style) {
    CustomText alone(line, style);
    alone.resize(alone.sizeHint());
    return inkRows(&alone);
}

} // namespace

class TstTextLines : public QObject {
    Q_OBJECT

    // text shows upper on its first line and lower on its second: each line box at least the font's
    // line spacing, and the first line's ink ends above where the second line's begins.
    static void checkLinesApart(CustomText *text) {
        QCOMPARE(text->lineCountFor(text->width()), 2);
        const int box = text->height() / 2;
        QVERIFY2(box >= QFontMetrics(text->textFont()).lineSpacing(), qPrintable(QString::number(box)));
        const QPair<int, int> first = inkOfOneLine(upper, text->style());
        const QPair<int, int> second = inkOfOneLine(lower, text->style());
        // One-line texts are one box high: the ink of each sits in its own box.
        QVERIFY2(first.second < box + second.first,
                 qPrintable(QStringLiteral("first line's ink to %1, second's from %2")
                                .arg(first.second)
                                .arg(box + second.first)));
        const QPair<int, int> both = inkRows(text);
        QCOMPARE(both.first, first.first);
        QCOMPARE(both.second, box + second.second);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(AppFonts::load());
        DesignUnits::update(QSize(324, 720));
    }

    void wrappedCustomTextLinesDoNotOverlap_data() {
        QTest::addColumn<double>("fontSize");
        QTest::newRow("13") << 13.0;
        QTest::newRow("15") << 15.0;
        QTest::newRow("20") << 20.0;
    }
    void wrappedCustomTextLinesDoNotOverlap() {
        QFETCH(double, fontSize);
        QWidget window;
        auto *text = new CustomText(upper + u' ' + lower, {.fontSize = fontSize}, &window);
        // Room for the first line and its blank, not for the second line's first word.
        const int width = QFontMetrics(text->textFont()).horizontalAdvance(upper + u' ') + 2;
        text->setGeometry(0, 0, width, text->heightForWidth(width));
        window.resize(width, text->height());
        window.show();
        checkLinesApart(text);
    }

    // The contents margins pad the text as they pad any widget: the ink stays inside them and the
    // text wraps at the width between them.
    void contentsMarginsPadTheText_data() {
        QTest::addColumn<int>("align");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("right") << int(Qt::AlignRight);
        QTest::newRow("centred") << int(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    void contentsMarginsPadTheText() {
        QFETCH(int, align);
        QWidget window;
        auto *text = new CustomText(upper, {.fontSize = 15, .align = Qt::Alignment(align)}, &window);
        const QMargins margins(DesignUnits::w(5), 3, 7, 4);
        const int line = QFontMetrics(text->textFont()).lineSpacing();
        const QSize bare = text->sizeHint();
        text->setContentsMargins(margins);
        QCOMPARE(text->sizeHint(), bare.grownBy(margins));
        QCOMPARE(text->heightForWidth(text->sizeHint().width()), bare.height() + 7);
        // As wide as the bare text: between the margins it takes two lines.
        QCOMPARE(text->heightForWidth(bare.width()), 2 * line + 7);

        text->setGeometry(QRect(QPoint(0, 0), text->sizeHint()));
        window.resize(text->size());
        window.show();
        QImage image(text->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The text alone: not the window's dark background behind it.
        text->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != Qt::white)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // Across: accents may reach above the line box, which the margins do not change.
        QVERIFY2(ink.left() >= text->contentsRect().left() && ink.right() <= text->contentsRect().right(),
                 qPrintable(QStringLiteral("ink from x %1 to %2 in %3 px")
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(text->width())));
    }

    // A settings switch row as wide as the settings screens' cards keeps its note's own line
    // breaks: no line of it wraps again beside the switch.
    void switchRowNotesKeepTheirLines_data() {
        QTest::addColumn<QString>("note");
        QTest::newRow("working hours")
            << QStringLiteral("근무시간에만 전화수신이 가능합니다.\n휴식시간에 걸려온 전화는 근무 "
                              "시작시간에\n푸시로 알려드립니다.");
        QTest::newRow("holidays") << QStringLiteral(
            "공휴일은 하루 종일 휴식시간을 적용합니다.\n대체 공휴일이나 "
            "임시 공휴일은 포함하지 않습니다.");
        QTest::newRow("ringback") << QStringLiteral(
            "상대방에게 전화연결시 까지 음악과\n안내멘트가 들립니다.");
        QTest::newRow("absence notice") << QStringLiteral("부재 중일 때 수신된 문자 알림을 받습니다.");
    }
    void switchRowNotesKeepTheirLines() {
        QFETCH(QString, note);
        QWidget card;
        auto *column = new QVBoxLayout(&card);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new SwitchRow(QStringLiteral("근무시간 사용"), note, true, {}));
        card.resize(DesignUnits::w(324 - 2 * 15), 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *text = card.findChild<CustomText *>(QStringLiteral("switchRowNote"));
        QVERIFY(text);
        QCOMPARE(text->lineCountFor(text->width()), int(note.count(u'\n')) + 1);
    }

    void wrappedPopupMessageLinesDoNotOverlap() {
        NavigatorFixture fixture;
        // The message is centred in the dialog's 244 units; the long first line fills them.
        const QString first = QStringLiteral("현장학습 안내 Égjpy 가정통신문 Égjpy");
        showPopup(commonPopup(first + u' ' + lower));
        QWidget *popup = fixture.navigator->topDialog();
        QVERIFY(popup);
        auto *text = popup->findChild<CustomText *>(QStringLiteral("popupMessage"));
        QVERIFY(text);
        QTRY_VERIFY(text->isVisible() && text->width() > 0);
        QCOMPARE(text->lineCountFor(text->width()), 2);
        const int box = text->height() / 2;
        QVERIFY2(box >= QFontMetrics(text->textFont()).lineSpacing(), qPrintable(QString::number(box)));
        const QPair<int, int> upperInk = inkOfOneLine(first, text->style());
        const QPair<int, int> lowerInk = inkOfOneLine(lower, text->style());
        QVERIFY2(upperInk.second < box + lowerInk.first,
                 qPrintable(QStringLiteral("%1 %2").arg(upperInk.second).arg(box + lowerInk.first)));
        QCOMPARE(inkRows(text).second, box + lowerInk.second);
    }
};

QTEST_MAIN(TstTextLines)
#include "tst_text_lines.moc"
