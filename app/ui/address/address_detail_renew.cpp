#include "ui/address/address_detail_renew.h"

#include "controller/address/address_detail_renew_controller.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/address_openers.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/recording_rows.h"
#include "ui/common/screen_frame.h"
#include "ui/common/seek_bar.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/menu_panel.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/call_list_item.h"
#include "ui/message/message_detail.h"
#include "ui/softphone/common_record_detail_controller.h"
#include "ui/softphone/recoding_call.h"
#include "ui/softphone/record_detail.h"
#include "util/cprint.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using marvik::data::AddressData;
using marvik::data::CallData;
using marvik::data::ContactMobile;
namespace ViewType = marvik::data::ViewType;

namespace {

constexpr int tapIntervalMs = 300;
const QColor textColor(0xFF141414);
const QColor greyColor(0xFF888888);

CustomText *text(const QString &value, double size, const QColor &color, const QString &name,
                 Qt::Alignment align = Qt::AlignLeft) {
    return rowText(value, size, color, name, QStringLiteral("Medium"), align);
}

QWidget *white(QWidget *w) {
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    return w;
}

// An image in a fixed box; an empty path leaves the space empty.
QWidget *icon(const QString &path, double size, double box, const QString &name) {
    auto *frame = new QWidget;
    frame->setObjectName(name);
    frame->setProperty("imagePath", path);
    frame->setFixedSize(DesignUnits::w(box), DesignUnits::w(box));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!path.isEmpty()) {
        CustomIconButton::Options options;
        options.iconSize = QSizeF(size, size);
        auto *picture = new CustomIconButton(path, {}, options);
        picture->setFixedSize(DesignUnits::w(size), DesignUnits::w(size));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(picture, 0, Qt::AlignCenter);
    }
    return frame;
}

// A 45-unit round button with its image.
QWidget *roundButton(const QString &path, const QString &name, std::function<void()> onTap) {
    auto *face = new QLabel;
    const int d = DesignUnits::w(45);
    face->setFixedSize(d, d);
    face->setStyleSheet(QStringLiteral("background:#F2F2F4;border-radius:%1px").arg(d / 2));
    auto *layout = new QVBoxLayout(face);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon(path, 20, 20, name + QStringLiteral("Icon")), 0, Qt::AlignCenter);
    auto *well = new CInkWell(face, std::move(onTap), tapIntervalMs);
    well->setObjectName(name);
    return well;
}

// The turning mark of the loading layer.
class Spinner : public QWidget {
public:
    Spinner() {
        setFixedSize(DesignUnits::w(32), DesignUnits::w(32));
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xFF47B49E), DesignUnits::w(3), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(rect().adjusted(3, 3, -3, -3), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

// The transcript button: "STT" in a small circle, black when the transcript is ready, else grey.
class SttBadge : public QWidget {
public:
    explicit SttBadge(bool ready) : m_ready(ready) {
        setFixedSize(DesignUnits::w(29), DesignUnits::w(29));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ready ? QColor(Qt::black) : QColor(0xFFBBBBBB));
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        QFont font = p.font();
        font.setPixelSize(DesignUnits::sp(10));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("STT"));
    }

private:
    bool m_ready;
};

} // namespace

void AddressDetailRenew::open(const QVariantMap &arguments) {
    pushPage<AddressDetailRenew>(arguments);
}

AddressDetailRenew::AddressDetailRenew(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addressDetailRenew"));
    auto made = std::make_unique<AddressDetailRenewController>();
    made->setArguments(arguments);
    m_controller = Get::put<AddressDetailRenewController>(std::move(made));

    MarvikAppbarOptions bar;
    bar.appbarTitle = QStringLiteral("연락처 보기");
    if (m_controller->isModify) {
        m_menu = new PopupMenuController(this);
        bar.popupMenuController = m_menu;
        bar.moreMenu = getMoreMenu();
    }
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), bar);
    frame->setObjectName(QStringLiteral("addressDetailScreen"));
    QVBoxLayout *column = frame->column();

    auto *body = new QWidget;
    auto *stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = new PagedListView([this](int index) { return itemAddressDetailRecent2(index); });
    m_list->setObjectName(QStringLiteral("recentList"));
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setRowMargins(16, 0, 16, 20);
    m_list->setHeader(buildHeader());
    stack->addWidget(m_list, 0, 0);

    m_loading = white(new QWidget);
    m_loading->setObjectName(QStringLiteral("addressDetailLoading"));
    auto *loading = new QVBoxLayout(m_loading);
    loading->addStretch(1);
    loading->addWidget(new Spinner, 0, Qt::AlignHCenter);
    loading->addSpacing(DesignUnits::h(12));
    loading->addWidget(
        text(loadingText, 14, greyColor, QStringLiteral("addressDetailLoadingText"), Qt::AlignHCenter));
    loading->addStretch(1);
    stack->addWidget(m_loading, 0, 0);
    m_loading->raise();
    column->addWidget(body, 1);

    const auto showLoaded = [this](bool loaded) { m_loading->setVisible(!loaded); };
    showLoaded(m_controller->isLoaded());
    m_controller->isLoaded.listen(m_loading, showLoaded);

    const auto showCard = [this](const AddressData &card) {
        m_name->setText(card.contactName ? *card.contactName : Util::phonePretty(m_controller->phoneNumber));
        m_group->setText(card.groupName.value_or(QString()));
    };
    showCard(m_controller->address());
    m_controller->address.listen(m_name, showCard);
    showNumbers();
    m_controller->mobileList.listen(m_numbers, [this](const QList<ContactMobile> &) { showNumbers(); });
    const auto showEmpty = [this](const QList<CallData> &rows) { m_emptyRecent->setVisible(rows.isEmpty()); };
    showEmpty(m_controller->recentList.rows());
    m_controller->recentList.rows.listen(m_emptyRecent, showEmpty);
    bindPagedList(m_list, m_controller->recentList);
}

