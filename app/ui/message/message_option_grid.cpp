/*
 * Lays out the options of the message panel as cells in a grid of four columns. getOptionView
 * turns a set of callbacks into the list of five options, MessageOptionGrid wraps one self-painted
 * OptionCell per option in a CInkWell that carries its action, and the cell itself knows nothing
 * of taps. Sizes come from DesignUnits, both in the layout and inside paintEvent, so the fixed
 * cell size and the painted circle have to use the same units.
 */
#include "ui/message/message_option_grid.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"

#include <QGridLayout>
#include <QPainter>

namespace {

constexpr int columns = 4;
const QColor panelColor(0xFF2E3236);
const QColor buttonColor(0xFF4A5056);

// The round button with its icon, and the label below.
class OptionCell : public QWidget {
public:
    OptionCell(const QString &label, const QString &icon, QWidget *parent)
        : QWidget(parent), m_label(label), m_icon(assetImage(icon)) {
        // The height is the 45 unit circle plus 24 vertical units for the label. paintEvent starts
        // the label right under a circle of the same w(45), so the two places must change
        // together.
        DesignUnits::follow(
            this, [this] { setFixedSize(DesignUnits::w(60), DesignUnits::w(45) + DesignUnits::h(24)); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int circle = DesignUnits::w(45);
        const QRect button((width() - circle) / 2, 0, circle, circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(buttonColor);
        painter.drawEllipse(button);
        const int icon = DesignUnits::w(25);
        // QRect::center() rounds down for an even size, which the + 1 makes up for: a 90 pixel
        // circle starting at x 15 has its center at 59, so a 50 pixel icon starts at 35 and leaves
        // 20 pixels on either side.
        painter.drawPixmap(
            QRect(button.center().x() - icon / 2 + 1, button.center().y() - icon / 2 + 1, icon, icon),
            m_icon);
        painter.setPen(Qt::white);
        painter.setFont(DesignUnits::font(AppFonts::medium, 11));
        painter.drawText(QRect(0, circle + DesignUnits::h(4), width(), height() - circle),
                         Qt::AlignHCenter | Qt::AlignTop, m_label);
    }

private:
    QString m_label;
    QPixmap m_icon;
};

} // namespace

MessageOptionGrid::MessageOptionGrid(const QList<MessageOption> &options, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageOptionGrid"));
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < options.size(); ++i) {
        auto *cell = new CInkWell(new OptionCell(options[i].label, options[i].icon, nullptr),
                                  options[i].action, 300, this);
        cell->setObjectName(options[i].label);
        // The index gives row and column: option 3 lands in row 0, column 3, and option 4 wraps to
        // row 1, column 0.
        grid->addWidget(cell, i / columns, i % columns, Qt::AlignCenter);
    }
    // Equal stretch keeps the columns the same width, so a lone fifth cell stays under the first
    // one instead of being spread over the row.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    // The empty row after the last one takes the spare height of the fixed-height panel and keeps
    // the cells at the top; with five options that is row 2.
    grid->setRowStretch(grid->rowCount(), 1);
    DesignUnits::follow(this, [this, grid] {
        setFixedHeight(DesignUnits::h(250));
        grid->setContentsMargins(DesignUnits::w(10), DesignUnits::h(20), DesignUnits::w(10),
                                 DesignUnits::h(10));
        grid->setVerticalSpacing(DesignUnits::h(15));
    });
}

void MessageOptionGrid::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), panelColor);
}

MessageOptionGrid *getOptionView(const MessageOptionActions &actions, QWidget *parent) {
    return new MessageOptionGrid(
        {
            {QStringLiteral("앨범"), QStringLiteral("assets/images/icon_message_option_album.png"),
             actions.getImage},
            {QStringLiteral("카메라"), QStringLiteral("assets/images/icon_message_option_camera.png"),
             actions.getCamera},
            {QStringLiteral("파일"), QStringLiteral("assets/images/icon_message_option_file.png"),
             actions.getFiles},
            {QStringLiteral("번호안내"), QStringLiteral("assets/images/icon_message_option_numberinfo.png"),
             actions.infoForCallNumber},
            {QStringLiteral("예약문자"), QStringLiteral("assets/images/icon_message_option_timer.png"),
             actions.reserveMessage},
        },
        parent);
}
