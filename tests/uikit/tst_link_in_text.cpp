/*
 * Checks how text is cut into plain and link spans, how a matched piece becomes an address to
 * open, and how a click reaches the opener. The split and target tests are table-driven and call
 * linkText and linkTarget directly; split also builds a widget and expects the same spans from it.
 * The click test shows a widget, finds its links by position and reads what the recording opener
 * received. init installs that opener before each test or data row and cleanup takes it out again.
 */
#include "core/widgets/design_units.h"
#include "ui/custom/link_opener.h"
#include "util/widgets/link_in_text.h"

#include <QTest>

namespace {

// Keeps each address as text, so a test can compare the exact string and count the calls.
class RecordingOpener : public LinkOpener {
public:
    void open(const QUrl &url) override { opened << url.toString(); }
    QStringList opened;
};

using Spans = QList<LinkInText::Span>;
LinkInText::Span piece(const QString &t) {
    return {t, false};
}
LinkInText::Span link(const QString &t) {
    return {t, true};
}

} // namespace

Q_DECLARE_METATYPE(Spans)

class TstLinkInText : public QObject {
    Q_OBJECT
private:
    // Shared by all tests of the class, so its list has to be emptied between them.
    RecordingOpener opener;

private Q_SLOTS:
    // Qt Test runs this before each data row too. Without the clear, addresses opened earlier
    // would be counted in the next test.
    void init() {
        opener.opened.clear();
        LinkOpener::setCurrent(&opener);
        DesignUnits::update(QSize(324, 720));
    }
    // Only a pointer was installed, so it is withdrawn before the test object that owns the opener
    // goes away.
    void cleanup() { LinkOpener::setCurrent(nullptr); }

    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Spans>("spans");
        QTest::newRow("no match") << "링크 없는 문장" << Spans{piece(QStringLiteral("링크 없는 문장"))};
        // Empty text still gives one empty plain span, not an empty list.
        QTest::newRow("empty") << "" << Spans{piece(QStringLiteral(""))};
        QTest::newRow("host without scheme")
            << "홈페이지 www.example.co.kr 방문"
            << Spans{piece(QStringLiteral("홈페이지 ")), link(QStringLiteral("www.example.co.kr")),
                     piece(QStringLiteral(" 방문"))};
        // Plain spans stand on both sides of a link even when they are empty. One link therefore
        // gives three spans and two links give five.
        QTest::newRow("with scheme and path")
            << "https://school.example.com/a/b?x=1&y=2"
            << Spans{piece(QStringLiteral("")),
                     link(QStringLiteral("https://school.example.com/a/b?x=1&y=2")),
                     piece(QStringLiteral(""))};
        QTest::newRow("e-mail") << "문의: help@example.com"
                                << Spans{piece(QStringLiteral("문의: ")),
                                         link(QStringLiteral("help@example.com")), piece(QStringLiteral(""))};
        // The web alternative comes first: a dotted local part links up to the at-sign.
        QTest::newRow("dotted e-mail")
            << "first.last@mail.com"
            << Spans{piece(QStringLiteral("")), link(QStringLiteral("first.last")),
                     piece(QStringLiteral("@")), link(QStringLiteral("mail.com")), piece(QStringLiteral(""))};
        QTest::newRow("two links") << "a.com 그리고 b.kr"
                                   << Spans{piece(QStringLiteral("")), link(QStringLiteral("a.com")),
                                            piece(QStringLiteral(" 그리고 ")), link(QStringLiteral("b.kr")),
                                            piece(QStringLiteral(""))};
        // A file name with a Latin extension has the shape of a host name, so it becomes a link
        // too.
        QTest::newRow("bare program name")
            << "calc.exe 실행"
            << Spans{piece(QStringLiteral("")), link(QStringLiteral("calc.exe")),
                     piece(QStringLiteral(" 실행"))};
        QTest::newRow("korean words are not addresses")
            << "안녕.하세요" << Spans{piece(QStringLiteral("안녕.하세요"))};
    }
    void split() {
        QFETCH(QString, text);
        QFETCH(Spans, spans);
        // The static function and the widget must agree, since clicks work on the widget's own
        // spans.
        QCOMPARE(LinkInText::linkText(text), spans);
        LinkInText widget(text, 14);
        QCOMPARE(widget.spans(), spans);
    }

    void target_data() {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("opened"); // empty: nothing opens
        QTest::newRow("scheme-less web address") << "www.example.co.kr"
                                                 << "https://www.example.co.kr";
        QTest::newRow("e-mail") << "help@example.com"
                                << "mailto:help@example.com";
        QTest::newRow("https kept") << "https://a.example.com/x?y=1"
                                    << "https://a.example.com/x?y=1";
        QTest::newRow("http kept") << "http://a.example.com"
                                   << "http://a.example.com";
        QTest::newRow("program name") << "calc.exe"
                                      << "https://calc.exe";
        // A scheme other than http and https gives no target; it is not treated as a host to put
        // https in front of.
        QTest::newRow("ftp is another scheme") << "ftp://files.example.com/a.zip"
                                               << "";
        QTest::newRow("file scheme") << "file:///c:/windows/calc.exe"
                                     << "";
        QTest::newRow("javascript") << "javascript:alert(1).x"
                                    << "";
        QTest::newRow("no address") << "그냥 글자"
                                    << "";
    }
    void target() {
        QFETCH(QString, match);
        QFETCH(QString, opened);
        const auto url = LinkInText::linkTarget(match);
        // QString compares null and empty as equal, so a missing target matches the empty column.
        QCOMPARE(url ? url->toString() : QString(), opened);
    }

    void clickOpensThroughTheLauncher() {
        LinkInText widget(QStringLiteral("문의 help@example.com 또는 calc.exe"), 14);
        widget.resize(300, widget.heightForWidth(300));
        widget.show();
        // Find the links by hit-testing along the first line.
        QStringList seen;
        // Steps of two pixels hit the same link many times. Only a change of link is added, so
        // seen lists the links from left to right.
        for (int x = 0; x < 300; x += 2)
            if (const auto l = widget.linkAt(QPoint(x, 5)); l && (seen.isEmpty() || seen.last() != *l))
                seen << *l;
        QCOMPARE(seen, (QStringList{QStringLiteral("help@example.com"), QStringLiteral("calc.exe")}));
        // Clicks at the first position that hits calc.exe and stops there, so exactly one click is
        // made.
        for (int x = 0; x < 300; x += 2)
            if (widget.linkAt(QPoint(x, 5)) == QStringLiteral("calc.exe")) {
                QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(x, 5));
                break;
            }
        // Comparing the whole list shows both that https was added and that nothing else was
        // opened.
        QCOMPARE(opener.opened, QStringList{QStringLiteral("https://calc.exe")});
        // A click on plain text opens nothing.
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(2, 5));
        QCOMPARE(opener.opened.size(), 1);
        // A refused address is reported by the return value and never reaches the opener, so the
        // count stays at one.
        QVERIFY(!widget.openLink(QStringLiteral("ftp://x.example.com")));
        QCOMPARE(opener.opened.size(), 1);
    }
};

QTEST_MAIN(TstLinkInText)
#include "tst_link_in_text.moc"