AddressDetailRenew::~AddressDetailRenew() {
    Get::removeInstance(typeid(AddressDetailRenewController), m_controller);
}

QWidget *AddressDetailRenew::buildHeader() {
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("addressDetailHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, DesignUnits::h(24), 0, 0);
    column->setSpacing(DesignUnits::h(6));
    m_name = text(QString(), 23, textColor, QStringLiteral("addressDetailName"), Qt::AlignHCenter);
    column->addWidget(m_name);
    m_group = text(QString(), 13, greyColor, QStringLiteral("addressDetailGroup"), Qt::AlignHCenter);
    column->addWidget(m_group);
    column->addSpacing(DesignUnits::h(14));
    m_numbers = new QWidget;
    m_numbers->setObjectName(QStringLiteral("addressDetailNumbers"));
    auto *numbers = new QVBoxLayout(m_numbers);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(DesignUnits::h(8));
    column->addWidget(m_numbers);
    column->addSpacing(DesignUnits::h(18));
    column->addWidget(
        text(QStringLiteral("최근기록"), 15, textColor, QStringLiteral("addressDetailRecentTitle")));
    column->addWidget(dividerLine(QStringLiteral("addressDetailRecentLine")));
    m_emptyRecent =
        text(emptyRecentText, 14, greyColor, QStringLiteral("addressDetailRecentEmpty"), Qt::AlignHCenter);
    m_emptyRecent->setContentsMargins(0, DesignUnits::h(30), 0, 0);
    column->addWidget(m_emptyRecent);
    return header;
}

void AddressDetailRenew::showNumbers() {
    auto *layout = static_cast<QVBoxLayout *>(m_numbers->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const ContactMobile &number : m_controller->mobileList())
        layout->addWidget(itemAddressDetailAddress2(number));
}

QWidget *AddressDetailRenew::itemAddressDetailAddress2(const ContactMobile &number) {
    auto *block = white(new QWidget);
    block->setObjectName(QStringLiteral("addressDetailNumber"));
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(DesignUnits::w(12), DesignUnits::h(12), DesignUnits::w(8), DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(3));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(3));
    const QString label = number.getDisplayName();
    if (!label.isEmpty())
        texts->addWidget(text(label, 12, greyColor, QStringLiteral("addressDetailNumberLabel")));
    texts->addWidget(text(Util::phonePretty(number.contactMobile.value_or(QString())), 13, textColor,
                          QStringLiteral("addressDetailNumberText")));
    row->addLayout(texts, 1);

    const QPointer<AddressDetailRenewController> c = m_controller;
    row->addWidget(roundButton(QStringLiteral("assets/images/icon_phone.png"),
                               QStringLiteral("addressDetailCall"),
                               [c, n = number.contactMobile.value_or(QString())] {
                                   if (c)
                                       c->makeCall(n);
                               }));
    row->addWidget(
        roundButton(QStringLiteral("assets/images/icon_message.png"), QStringLiteral("addressDetailMessage"),
                    [arguments = numberMessageArguments(number)] { MessageDetail::open(arguments); }));
    row->addWidget(roundButton(QStringLiteral("assets/images/icon_record.png"),
                               QStringLiteral("addressDetailRecords"), [seq = number.contactSeq] {
                                   RecodingCall::open({{QStringLiteral("contactSeq"), seq}});
                               }));
    return block;
}

