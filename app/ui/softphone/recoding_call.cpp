/*
 * Builds the screen that lists recorded calls, turning each row of the controller's recordList
 * into a widget through recodingItem. A date row becomes a heading; any other row becomes a card
 * with the names, the transcript badge, the play and download buttons and a seek bar. Taps go to
 * the controller with the row's index, and the result comes back through the row's own isPlaying
 * and downloadPercent, to which the card listens. The constructor puts the controller into Get and
 * the destructor removes it, so the two share one lifetime.
 */
#include "ui/softphone/recoding_call.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/recording_rows.h"
#include "ui/common/screen_frame.h"
#include "ui/common/seek_bar.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/card_box.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"
#include "ui/softphone/common_recoding_controller.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/record_detail.h"
#include "util/cprint.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using marvik::data::CallData;

namespace {

QPixmap icon(const QString &asset, double units) {
    return assetImage(asset).scaled(DesignUnits::w(units), DesignUnits::w(units), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
}

// The default maxLine of -1 sets no line limit and no ellipsis; a positive one cuts the text with
// an ellipsis.
CustomText *text(const QString &value, double size, QColor color, QWidget *parent, int maxLine = -1) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    style.maxLine = maxLine;
    style.overflow = maxLine > 0 ? TextOverflow::Ellipsis : TextOverflow::None;
    return new CustomText(value, style, parent);
}

// The download button with its progress ring, shown only between 0 and 100 exclusive.
class DownloadButton : public QWidget {
public:
    explicit DownloadButton(QWidget *parent) : QWidget(parent) {
        setFixedSize(DesignUnits::w(30), DesignUnits::w(30));
    }
    void setPercent(double percent) {
        m_percent = percent;
        update();
    }
    // At 0 there is nothing to show yet and at 100 the download is done, so both draw the plain
    // icon.
    bool ringShown() const { return m_percent > 0 && m_percent < 100; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect inner = rect().adjusted(3, 3, -3, -3);
        p.drawPixmap(inner, assetImage(QStringLiteral("assets/images/img_file_download.png")));
        if (!ringShown())
            return;
        p.setPen(QPen(QColor(0xFF2F6FE4), 3));
        // drawArc counts in sixteenths of a degree from three o'clock, counterclockwise. Starting
        // at 90 * 16 puts the beginning at the top, and the negative span runs clockwise: 25
        // percent gives -1440, a quarter turn.
        p.drawArc(rect().adjusted(2, 2, -2, -2), 90 * 16, -int(360 * 16 * m_percent / 100));
    }

private:
    double m_percent = 0;
};

} // namespace

void RecodingCall::open(const QVariantMap &arguments) {
    pushPage<RecodingCall>(arguments);
}

RecodingCall::RecodingCall(const QVariantMap &arguments, QWidget *parent)
    : QWidget(parent), m_controller(Get::put<CommonRecodingController>()) {
    setObjectName(QStringLiteral("recodingCall"));
    // Enough here because the controller reads its arguments at onReady and not while it is being
    // put; the call must stay ahead of that.
    m_controller->setArguments(arguments);
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("녹음목록")});
    frame->setObjectName(QStringLiteral("recodingScreen"));
    QVBoxLayout *column = frame->column();
    m_list = new PagedListView([this](int index) { return recodingItem(index); });
    m_list->setObjectName(QStringLiteral("recordList"));
    m_list->setEmptyText(QStringLiteral("녹음 목록이 없습니다."));
    m_list->setPullToRefresh(false);
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setRowMargins(16, 0, 16, 16);
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->recordList);
}

RecodingCall::~RecodingCall() {
    // The pointer is passed along with the type, so the removal names this screen's own
    // controller.
    Get::removeInstance(typeid(CommonRecodingController), m_controller);
}

