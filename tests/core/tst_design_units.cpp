/*
 * Sets a window size and checks the scale factors and the rounded sizes that follow from it. The
 * factors are shared static state, so each test calls update() before it reads anything and does
 * not depend on what ran earlier.
 */
#include "core/widgets/design_units.h"

#include <QTest>

class TstDesignUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void factors_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("widthFactor");
        QTest::addColumn<double>("heightFactor");
        QTest::addColumn<int>("font15");
        QTest::addColumn<int>("radius10");
        QTest::newRow("design size") << QSize(324, 720) << 1.0 << 1.0 << 15 << 10;
        QTest::newRow("doubled") << QSize(648, 1440) << 2.0 << 2.0 << 30 << 20;
        // Below 700 the height factor stays at 700/720: the layout overflows rather than shrinks.
        QTest::newRow("short window") << QSize(324, 600) << 1.0 << 700.0 / 720.0 << 15 << 10;
        // Fonts follow the width and double to 30, while the radius stays at 10 and so does not
        // follow the width alone.
        QTest::newRow("wide window") << QSize(648, 720) << 2.0 << 1.0 << 30 << 10;
    }
    void factors() {
        QFETCH(QSize, window);
        QFETCH(double, widthFactor);
        QFETCH(double, heightFactor);
        QFETCH(int, font15);
        QFETCH(int, radius10);
        DesignUnits::update(window);
        QCOMPARE(DesignUnits::widthFactor(), widthFactor);
        QCOMPARE(DesignUnits::heightFactor(), heightFactor);
        QCOMPARE(DesignUnits::sp(15), font15);
        QCOMPARE(DesignUnits::r(10), radius10);
        QCOMPARE(DesignUnits::w(100), qRound(100 * widthFactor));
        // In the short window this is 100 * 700 / 720 = 97.2, rounded to 97.
        QCOMPARE(DesignUnits::h(100), qRound(100 * heightFactor));
    }

    void fontsUsePixelSizesSoOsTextScalingIsIgnored() {
        DesignUnits::update(QSize(324, 720));
        const QFont font = DesignUnits::font(QStringLiteral("Medium"), 15);
        // Qt reports a point size of -1 for a font whose size was set in pixels.
        QCOMPARE(font.pixelSize(), 15);
        QCOMPARE(font.pointSize(), -1);
    }
};

QTEST_MAIN(TstDesignUnits)
#include "tst_design_units.moc"
