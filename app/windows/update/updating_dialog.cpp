#include "windows/update/updating_dialog.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/close_actions.h"
#include "util/widgets/navigation_service.h"
#include "windows/update/tc_progress_indicator.h"
#include "windows/update/updating_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double boxWidth = 264;
constexpr double barWidth = 224;

// The white box in the middle of the page.
class WhiteBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double radius = DesignUnits::r(12);
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

void UpdatingDialog::open() {
    pushPage<UpdatingDialog>();
}

UpdatingDialog::UpdatingDialog(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("updatingDialog"));
    setBackHandler(&refuseBack);
    UpdatingController *controller = Get::find<UpdatingController>();

    auto *body = new QWidget;
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, QColor(0xFF181818));
    body->setPalette(palette);
    auto *center = new QVBoxLayout(body);
    center->setContentsMargins(0, 0, 0, 0);

    auto *box = new WhiteBox;
    box->setObjectName(QStringLiteral("updatingBox"));
    auto *column = new QVBoxLayout(box);
    DesignUnits::follow(box, [box, column] {
        box->setFixedWidth(DesignUnits::w(boxWidth));
        column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(28), DesignUnits::w(20),
                                   DesignUnits::h(28));
        column->setSpacing(DesignUnits::h(20));
    });
    CustomTextStyle style;
    style.fontSize = 15;
    style.fontColor = QColor(0xFF181818);
    style.align = Qt::AlignHCenter;
    auto *message =
        new CustomText(QStringLiteral("다운로드가 완료된 후\n 자동으로 설치가 진행됩니다."), style);
    message->setObjectName(QStringLiteral("updatingMessage"));
    column->addWidget(message);
    m_indicator = new TCProgressIndicator(controller ? controller->progress() : 0, barWidth);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    center->addWidget(box, 0, Qt::AlignCenter);

    StatefulWindow::wrap(this, body);

    if (controller) {
        controller->progress.listen(m_indicator,
                                    [indicator = m_indicator](int p) { indicator->setPercent(p); });
        controller->initTimer(this);
        // A refused or failed update leaves this page for the updater's failure dialog: the bar
        // would read "설치 진행 중..." with nothing to install. A dialog over the page (the
        // watchdog's) lets it go once that dialog has closed.
        controller->status.listen(this, [this](UpdatStatus status) {
            if (status != UpdatStatus::error)
                return;
            m_failed = true;
            leaveIfFailedAndOnTop();
        });
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            connect(navigator, &Navigator::stackChanged, this, [this] { leaveIfFailedAndOnTop(); });
    }
}

void UpdatingDialog::leaveIfFailedAndOnTop() {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // Only this page on top closes: never a dialog over it (pop would close that one instead).
    if (m_failed && navigator && navigator->topPage() == this && !navigator->topDialog())
        navigator->pop();
}
