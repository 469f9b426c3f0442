#pragma once

#include "core/widgets/design_units.h"

#include <QFontMetricsF>
#include <QTest>
#include <QWidget>

#include <cmath>

// Messages with typed line breaks and the lines their bubble shows, for every list that draws
// bubbles (the conversation, its search, the reservation view).
namespace bubble_text_lines {

// Wraps into two lines in every bubble of a 324-unit window (about one and a half bubbles wide).
inline const QString longLine = QStringLiteral("현장학습 안내입니다 준비물과 도시락을 꼭 챙겨 주세요");

inline void addCases() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << QStringLiteral("a") << 1;
    QTest::newRow("a\\nb") << QStringLiteral("a\nb") << 2;
    QTest::newRow("a\\n\\nb") << QStringLiteral("a\n\nb") << 3;
    QTest::newRow("notice and file") << QStringLiteral("현장학습 안내입니다.\n\n●안내문.pdf") << 3;
    QTest::newRow("long line") << longLine << 2;
    QTest::newRow("long line with a break") << longLine + QStringLiteral("\n끝") << 3;
    QTest::newRow("link then a break") << QStringLiteral("www.school.kr\n확인 바랍니다") << 2;
}

// The lines a bubble row's text takes: its height in lines of its font (fontUnits in design units).
inline int linesOf(const QWidget *row, double fontUnits) {
    const auto *text = row->findChild<QWidget *>(QStringLiteral("messageBubbleText"));
    if (!text)
        return -1;
    const double line = QFontMetricsF(DesignUnits::font(QStringLiteral("Medium"), fontUnits)).height();
    return int(std::lround(text->height() / line));
}

} // namespace bubble_text_lines
