/*
 * Shows the installed version and, when a newer one is known, the newest version with a button
 * that opens the updater. buildBody() creates all the widgets once, and its show function then
 * sets the texts and hides or reveals the update part from the controller's four fields. It runs
 * once directly and again on each change of one of them, so the order in which the fields arrive
 * does not matter.
 */
#include "ui/setting/version_info.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/version_info_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"
#include "windows/update/open_installed_updater.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor greyText(0xFF888888);

// "업데이트": 120 x 36 units with semicircular ends.
class UpdateButton : public QWidget {
public:
    UpdateButton() {
        DesignUnits::follow(this, [this] { setFixedSize(DesignUnits::w(120), DesignUnits::h(36)); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen the pill has no outline; the pen is set to white afterwards because
        // drawText() draws with it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(VCColor::sigNormal());
        // Half the height as radius makes each end a half circle: 18 for a height of 36.
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(Qt::white);
        painter.setFont(DesignUnits::font(QStringLiteral("Medium"), 14));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("업데이트"));
    }
};

CustomText *centred(CustomText *text, const QString &objectName) {
    // The style is copied and just its alignment changed, so the size and colour given to
    // settingText() remain. The same text is returned, which lets the call wrap the creation.
    CustomTextStyle style = text->style();
    style.align = Qt::AlignHCenter;
    text->setStyle(style);
    text->setObjectName(objectName);
    return text;
}

} // namespace

void VersionInfo::open() {
    pushPage<VersionInfo>();
}

VersionInfo::VersionInfo(QWidget *parent) : Page(parent), m_controller(put<VersionInfoController>()) {
    setObjectName(QStringLiteral("versionInfo"));
    auto *frame = new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("버전 정보")});
    frame->setObjectName(QStringLiteral("versionInfoScreen"));
    // Stretch 1 gives the body the whole height below the bar, which its two outer stretches need
    // to centre the content.
    frame->column()->addWidget(buildBody(), 1);
}

QWidget *VersionInfo::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("versionBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto *headline = centred(settingText(QString(), 18), QStringLiteral("versionHeadline"));
    column->addWidget(headline);
    // This gap and the one above the button are widgets and not layout spacing, because a widget
    // can be hidden. Otherwise their 10 and 20 units would remain when the update part is gone.
    auto *latestGap = new QWidget;
    DesignUnits::follow(latestGap, [latestGap] { latestGap->setFixedHeight(DesignUnits::h(10)); });
    column->addWidget(latestGap);
    auto *latest = centred(settingText(QString(), 14, greyText), QStringLiteral("versionLatest"));
    column->addWidget(latest);
    DesignUnits::addGap(column, 10);
    auto *current = centred(settingText(QString(), 14, greyText), QStringLiteral("versionCurrent"));
    column->addWidget(current);
    auto *buttonGap = new QWidget;
    DesignUnits::follow(buttonGap, [buttonGap] { buttonGap->setFixedHeight(DesignUnits::h(20)); });
    column->addWidget(buttonGap);
    // The updater runs on its own; this screen stays as it is.
    auto *update = new CInkWell(new UpdateButton, [] { openInstalledUpdater(); });
    update->setObjectName(QStringLiteral("versionUpdateButton"));
    // The alignment keeps the button at its own fixed width in the middle instead of giving it a
    // cell as wide as the column.
    column->addWidget(update, 0, Qt::AlignHCenter);
    column->addStretch(1);

    VersionInfoController *c = m_controller;
    // The pointers are captured by value, since the function outlives buildBody() inside the
    // listeners.
    const auto show = [=] {
        const bool need = c->needUpdate();
        // A failed check goes before the comparison: needUpdate may still be false then, and the
        // headline would otherwise call the version the newest.
        if (c->checkFailed())
            headline->setText(VersionInfoController::failedHeadline);
        else
            headline->setText(need ? QStringLiteral("최신 버전으로 업데이트하세요.")
                                   : QStringLiteral("최신 버전을 사용 중 입니다."));
        latest->setText(QStringLiteral("최신 버전 ") + c->latestVersion());
        current->setText(c->checkFailed() ? VersionInfoController::failedHint
                                          : QStringLiteral("현재 버전 ") + c->currentVersion());
        // The list needs one element type, hence the casts to QWidget. The current version line
        // and the gap above it are not in the list and stay visible in both cases.
        for (QWidget *onlyForUpdate :
             {latestGap, static_cast<QWidget *>(latest), buttonGap, static_cast<QWidget *>(update)})
            onlyForUpdate->setVisible(need);
    };
    // Fills the empty labels and sets the visibility before any change has been reported.
    show();
    c->needUpdate.listen(body, [show](bool) { show(); });
    c->latestVersion.listen(body, [show](const QString &) { show(); });
    c->currentVersion.listen(body, [show](const QString &) { show(); });
    c->checkFailed.listen(body, [show](bool) { show(); });
    return body;
}
