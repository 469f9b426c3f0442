/*
 * Builds the transcript screen of one call: a paged list of speech bubbles above a player panel,
 * and a popup for calling or messaging the other side. open packs the call into the route's
 * arguments, and the constructor gives them to the controller before it starts. From then on the
 * widgets follow the controller: a bubble listens to its line's isCurrent, the panel to position,
 * duration and isPlaying. Taps travel the other way, as calls to the controller's seek and
 * playback methods. The destructor removes the controller again.
 */
#include "ui/softphone/record_detail.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/common/seek_bar.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/icon_over_label.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/popup_sheet.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using marvik::data::RecordTextData;

namespace {

// One spoken line: the callee at the right in light blue, everyone else at the left in white.
class Bubble : public QWidget {
public:
    // The side is decided once, from callUserType being exactly "callee". The stretch goes on the
    // opposite side of the box and pushes it to its own edge.
    Bubble(const RecordTextData &line, QWidget *parent)
        : QWidget(parent), m_right(line.callUserType == QLatin1String("callee")) {
        setObjectName(QStringLiteral("bubble"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(DesignUnits::w(16), DesignUnits::h(4), DesignUnits::w(16), DesignUnits::h(4));
        CustomTextStyle style;
        style.fontSize = 14;
        m_box = new QWidget;
        auto *padding = new QHBoxLayout(m_box);
        padding->setContentsMargins(DesignUnits::w(12), DesignUnits::h(9), DesignUnits::w(12),
                                    DesignUnits::h(9));
        m_text = new CustomText(line.callContents, style);
        m_text->setObjectName(QStringLiteral("bubbleText"));
        padding->addWidget(m_text);
        m_box->setMaximumWidth(DesignUnits::w(230));
        if (m_right)
            row->addStretch();
        row->addWidget(m_box);
        if (!m_right)
            row->addStretch();
        // Comes last because it needs m_text. The line may already be the spoken one, for instance
        // when its bubble is built during playback.
        setCurrent(line.isCurrent);
    }
    // The style is built from scratch and replaces the one in use, so the font size given in the
    // constructor has to be repeated here.
    void setCurrent(bool current) {
        CustomTextStyle style;
        style.fontSize = 14;
        style.fontColor = current ? QColor(0xFFE53935) : Qt::black;
        m_text->setStyle(style);
        setProperty("current", current);
    }
    bool isRight() const { return m_right; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The background is painted by the bubble and not by m_box. As a direct child, m_box has
        // its geometry in the bubble's coordinates, and children are painted after their parent,
        // so the text lies on top.
        const QRect r = m_box->geometry();
        p.setPen(Qt::NoPen);
        p.setBrush(m_right ? QColor(0xFFD6E9FF) : Qt::white);
        const int radius = DesignUnits::r(14);
        p.drawRoundedRect(r, radius, radius);
        // The nip at the bottom corner on the speaker's side.
        const QRect nip = m_right ? QRect(r.right() - radius, r.bottom() - radius, radius, radius)
                                  : QRect(r.left(), r.bottom() - radius, radius, radius);
        // A square with sides of one radius fills the rounding of that corner, so it looks pointed
        // while the other three stay round.
        p.drawRect(nip);
    }

private:
    bool m_right;
    QWidget *m_box;
    CustomText *m_text;
};

// name becomes the object name of the tap area, and with "Image" and "Label" added it names the
// parts inside; playerPanel finds the play image that way. An empty label creates no text widget.
// imageFirst puts the picture left of the text, as for rewind, and false puts it to the right, as
// for forward.
QWidget *control(const QString &asset, const QString &label, bool imageFirst, std::function<void()> tap,
                 const QString &name) {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DesignUnits::w(4));
    auto *image = new QLabel;
    image->setPixmap(assetImage(asset).scaled(DesignUnits::w(28), DesignUnits::w(28), Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
    image->setObjectName(name + QStringLiteral("Image"));
    CustomTextStyle style;
    style.fontSize = 13;
    auto *text = label.isEmpty() ? nullptr : new CustomText(label, style);
    if (text)
        text->setObjectName(name + QStringLiteral("Label"));
    // On the image's centre line: stretched to the row's height, the text would sit at its top.
    if (imageFirst) {
        row->addWidget(image, 0, Qt::AlignVCenter);
        if (text)
            row->addWidget(text, 0, Qt::AlignVCenter);
    } else {
        if (text)
            row->addWidget(text, 0, Qt::AlignVCenter);
        row->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto *area = new CInkWell(box, std::move(tap));
    area->setObjectName(name);
    return area;
}

} // namespace

void RecordDetail::open(const marvik::data::CallData &recording) {
    // The key must match the one the controller's onInit looks up. With another key, the screen
    // would open without a call, a transcript or a player.
    pushPage<RecordDetail>(QVariantMap{{QStringLiteral("recodingData"), QVariant::fromValue(recording)}});
}

// The arguments are set inside the factory because the controller reads them at onInit. Setting
// them after Get::put has returned would be too late, and the title below already needs
// recodingData.
RecordDetail::RecordDetail(const QVariantMap &arguments, QWidget *parent)
    : QWidget(parent), m_controller(Get::put<CommonRecordDetailController>([&arguments] {
          auto made = std::make_unique<CommonRecordDetailController>();
          made->setArguments(arguments);
          return made;
      })) {
    setObjectName(QStringLiteral("recordDetail"));
    MarvikAppbarOptions bar;
    const auto &row = m_controller->recodingData;
    bar.appbarTitle = Util::phonePretty(row ? row->opponentNumber.value_or(QString()) : QString());
    bar.isMoreMenuShow = true;
    CommonRecordDetailController *controller = m_controller;
    // The popup is made anew at each tap and takes the call's data from the controller at that
    // moment.
    bar.moreMenuCallback = [controller] { showPopup(addressDetailPopup(controller)); };
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), bar);
    frame->setObjectName(QStringLiteral("recordDetailScreen"));
    QVBoxLayout *column = frame->column();
    m_list = new PagedListView([this](int index) { return messageDetailListItem(index); });
    m_list->setObjectName(QStringLiteral("textList"));
    m_list->setRowMargins(0, 8, 0, 8);
    m_list->setBackgroundColor(VCColor::pageGrey());
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->textList);
    // Added without a stretch, below a list that has one, so the panel keeps its own height at the
    // bottom and the list takes the rest.
    column->addWidget(playerPanel());
}

RecordDetail::~RecordDetail() {
    Get::removeInstance(typeid(CommonRecordDetailController), m_controller);
}

QWidget *RecordDetail::messageDetailListItem(int index) {
    // The copy is expected to share isCurrent with the controller's row; that is how a mark set by
    // the controller reaches the bubble.
    const RecordTextData line = m_controller->textList.rows.value().at(index);
    auto *bubble = new Bubble(line, nullptr);
    line.isCurrent.listen(bubble, [bubble](bool current) { bubble->setCurrent(current); });
    CommonRecordDetailController *controller = m_controller;
    // The index is captured when the bubble is built. seekToLine checks it against the present
    // rows, so one that is out of range does nothing.
    auto *area = new CInkWell(bubble, [controller, index] { controller->seekToLine(index); });
    area->setObjectName(QStringLiteral("bubbleArea"));
    return area;
}

QWidget *RecordDetail::playerPanel() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("playerPanel"));
    // The selector limits the white to the panel itself; a bare background rule would also apply
    // to the widgets inside it.
    panel->setStyleSheet(QStringLiteral("QWidget#playerPanel{background:white}"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(DesignUnits::w(16), DesignUnits::h(10), DesignUnits::w(16),
                               DesignUnits::h(14));
    CommonRecordDetailController *c = m_controller;
    auto *seek = new SeekBar(QColor(0xFF666666));
    // follow moves the bar with playback, and seekRequested carries the user's choice back. The
    // bar does not touch the player itself.
    seek->follow(c->position, c->duration);
    connect(seek, &SeekBar::seekRequested, panel, [c](qint64 ms) { c->seek(ms); });
    column->addWidget(seek);

    auto *controls = new QHBoxLayout;
    controls->addWidget(control(
        QStringLiteral("assets/images/rewind.png"), QStringLiteral("5초"), true, [c] { c->back(); },
        QStringLiteral("backControl")));
    controls->addStretch();
    QWidget *play = control(
        QStringLiteral("assets/images/play_record.png"), QString(), true, [c] { c->togglePlay(); },
        QStringLiteral("playControl"));
    // Depends on control naming its picture by adding "Image" to "playControl". If either name
    // changes, this finds nothing and the listener below would use a null label.
    auto *playImage = play->findChild<QLabel *>(QStringLiteral("playControlImage"));
    // No first picture is set here: isPlaying starts as false and the control was made with the
    // play picture. The scaling repeats the 28 units used in control, so the button keeps its size
    // when the picture changes.
    c->isPlaying.listen(playImage, [playImage](bool playing) {
        playImage->setPixmap(assetImage(playing ? QStringLiteral("assets/images/pause_record.png")
                                                : QStringLiteral("assets/images/play_record.png"))
                                 .scaled(DesignUnits::w(28), DesignUnits::w(28), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    });
    controls->addWidget(play);
    controls->addStretch();
    controls->addWidget(control(
        QStringLiteral("assets/images/forward.png"), QStringLiteral("5초"), false, [c] { c->forward(); },
        QStringLiteral("forwardControl")));
    column->addLayout(controls);
    return panel;
}

QWidget *RecordDetail::addressDetailPopup(CommonRecordDetailController *controller) {
    // The common popup's sheet: a fixed width wider than the dialog's inset pushed it off centre.
    auto *popup = new PopupSheet;
    popup->setObjectName(QStringLiteral("addressDetailPopup"));
    auto *column = new QVBoxLayout(popup);
    column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(24), DesignUnits::w(20),
                               DesignUnits::h(12));
    // A copy taken when the popup is made, so the call button dials the number shown. Without a
    // call it is a default CallData, and the popup still opens.
    const marvik::data::CallData row = controller->recodingData.value_or(marvik::data::CallData{});
    CustomTextStyle title;
    title.fontSize = 17;
    title.fontFamily = QStringLiteral("Bold");
    title.align = Qt::AlignHCenter;
    const QString number = row.opponentNumber.value_or(QString());
    auto *name = new CustomText(
        row.contactSeq != 0 ? row.contactName.value_or(QString()) : Util::phonePretty(number), title);
    name->setObjectName(QStringLiteral("addressDetailPopupName"));
    column->addWidget(name);
    // A contact's name hides the number, so a second line gives it after the display name, without
    // hyphens: "12-34" is shown as "1234". Without a contact the formatted number is already the
    // title.
    if (row.contactSeq != 0) {
        CustomTextStyle sub;
        sub.fontSize = 13;
        sub.fontColor = QColor(0xFF666666);
        sub.align = Qt::AlignHCenter;
        QString digits = number;
        digits.remove(u'-');
        auto *line = new CustomText(row.getDisplayName() + u' ' + digits, sub);
        line->setObjectName(QStringLiteral("addressDetailPopupNumber"));
        column->addWidget(line);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    const QPointer<QWidget> guard(popup);
    // The popup may still be open when the screen goes and its controller is removed, so the
    // buttons hold weak pointers and check them at the tap.
    const QPointer<CommonRecordDetailController> alive(controller);
    const auto closeFirst = [guard] {
        if (guard)
            PopupSheets::closeOwn(guard);
    };
    IconOverLabelStyle look;
    look.iconSize = 24;
    look.fontSize = 13;
    look.padding = 12;
    look.spacing = 4;
    buttons->addWidget(iconOverLabel(
                           QStringLiteral("assets/images/icon_phone.png"), QStringLiteral("전화"),
                           QStringLiteral("callButton"),
                           [closeFirst, alive, number] {
                               // The sheet closes before the call starts. number is held by the
                               // closure itself, so it does not depend on the popup's widgets.
                               closeFirst();
                               if (alive)
                                   alive->makeCall(number);
                           },
                           look),
                       1);
    buttons->addWidget(iconOverLabel(
                           QStringLiteral("assets/images/icon_message.png"), QStringLiteral("문자"),
                           QStringLiteral("messageButton"),
                           [closeFirst, alive] {
                               // Closed first, so that the sheet does not stay open over the
                               // message screen. The controller is checked after the closing,
                               // right before it is used.
                               closeFirst();
                               if (alive)
                                   alive->openMessageDetail();
                           },
                           look),
                       1);
    column->addLayout(buttons);
    return popup;
}
