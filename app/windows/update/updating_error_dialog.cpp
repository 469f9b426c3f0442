/*
 * Builds the fallback dialog: an icon, a message and a hint above two buttons that share the
 * bottom edge. Both buttons go through closeThenRun(), which closes the dialog and, for the
 * confirm button, opens the stored address. The height follows from the width because the texts
 * may wrap, and the rounded outline is both painted and used as a mask.
 */
#include "windows/update/updating_error_dialog.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "platform/url_launcher.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/vc_color.h"
#include "windows/update/dialog_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

UpdatingErrorDialog::UpdatingErrorDialog(const QString &downloadUrl, QWidget *parent)
    : QWidget(parent), m_url(downloadUrl) {
    setObjectName(QStringLiteral("updatingErrorDialog"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth() instead of relying on the size hint's height
    // alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *panel = new QVBoxLayout;
    DesignUnits::follow(this, [panel] {
        panel->setContentsMargins(DesignUnits::w(20), DesignUnits::h(28), DesignUnits::w(20),
                                  DesignUnits::h(24));
        panel->setSpacing(DesignUnits::h(12));
    });

    CustomIconButton::Options iconOptions;
    iconOptions.iconSize = QSizeF(46, 46);
    // The empty second argument leaves the icon without a click handler; it is there to be seen.
    auto *icon = new CustomIconButton(QStringLiteral("assets/icons/error.png"), {}, iconOptions);
    icon->setObjectName(QStringLiteral("errorIcon"));
    panel->addWidget(icon, 0, Qt::AlignHCenter);

    CustomTextStyle mainStyle;
    mainStyle.fontSize = 15;
    mainStyle.fontColor = VCColor::black_18();
    mainStyle.align = Qt::AlignHCenter;
    auto *message = new CustomText(
        QStringLiteral("파일이 열리지 않을 경우\n직접 새 버전을 다운로드하여\n설치해 주세요."), mainStyle);
    message->setObjectName(QStringLiteral("errorMessage"));
    panel->addWidget(message);
    CustomTextStyle hintStyle = mainStyle;
    hintStyle.fontSize = 12;
    hintStyle.fontColor = QColor(0xFF8A8A9E);
    auto *hint = new CustomText(QStringLiteral("확인을 누르시면 다운로드 페이지로 이동합니다."), hintStyle);
    hint->setObjectName(QStringLiteral("errorHint"));
    panel->addWidget(hint);
    column->addLayout(panel);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *confirm = new DialogButton(QStringLiteral("확인"), VCColor::sigGrad1(), Qt::white);
    confirm->setObjectName(QStringLiteral("errorConfirm"));
    auto *cancel = new DialogButton(QStringLiteral("취소"), QColor(0xFFF5F5FA), VCColor::black_18());
    cancel->setObjectName(QStringLiteral("errorCancel"));
    connect(confirm, &QAbstractButton::clicked, this, [this] { closeThenRun(true); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { closeThenRun(false); });
    // Equal stretch factors give the two buttons the same share of the width.
    row->addWidget(confirm, 1);
    row->addWidget(cancel, 1);
    column->addLayout(row);
}

// Copies the address first, as closing may destroy this dialog; after the close no member is
// touched. When no navigator shows the dialog, nothing is closed but the address still opens.
void UpdatingErrorDialog::closeThenRun(bool openAddress) {
    const QString url = m_url;
    // Closes exactly this dialog, whatever else was opened over it.
    if (Navigator *navigator = Navigator::showing(this))
        navigator->dialogOf(this).close();
    if (openAddress)
        marvik::platform::UrlLauncher::instance().launch(QUrl(url));
}

// The layout's own hint serves when none of its items ties height to width.
int UpdatingErrorDialog::heightForWidth(int width) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->sizeHint().height();
}

// The height is worked out for the same scaled width that is returned, so the two always belong
// together.
QSize UpdatingErrorDialog::sizeHint() const {
    return {DesignUnits::w(244), heightForWidth(DesignUnits::w(244))};
}

void UpdatingErrorDialog::resizeEvent(QResizeEvent *) {
    // The buttons fill the bottom corners: cut them to the box's rounded outline.
    QPainterPath path;
    const double radius = DesignUnits::r(12);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    // A mask either shows or hides a pixel and also cuts child widgets, which painting the parent
    // cannot do. It depends on the size, so it is rebuilt on each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void UpdatingErrorDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Same radius as the mask in resizeEvent(); change both together, or the white box and the cut
    // corners no longer match.
    const double radius = DesignUnits::r(12);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
}

// The dialog is returned without a parent, so the caller must pass it on to an owner;
// showUpdatingErrorDialog() gives it to the navigator.
UpdatingErrorDialog *updatingErrorDialog(const QString &downloadUrl) {
    return new UpdatingErrorDialog(downloadUrl);
}
