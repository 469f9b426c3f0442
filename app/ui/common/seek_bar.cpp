/*
 * Shows playback on a slider with two time labels and turns the release of the handle into a seek
 * request in milliseconds. Both follow overloads feed setTimes at once and at every change. Input
 * goes the other way, from PointSlider's press through sliderReleased to seekRequested.
 */
#include "ui/common/seek_bar.h"

#include "ui/custom/custom_text.h"
#include "util/cprint.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace {

// A press beside the handle first puts the handle under the pointer, so the press holds it: a
// click seeks there when let go, and a drag goes on from there. A plain slider would only step a
// page towards the click and never report a release.
class PointSlider : public QSlider {
public:
    PointSlider() : QSlider(Qt::Horizontal) {}

protected:
    void mousePressEvent(QMouseEvent *event) override {
        // An empty range, as before a length is known, leaves no point to jump to.
        if (event->button() == Qt::LeftButton && maximum() > minimum()) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            const QPoint at = event->position().toPoint();
            if (!handle.contains(at)) {
                const QRect groove =
                    style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
                // The handle's left edge travels the groove less the handle's own width, and half
                // that width centres it on the pointer. With a groove of 210 at x 0, a handle of
                // 10 and a range up to 60000, a press at x 105 gives 100 of 200, so 30000.
                const int span = groove.width() - handle.width();
                setSliderPosition(QStyle::sliderValueFromPosition(
                    minimum(), maximum(), at.x() - groove.x() - handle.width() / 2, span, option.upsideDown));
            }
        }
        // Runs after the jump, so the base class finds the handle under the pointer and takes hold
        // of it.
        QSlider::mousePressEvent(event);
    }
};

} // namespace

SeekBar::SeekBar(const QColor &timeColor, QWidget *parent) : QWidget(parent), m_bar(new PointSlider) {
    m_bar->setObjectName(QStringLiteral("seekBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
    CustomTextStyle small;
    small.fontSize = 11;
    small.fontColor = timeColor;
    m_position = new CustomText(QString(), small);
    m_position->setObjectName(QStringLiteral("seekPosition"));
    m_duration = new CustomText(QString(), small);
    m_duration->setObjectName(QStringLiteral("seekDuration"));
    auto *times = new QHBoxLayout;
    times->addWidget(m_position);
    times->addStretch();
    times->addWidget(m_duration);
    column->addLayout(times);
    connect(m_bar, &QSlider::sliderReleased, this, [this] {
        cprint(QStringLiteral("User selected a new time: ") + QString::number(m_bar->value()));
        Q_EMIT seekRequested(m_bar->value());
    });
    setTimes(0, 0);
}

SeekBar *SeekBar::forRow(const marvik::data::CallData &row, const QColor &timeColor) {
    auto *seek = new SeekBar(timeColor);
    seek->follow(row.position, row.duration);
    // At the start the row must both play and hold a player; from then on isPlaying alone decides.
    seek->setVisible(row.isPlaying && row.audioPlayer);
    row.isPlaying.listen(seek, [seek](bool playing) { seek->setVisible(playing); });
    return seek;
}

void SeekBar::follow(const marvik::data::LiveValue<double> &position,
                     const marvik::data::LiveValue<double> &duration) {
    // Position and duration are captured by copy here, while the Rx overload captures references,
    // so those two must outlive their use by the bar.
    const auto show = [this, position, duration] {
        setTimes(qint64(position.value()), qint64(duration.value()));
    };
    show();
    position.listen(this, [show](double) { show(); });
    duration.listen(this, [show](double) { show(); });
}

void SeekBar::follow(Rx<double> &position, Rx<double> &duration) {
    const auto show = [this, &position, &duration] { setTimes(qint64(position()), qint64(duration())); };
    show();
    position.listen(this, [show](double) { show(); });
    duration.listen(this, [show](double) { show(); });
}

void SeekBar::setTimes(qint64 positionMs, qint64 durationMs) {
    // The range goes first, because a slider clamps its value: a position of 30000 set while the
    // range is still 0 to 0 would end as 0.
    m_bar->setRange(0, int(durationMs));
    // The pointer holds the handle until it lets go.
    if (!m_bar->isSliderDown())
        m_bar->setValue(int(positionMs));
    // Whole seconds, rounded down: 61999 ms is shown as 61 seconds.
    m_position->setText(Util::convertTime(positionMs / 1000));
    m_duration->setText(Util::convertTime(durationMs / 1000));
}
