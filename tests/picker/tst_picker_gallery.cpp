/*
 * Saves pictures of the picker open over a sample page, one in a tall window and one in a low one.
 * Each shot fixes the clock, sizes a navigator, pushes the page, opens the picker and writes a
 * PNG. The checks cover only that the dialog opened and the file has content, not how it looks.
 */
#include "gallery.h"
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/widgets/dark_palette.h"
#include "core/widgets/design_units.h"
#include "omni/omni_date_time_picker.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A stand-in for the reservation screen beneath the picker.
Page *reservationPage() {
    auto *page = new Page;
    page->setPalette(darkPalette());
    // Qt fills a child widget's background from its palette only with this on.
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    for (const char *text :
         {"예약문자 보내기", "받는 사람  010-1234-5678", "예약 시간  3월 12일(금) 오후 3:40"}) {
        auto *label = new QLabel(QString::fromUtf8(text));
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
    }
    column->addStretch();
    return page;
}

} // namespace

class TstPickerGallery : public QObject {
    Q_OBJECT
private:
    void shoot(const QSize &window, const QString &name) {
        ManualClockScope clock;
        clock.clock.advance(clock.clock.now().msecsTo(QDateTime(QDate(2027, 3, 10), QTime(15, 20))));
        NavigatorFixture fixture;
        fixture.navigator->resize(window);
        // Same size as the window, and set before the page and the picker are built.
        DesignUnits::update(window);
        fixture.navigator->push(reservationPage());
        // No answer is awaited, so the callback is empty.
        const DialogHandle handle = showOmniDateTimePicker(
            fixture.navigator->topPage(), QDateTime(QDate(2027, 3, 10), QTime(15, 20)),
            QDateTime(QDate(2027, 3, 12), QTime(15, 40)), QDateTime(QDate(2027, 4, 30), QTime(0, 0)), {});
        QVERIFY(handle.isOpen());
        QVERIFY(gallery::save(fixture.navigator.get(), name));
        // size() is 0 for a missing file too, so this catches both no file and an empty one.
        QVERIFY(QFileInfo(gallery::directory() + QStringLiteral("/") + name + QStringLiteral(".png")).size() >
                0);
    }

private Q_SLOTS:
    // Days before the 10th dimmed, today (the 10th) outlined, the 12th filled.
    void pickerOverAPage() { shoot(QSize(324, 720), QStringLiteral("picker_dialog")); }
    // Lower than the picker: the body scrolls inside the dialog.
    void pickerInALowWindow() { shoot(QSize(324, 520), QStringLiteral("picker_low_window")); }
};

QTEST_MAIN(TstPickerGallery)
#include "tst_picker_gallery.moc"