QWidget *AddressDetailRenew::getMoreMenu() {
    const QPointer<AddressDetailRenew> self(this);
    if (m_controller->isUnregistered())
        return menuPanel({{QStringLiteral("연락처 추가"), QStringLiteral("addressDetailMenuAdd"),
                           [number = m_controller->phoneNumber] { AddressOpeners::openAddContact(number); }}},
                         m_menu);
    return menuPanel({{QStringLiteral("연락처 수정"), QStringLiteral("addressDetailMenuModify"),
                       [self] {
                           if (self)
                               AddressOpeners::openModify(self->m_controller->address());
                       }},
                      {QStringLiteral("연락처 삭제"), QStringLiteral("addressDetailMenuDelete"),
                       [self] {
                           if (self)
                               self->askDelete();
                       }}},
                     m_menu);
}

void AddressDetailRenew::askDelete() {
    // A card that never loaded has no id to delete: nothing to ask.
    if (m_controller->address().clazzSeq == 0)
        return;
    const QPointer<AddressDetailRenewController> c = m_controller;
    CommonPopupOptions options;
    options.isPositive = false;
    options.onConfirmClick = [c] {
        if (c)
            c->deleteAddress();
    };
    showPopup(commonPopup(deleteQuestion(m_controller->address()), options));
}

QString AddressDetailRenew::deleteQuestion(const AddressData &card) {
    return u'\'' + card.contactName.value_or(QString()) + QStringLiteral("'연락처를\n삭제하시겠습니까?");
}

QString AddressDetailRenew::getCallIcon(const std::optional<QString> &callType) {
    return CallListText::icon(callType);
}

double AddressDetailRenew::callIconSize(const std::optional<QString> &callType) {
    return callType == QStringLiteral("MISSED") || getCallIcon(callType).isEmpty() ? 20 : 17;
}

QString AddressDetailRenew::getMessageIcon(const std::optional<QString> &callType) {
    if (callType == QStringLiteral("SEND"))
        return QStringLiteral("assets/images/send_message.png");
    if (callType == QStringLiteral("RECV"))
        return QStringLiteral("assets/images/receive_message.png");
    return {};
}

double AddressDetailRenew::messageIconSize(const std::optional<QString> &callType) {
    return callType == QStringLiteral("RECV") ? 22 : 20;
}

QVariantMap AddressDetailRenew::numberMessageArguments(const ContactMobile &number) {
    return {{QStringLiteral("roomId"), number.roomId.value_or(QString())},
            {QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{number})},
            {QStringLiteral("contactSeq"), number.contactSeq},
            {QStringLiteral("contactName"), number.contactName ? QVariant(*number.contactName) : QVariant()},
            {QStringLiteral("contactTypeDisplayName"), number.getDisplayName()},
            {QStringLiteral("opponentNumber"), number.contactMobile.value_or(QString())}};
}

QVariantMap AddressDetailRenew::recentMessageArguments(const AddressData &card, const CallData &row) {
    const ContactMobile opponent{.contactSeq = card.contactSeq,
                                 .groupSeq = 0,
                                 .groupSection = card.groupSection,
                                 .groupSectionName = card.groupSectionName,
                                 .groupType = card.groupType,
                                 .groupTypeName = card.groupTypeName,
                                 .contactMobileType = card.contactMobileType,
                                 .contactMobileTypeName = card.contactMobileTypeName,
                                 .contactMobile = row.opponentNumber,
                                 .contactTypeDisplayName = card.contactTypeDisplayName,
                                 .contactNickname = card.contactNickname,
                                 .roomId = row.roomId,
                                 .contactName = card.contactName,
                                 .clazzSeq = card.clazzSeq,
                                 .groupName = card.groupName,
                                 .contactType = card.contactType,
                                 .contactTypeName = card.contactTypeName};
    return {{QStringLiteral("roomId"), row.roomId.value_or(QString())},
            {QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{opponent})},
            {QStringLiteral("contactSeq"), card.contactSeq},
            {QStringLiteral("contactName"), row.contactName ? QVariant(*row.contactName) : QVariant()},
            {QStringLiteral("contactTypeDisplayName"), row.getDisplayName()},
            {QStringLiteral("opponentNumber"), row.opponentNumber.value_or(QString())}};
}

CallData AddressDetailRenew::transcriptRecord(const CallData &row) {
    CallData record;
    record.callSeq = row.callSeq;
    record.record = row.record;
    record.recordTime = row.recordTime;
    record.opponentNumber = row.opponentNumber;
    return record;
}

void AddressDetailRenew::openTranscript(const CallData &row) {
    m_controller->playerInit();
    RecordDetail::open(transcriptRecord(row));
}