// Takes what follows the first space and needs three parts split by colons: "14:05:09" gives "오후
// 2:05", while "14:05" gives an empty text. The hour goes through a number and loses its leading
// zero, so "09" becomes 9; the minutes are copied as text and keep theirs.
QString RecodingCall::getCallTime(const QString &callTime) {
    const qsizetype space = callTime.indexOf(u' ');
    if (space < 0)
        return {};
    const QStringList parts = callTime.mid(space + 1).split(u':');
    if (parts.size() < 3)
        return {};
    bool ok = false;
    const int hour = parts[0].toInt(&ok);
    if (!ok)
        return {};
    cprint(QStringLiteral("hour: ") + QString::number(hour));
    return hour < 12 ? QStringLiteral("오전 ") + QString::number(hour) + u':' + parts[1]
                     : QStringLiteral("오후 ") + QString::number(hour - 12) + u':' + parts[1];
}

// contactSeq 0 means the number belongs to no contact, so the number itself becomes the name and
// label stays empty. For a contact the number moves into label, behind the nickname or the kind
// label. A nickname that is present but empty still wins over the kind label, and label is then
// the number alone.
RecodingRowText RecodingCall::rowText(const CallData &row) {
    RecodingRowText t;
    const QString number = Util::phonePretty(row.opponentNumber.value_or(QString()));
    if (row.contactSeq != 0) {
        t.name = row.contactName.value_or(QString());
        const QString label =
            row.contactNickname ? *row.contactNickname : row.contactTypeDisplayName.value_or(QString());
        t.label = label.isEmpty() ? number : label + u' ' + number;
    } else {
        t.name = number;
    }
    t.time = getCallTime(row.callTime.value_or(QString()));
    t.recordTime = row.recordTime.value_or(QString());
    return t;
}