QWidget *AddressDetailRenew::itemAddressDetailRecent2(int index) {
    const CallData row = m_controller->recentList.rows().value(index);
    if (row.viewType == ViewType::date) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("recentDayRow"));
        auto *layout = new QVBoxLayout(header);
        layout->setContentsMargins(DesignUnits::w(4), DesignUnits::h(16), 0, DesignUnits::h(8));
        layout->addWidget(text(CallListText::header(row), 13, greyColor, QStringLiteral("recentDay")));
        return header;
    }
    const bool isCall = row.contentType == QStringLiteral("CALL");
    const bool hasRecord = isCall && row.record.has_value();
    const QPointer<AddressDetailRenew> self(this);

    auto *entry = white(new QWidget);
    entry->setObjectName(isCall ? QStringLiteral("recentCallRow") : QStringLiteral("recentMessageRow"));
    entry->setProperty("viewType", row.viewType);
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(DesignUnits::w(16), DesignUnits::h(12), DesignUnits::w(12), DesignUnits::h(12));
    top->setSpacing(DesignUnits::w(12));
    top->addWidget(
        isCall ? icon(getCallIcon(row.callType), callIconSize(row.callType), 20, QStringLiteral("recentIcon"))
               : icon(getMessageIcon(row.callType), messageIconSize(row.callType),
                      messageIconSize(row.callType), QStringLiteral("recentIcon")),
        0, Qt::AlignTop);

    auto *texts = new QWidget;
    auto *lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(DesignUnits::h(3));
    lines->addWidget(text(Util::formatDate(row.callTime, QStringLiteral("a h:mm")), 12, greyColor,
                          QStringLiteral("recentTime")));
    lines->addWidget(text(Util::phonePretty(row.opponentNumber.value_or(QString())), 14, textColor,
                          QStringLiteral("recentNumber")));
    if (isCall) {
        const QString length =
            row.recordTime && !row.recordTime->isEmpty() ? *row.recordTime : QStringLiteral("00:00");
        lines->addWidget(text(length, 12, greyColor, QStringLiteral("recentRecordTime")));
    }
    auto *tap = new CInkWell(
        texts,
        [self, row, isCall] {
            if (!self)
                return;
            if (!isCall) {
                MessageDetail::open(recentMessageArguments(self->m_controller->address(), row));
                return;
            }
            cprint(QStringLiteral("record ======== ") + row.record.value_or(QString()));
            if (!row.record)
                return;
            if (!row.isRecordText) {
                CommonPopupOptions options;
                options.buttonNum = 1;
                showPopup(commonPopup(
                    QStringLiteral(
                        "변환 작업이 아직 완료되지 않았습니다.\n잠시 후 다시 이용해주시기 바랍니다."),
                    options));
                return;
            }
            self->openTranscript(row);
        },
        tapIntervalMs);
    tap->setObjectName(QStringLiteral("recentTap"));
    top->addWidget(tap, 1);

    if (hasRecord) {
        auto *stt = new SttBadge(row.isRecordText);
        if (row.isRecordText) {
            auto *button = new CInkWell(
                stt,
                [self, row] {
                    if (self)
                        self->openTranscript(row);
                },
                tapIntervalMs);
            button->setObjectName(QStringLiteral("recentStt"));
            top->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            stt->setObjectName(QStringLiteral("recentSttOff"));
            top->addWidget(stt, 0, Qt::AlignVCenter);
        }

        CustomIconButton::Options options;
        options.iconSize = QSizeF(29, 29);
        auto *playImage =
            new CustomIconButton(QStringLiteral("assets/images/img_record_play.png"), {}, options);
        playImage->setObjectName(QStringLiteral("recentPlayImage"));
        playImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        const auto showPlaying = [playImage](bool playing) {
            playImage->setImage(playing ? QStringLiteral("assets/images/img_record_pause.png")
                                        : QStringLiteral("assets/images/img_record_play.png"));
        };
        showPlaying(row.isPlaying);
        row.isPlaying.listen(playImage, showPlaying);
        const QPointer<AddressDetailRenewController> c = m_controller;
        auto *play = new CInkWell(
            playImage,
            [c, index] {
                if (c)
                    c->play(index);
            },
            tapIntervalMs);
        play->setObjectName(QStringLiteral("recentPlay"));
        top->addWidget(play, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);

    if (hasRecord) {
        auto *seek = SeekBar::forRow(row, greyColor);
        seek->setObjectName(QStringLiteral("recentSeek"));
        seek->setContentsMargins(DesignUnits::w(16), 0, DesignUnits::w(16), DesignUnits::h(10));
        column->addWidget(seek);
        const QPointer<AddressDetailRenewController> c = m_controller;
        connect(seek, &SeekBar::seekRequested, seek, [c, index](qint64 ms) {
            if (c)
                RecordingRows::seek(c->recentList, index, ms);
        });
    }

    if (row.viewType == ViewType::top || row.viewType == ViewType::middle) {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(DesignUnits::w(16), 0, DesignUnits::w(16), 0);
        inset->addWidget(dividerLine(QStringLiteral("recentDivider")));
        column->addLayout(inset);
    }
    return entry;
}