QWidget *RecodingCall::recodingItem(int index) {
    const QList<CallData> &rows = m_controller->recordList.rows.value();
    // A copy, because the closures below outlive this call and must not refer into the list, whose
    // rows can change under them.
    const CallData row = rows.at(index);
    // A day heading is finished here: it has no buttons, and none of the card's listeners are
    // attached to it.
    if (row.viewType == marvik::data::ViewType::date) {
        const QString time = row.callTime.value_or(QString());
        // The gaps around the day sit outside its text: a text draws from its own top.
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("recordDayRow"));
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(0, DesignUnits::h(14), 0, DesignUnits::h(8));
        column->addWidget(text(Util::isToday(time)
                                   ? QStringLiteral("오늘")
                                   : Util::formatDate(time, QStringLiteral("yyyy년 MM월 dd일")),
                               13, QColor(0xFF888888), header));
        return header;
    }
    // The closures capture this pointer rather than the widget; it stays valid until the
    // destructor removes the controller.
    CommonRecodingController *controller = m_controller;
    auto *card = new CardBox(row.viewType);
    card->setObjectName(QStringLiteral("recordRow"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(DesignUnits::w(14), DesignUnits::h(12), DesignUnits::w(14),
                               DesignUnits::h(12));
    column->setSpacing(DesignUnits::h(6));
    auto *top = new QHBoxLayout;
    top->setSpacing(DesignUnits::w(8));

    auto *main = new QWidget;
    auto *names = new QVBoxLayout(main);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(DesignUnits::h(3));
    const RecodingRowText lines = rowText(row);
    auto *name = text(lines.name, 15, Qt::black, main, 1);
    name->setObjectName(QStringLiteral("recordName"));
    names->addWidget(name);
    // Without a contact the number already stands in the name line, so a second line would have
    // nothing to show.
    if (row.contactSeq != 0) {
        auto *label = text(lines.label, 12, QColor(0xFF666666), main, 1);
        label->setObjectName(QStringLiteral("recordLabel"));
        names->addWidget(label);
    }
    names->addWidget(text(lines.time + u' ' + lines.recordTime, 12, QColor(0xFF888888), main, 1));
    if (row.sttSummarization && !row.sttSummarization->isEmpty())
        names->addWidget(text(*row.sttSummarization, 12, QColor(0xFF444444), main, 1));
    const bool hasText = row.isRecordText;
    // The list's players are stopped before the transcript opens, so a row does not go on playing
    // behind a screen that has its own player. Both the name column and the badge use this
    // closure.
    const auto openText = [controller, row] {
        controller->playerInit();
        RecordDetail::open(row);
    };
    // The whole name column is one tap area and takes the width the buttons leave, through the
    // stretch of 1. Without a transcript the tap explains that the conversion is not finished
    // instead of opening an empty screen.
    top->addWidget(
        new CInkWell(main,
                     [hasText, openText] {
                         if (hasText) {
                             openText();
                             return;
                         }
                         CommonPopupOptions options;
                         options.buttonNum = 1;
                         showPopup(commonPopup(QStringLiteral("변환 작업이 아직 완료되지 않았습니다.\n잠시 "
                                                              "후 다시 이용해주시기 바랍니다."),
                                               options));
                     }),
        1);

    auto *stt = new QLabel(QStringLiteral("STT"));
    stt->setObjectName(QStringLiteral("sttBadge"));
    stt->setTextFormat(Qt::PlainText);
    stt->setAlignment(Qt::AlignCenter);
    stt->setFixedSize(DesignUnits::w(30), DesignUnits::w(30));
    stt->setStyleSheet(QStringLiteral("color:white;border-radius:%1px;font-size:%2px;background:%3")
                           .arg(DesignUnits::w(15))
                           .arg(DesignUnits::sp(10))
                           .arg(hasText ? QStringLiteral("black") : QStringLiteral("#BBBBBB")));
    // With a transcript the black badge gets its own tap area. Without one the grey badge is added
    // bare and does not react.
    if (hasText) {
        auto *badge = new CInkWell(stt, openText);
        badge->setObjectName(QStringLiteral("sttBadgeArea"));
        top->addWidget(badge);
    } else {
        top->addWidget(stt);
    }

    auto *playIcon = new QLabel;
    playIcon->setObjectName(QStringLiteral("playButton"));
    const auto showPlay = [playIcon](bool playing) {
        playIcon->setPixmap(icon(playing ? QStringLiteral("assets/images/img_record_pause.png")
                                         : QStringLiteral("assets/images/img_record_play.png"),
                                 30));
        playIcon->setProperty("playing", playing);
    };
    // The card may be built while its row is already playing, so the current value is drawn first
    // and listen then follows the changes.
    showPlay(row.isPlaying);
    row.isPlaying.listen(playIcon, showPlay);
    // The card remembers a position and not the recording, so it must be rebuilt whenever rows
    // before it are added or removed. The download and seek handlers depend on this in the same
    // way.
    auto *playArea = new CInkWell(playIcon, [controller, index] { controller->play(index); });
    playArea->setObjectName(QStringLiteral("playArea"));
    top->addWidget(playArea);

    auto *download = new DownloadButton(nullptr);
    download->setObjectName(QStringLiteral("downloadButton"));
    // A download goes on without the screen, so a new card may start in the middle of one and
    // needs the present percentage at once.
    download->setPercent(row.downloadPercent);
    row.downloadPercent.listen(download, [download](double percent) { download->setPercent(percent); });
    auto *downloadArea = new CInkWell(download, [controller, index] { controller->showWarningPopup(index); });
    downloadArea->setObjectName(QStringLiteral("downloadArea"));
    top->addWidget(downloadArea);
    column->addLayout(top);

    // The seek area: only while this row plays.
    auto *seek = SeekBar::forRow(row, QColor(0xFF666666));
    seek->setObjectName(QStringLiteral("seekArea"));
    column->addWidget(seek);
    // The bar only reports the wanted time in ms; the row's player is reached through recordList
    // and the index. With seek as the receiver, the connection ends together with the bar.
    connect(seek, &SeekBar::seekRequested, seek,
            [controller, index](qint64 ms) { RecordingRows::seek(controller->recordList, index, ms); });
    return card;
}
