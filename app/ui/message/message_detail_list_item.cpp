/*
 * Builds the rows of a message list: a row is a centred text band or a bubble with its
 * attachments, text and time. messageDetailListItem picks the shape from the view type, and
 * messageBubbleRow assembles the bubble, with the given look deciding its text widget and whether
 * it reacts to the pointer. CopyGestures then filters the mouse events of the widgets inside the
 * finished row, and CaptureVeil is laid over it as a child outside the layout. The order matters:
 * the gestures watch the children that exist when watch() runs, and the veil comes after that.
 */
#include "ui/message/message_detail_list_item.h"

#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/link_opener.h"
#include "ui/message/message_detail_controller.h"
#include "ui/softphone/network_image_cache.h"
#include "util/widgets/link_in_text.h"
#include "util/widgets/util.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using marvik::data::MessageData;
using marvik::data::MessageImageList;
namespace ViewType = marvik::data::ViewType;

namespace {

const QColor sentColor(0xFFD6E6F5);
const QColor receivedColor(Qt::white);
const QColor timeColor(0xFF888888);
const QColor bandTextColor(0xFF666666);
const QColor tileColor(0xFF9E9E9E);
const QColor veilColor(0x21, 0x21, 0x21, 100);
constexpr double sideFree = 50;
constexpr double rowSide = 15;
// Tiles keep these pixels whatever the window's size.
constexpr int tileWidth = 300;
constexpr int tileHeight = 200;
constexpr int tileIcon = 50;
const QString copiedText = QStringLiteral("클립보드에 복사하였습니다.");

CustomText *bandText(const QString &text, const QString &name) {
    CustomTextStyle style;
    style.fontSize = 12;
    style.fontColor = bandTextColor;
    style.align = Qt::AlignCenter;
    auto *label = new CustomText(text, style);
    label->setObjectName(name);
    return label;
}

// Copies the bubble's text on a double tap, a long press or a right click anywhere on the row; a
// single tap does nothing. A drag of the list ends the press (its release lands far away).
class CopyGestures : public QObject {
public:
    CopyGestures(QWidget *row, QString text) : QObject(row), m_text(std::move(text)) {
        m_hold.setSingleShot(true);
        m_hold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        connect(&m_hold, &QTimer::timeout, this, [this] { copy(); });
    }
    // A child may accept a press before the row sees it, so a filter on the row alone would miss
    // presses on the text or a tile. findChildren covers the descendants present now; a widget
    // added later is not watched.
    void watch(QWidget *widget) {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

protected:
    // False lets the watched widget handle the event as usual, so taps still reach links and
    // tiles; true is returned just after a copy by double tap or right click.
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_hold.stop();
                copy();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition();
                // Starting a running timer restarts it, so a press seen first on a child and then
                // on its parent still counts as one hold.
                m_hold.start();
            }
            return false;
        case QEvent::MouseMove:
            // Jitter below the drag distance keeps the hold going. With a distance of 10, a move
            // of 6 across and 4 down adds up to 10 and ends it.
            if (m_hold.isActive() &&
                (static_cast<QMouseEvent *>(event)->globalPosition() - m_pressAt).manhattanLength() >=
                    QApplication::startDragDistance())
                m_hold.stop();
            return false;
        case QEvent::MouseButtonRelease: {
            m_hold.stop();
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The event stops here because, passed on, it could climb to the row, whose filter
            // would copy a second time.
            if (mouse->button() == Qt::RightButton) {
                copy();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    void copy() {
        QGuiApplication::clipboard()->setText(m_text);
        Util::showToast(copiedText);
    }

    QString m_text;
    QTimer m_hold;
    QPointF m_pressAt;
};

// A bubble's box with its nip at the bottom corner of its side.
class Bubble : public QWidget {
public:
    Bubble(bool sent, std::optional<QColor> color) : m_sent(sent), m_color(color) {
        setProperty("bubbleColor", colour());
        setObjectName(sent ? QStringLiteral("messageBubbleSent") : QStringLiteral("messageBubbleReceived"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool sent() const { return m_sent; }
    QColor colour() const { return m_color ? *m_color : m_sent ? sentColor : receivedColor; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = DesignUnits::r(12);
        const double nip = DesignUnits::r(4);
        const QRectF box = QRectF(rect());
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        // The corner at the bubble's side stays nearly square: the nip.
        const QRectF corner = m_sent ? QRectF(box.right() - radius, box.bottom() - radius, radius, radius)
                                     : QRectF(box.left(), box.bottom() - radius, radius, radius);
        QPainterPath square;
        // The square spans the large corner's whole radius, so the union fills in most of what the
        // rounding cut away. At a scale of 1 this corner goes from a radius of 12 to one of 4.
        square.addRoundedRect(corner, nip, nip);
        path = path.united(square);
        painter.fillPath(path, colour());
    }

private:
    bool m_sent;
    std::optional<QColor> m_color;
};

// The most a bubble's picture is shown: a bubble is narrower than its window, which is no wider
// than the widest screen.
QSize shownPictureBound() {
    // The screen's size is in device-independent pixels and the ratio turns it into real ones:
    // 1920 at 1.5 gives 2880. Without a screen this stays 0 and the cache's limit is used.
    int widest = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widest = std::max(widest, int(screen->availableSize().width() * screen->devicePixelRatio()));
    return {widest > 0 ? widest : NetworkImageCache::maxPictureSide, NetworkImageCache::maxPictureSide};
}

// A picture at its own size, narrowed to the room it has (keeping its shape).
class NetworkPicture : public QWidget {
public:
    explicit NetworkPicture(const QString &filePath) {
        setObjectName(QStringLiteral("messageTileImage"));
        setProperty("filePath", filePath);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The load may end after the widget is gone, or without a picture. The guarded pointer
        // covers the first case; the null test covers the second and leaves the grey placeholder.
        const QPointer<NetworkPicture> self(this);
        NetworkImageCache::instance().load(
            QUrl(filePath), this,
            [self](const QPixmap &picture) {
                if (!self || picture.isNull())
                    return;
                self->m_picture = picture;
                self->setProperty("loaded", true);
                // The size hint changes from the placeholder's to the picture's, so the layout has
                // to measure again; a repaint alone would keep the old box.
                self->updateGeometry();
                self->update();
            },
            shownPictureBound());
    }
    QSize sizeHint() const override {
        return m_picture.isNull() ? QSize(DesignUnits::w(120), DesignUnits::w(120)) : m_picture.size();
    }
    QSize minimumSizeHint() const override { return {1, 1}; }
    bool hasHeightForWidth() const override { return true; }
    // Below the picture's own width the height shrinks in proportion: 800 by 600 in a width of 400
    // gets int(600 * 400 / 800) = 300. In a width of 1000 it stays 600 high.
    int heightForWidth(int width) const override {
        const QSize own = sizeHint();
        return width >= own.width() ? own.height() : int(own.height() * double(width) / own.width());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (m_picture.isNull()) {
            painter.fillRect(rect(), QColor(0xFFE0E0E0));
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fitted from the top left. A 300 by 200 picture in a box of 500 by 200 stays 300 by 200,
        // because the height from heightForWidth() holds it, and the remaining width is left
        // unpainted.
        const QSize shown = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(QPoint(0, 0), shown), m_picture);
    }

private:
    QPixmap m_picture;
};

// The grey box of a video (a play mark in a circle) or of another file (a clip).
class FileTile : public QWidget {
public:
    explicit FileTile(bool video) : m_video(video) {
        setObjectName(video ? QStringLiteral("messageTileVideo") : QStringLiteral("messageTileFile"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(tileHeight);
    }
    QSize sizeHint() const override { return {tileWidth, tileHeight}; }
    QSize minimumSizeHint() const override { return {tileIcon, tileHeight}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), tileColor);
        const QRectF icon(QPointF(width() / 2.0 - tileIcon / 2.0, height() / 2.0 - tileIcon / 2.0),
                          QSizeF(tileIcon, tileIcon));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        if (m_video) {
            // A white disc with the play mark cut out of it.
            QPainterPath disc;
            disc.addEllipse(icon.adjusted(2, 2, -2, -2));
            QPainterPath mark;
            const QPointF c = icon.center();
            // Points relative to the centre. Their mean x is (-7 + 12 - 7) / 3, about -0.7, so the
            // triangle looks balanced although it reaches further right than left.
            mark.moveTo(c + QPointF(-7, -11));
            mark.lineTo(c + QPointF(12, 0));
            mark.lineTo(c + QPointF(-7, 11));
            mark.closeSubpath();
            painter.drawPath(disc.subtracted(mark));
            return;
        }
        // A paper clip, slanted: an outer loop and an inner one, open at the top.
        painter.translate(icon.center());
        painter.rotate(40);
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath clip;
        // Qt's angles run counter-clockwise, so the first sweep of -180 goes round the bottom from
        // x 6 to x -6 and the second over the top back to x 6. The loop began at y -8 and ends at
        // y -14, and that gap is the opening. The second moveTo starts the straight inner wire.
        clip.moveTo(6, -8);
        clip.lineTo(6, 12);
        clip.arcTo(QRectF(-6, 6, 12, 12), 0, -180);
        clip.lineTo(-6, -14);
        clip.arcTo(QRectF(-6, -20, 12, 12), 180, -180);
        clip.lineTo(6, -14);
        clip.moveTo(0, -10);
        clip.lineTo(0, 10);
        painter.drawPath(clip);
    }

private:
    bool m_video;
};

// The veil of capture mode over a day row or a message row: shown while the row is in capture
// mode, clear while it is chosen, dark otherwise. A tap (300 ms apart) changes the choice; every
// other press stays on the veil, so no copy gesture runs under it.
class CaptureVeil : public CInkWell {
public:
    // The row owns the veil. Being created after CopyGestures::watch() has run, the veil is not
    // among the watched widgets, so what it accepts does not reach the copy gestures. The guarded
    // pointer makes a tap do nothing once the controller is gone.
    CaptureVeil(QWidget *row, const MessageData &data, MessageDetailController *controller)
        : CInkWell(nullptr, {}, 300, row), m_row(row), m_data(data) {
        setObjectName(QStringLiteral("messageCaptureVeil"));
        const QPointer<MessageDetailController> c(controller);
        const qint64 index = data.rowIndex;
        setOnTap([c, index] {
            if (c)
                c->captureTap(index);
        });
        // The veil is in no layout, so it takes the row's size here and follows later resizes
        // through this filter.
        row->installEventFilter(this);
        setGeometry(row->rect());
        setVisible(m_data.isCaptureMode);
        raise();
        m_data.isCaptureMode.listen(this, [this](bool on) {
            setVisible(on);
            raise();
        });
        setProperty("clear", m_data.isChecked.value());
        m_data.isChecked.listen(this, [this](bool chosen) {
            // The property mirrors the choice, but paintEvent() goes by isChecked itself, so the
            // change also needs a repaint.
            setProperty("clear", chosen);
            update();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_row && event->type() == QEvent::Resize)
            setGeometry(m_row->rect());
        return false;
    }
    // Qt sends this in place of the second press of a quick pair, so it is turned into a tap here.
    void mouseDoubleClickEvent(QMouseEvent *event) override {
        event->accept();
        tap();
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton)
            return CInkWell::mousePressEvent(event);
        event->accept();
    }
    // Left unaccepted, a right button's release would climb to the row, where the copy filter acts
    // on it.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton)
            return CInkWell::mouseReleaseEvent(event);
        event->accept();
    }
    void paintEvent(QPaintEvent *) override {
        if (m_data.isChecked)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), veilColor);
    }

private:
    QWidget *m_row;
    MessageData m_data;
};

} // namespace

// The returned widget has no parent, so the caller takes ownership; the layouts hand the inner
// widgets to it. A send type other than the exact text SEND, or none, makes a received bubble.
QWidget *messageBubbleRow(const MessageData &row, double fontSize, const BubbleLook &look) {
    const bool sent = row.sendType.value_or(QString()) == QLatin1String("SEND");
    const QString text = row.messageContent.value_or(QString());

    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("messageDetailRow"));
    auto *column = new QVBoxLayout(item);
    const QMarginsF around = look.rowMargins.value_or(QMarginsF(rowSide, 6, rowSide, 6));
    column->setContentsMargins(DesignUnits::w(around.left()), DesignUnits::h(around.top()),
                               DesignUnits::w(around.right()), DesignUnits::h(around.bottom()));
    column->setSpacing(DesignUnits::h(5));

    auto *bubble = new Bubble(sent, look.color);
    auto *inside = new QVBoxLayout(bubble);
    const QMarginsF padding = look.bubblePadding.value_or(QMarginsF(12, 9, 12, 9));
    inside->setContentsMargins(DesignUnits::w(padding.left()), DesignUnits::h(padding.top()),
                               DesignUnits::w(padding.right()), DesignUnits::h(padding.bottom()));
    inside->setSpacing(0);
    for (const MessageImageList &attachment : row.messageImageList) {
        const QString path = attachment.filePath.value_or(QString());
        const int kind = checkExtension(attachment.fileExtension.value_or(QString()));
        inside->addWidget(look.interactive ? getImageListChild(kind, path) : attachmentTile(kind, path));
        inside->addSpacing(DesignUnits::h(5));
    }
    const QString shown = bubbleShownText(text);
    // fontSize already carries the window's scale, so the width factor is divided out for
    // LinkInText: 18 at a factor of 1.5 is passed as 12. A body from the look gets the scaled size
    // unchanged.
    QWidget *body =
        look.body ? look.body(shown, fontSize) : new LinkInText(shown, fontSize / DesignUnits::widthFactor());
    body->setObjectName(QStringLiteral("messageBubbleText"));
    inside->addWidget(body);

    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The stretch pushes the bubble to its side; the fixed gap remains even when a long text uses
    // up the stretch.
    if (sent) {
        line->addSpacing(DesignUnits::w(sideFree));
        line->addStretch(1);
        line->addWidget(bubble);
    } else {
        line->addWidget(bubble);
        line->addStretch(1);
        line->addSpacing(DesignUnits::w(sideFree));
    }
    column->addLayout(line);

    CustomTextStyle timeStyle;
    timeStyle.fontSize = 10;
    timeStyle.fontColor = timeColor;
    timeStyle.align = sent ? Qt::AlignRight : Qt::AlignLeft;
    // A sent time goes through getCallTime(), which writes 12:30 as 오후 0:30 and gives nothing for
    // a text it cannot split. A received one uses the general formatter unless the look asks
    // otherwise.
    const QString time = sent || look.callTimeOnBothSides
                             ? getCallTime(row.sendDate.value_or(QString()))
                             : Util::formatDate(row.sendDate, QStringLiteral("a h:mm"));
    auto *timeText = new CustomText(time, timeStyle);
    timeText->setObjectName(QStringLiteral("messageBubbleTime"));
    column->addWidget(timeText);

    if (look.interactive) {
        // Comes last, when the tiles, the text and the time are already the row's descendants and
        // can be watched.
        auto *gestures = new CopyGestures(item, text);
        gestures->watch(item);
    }
    return item;
}

// Lengths are in UTF-16 units. If a pair starts at index 9999, a cut at 10000 would split it, so
// 9999 units and the ellipsis remain.
QString bubbleShownText(const QString &text) {
    if (text.size() <= bubbleTextMaxChars)
        return text;
    qsizetype cut = bubbleTextMaxChars;
    // Never half of a surrogate pair.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…");
}

QString messageDetailDayText(const MessageData &row) {
    const QString date = row.sendDate.value_or(QString());
    if (Util::isToday(date))
        return QStringLiteral("오늘");
    return Util::formatDate(row.sendDate, QStringLiteral("yyyy년 MM월 dd일 EEEE"));
}

QWidget *messageDetailBand(const QString &text, const QString &name) {
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, DesignUnits::h(12), 0, DesignUnits::h(12));
    layout->addWidget(bandText(text, name + QStringLiteral("Text")));
    return row;
}

// The names are looked for anywhere in the text, so a leading dot as in .mp4 does not matter.
// Pictures are tried first; MP4 gives 1, and an empty text gives 2.
int checkExtension(const QString &fileExtension) {
    for (const char *picture : {"png", "jpg", "jpeg"})
        if (fileExtension.contains(QLatin1String(picture)))
            return 0;
    const QString lower = fileExtension.toLower();
    for (const char *video : {"mp4", "avi", "wmv", "mpg", "mpeg", "3gp", "webm"})
        if (lower.contains(QLatin1String(video)))
            return 1;
    return 2;
}

// A date, a space and 09:05:33 give 오전 9:05, and 13:05:33 gives 오후 1:05. The hour passes through a
// number, which drops its leading zero, while the minutes are copied as text.
QString getCallTime(const QString &sendDate) {
    const QStringList halves = sendDate.split(u' ');
    if (halves.size() < 2)
        return {};
    const QStringList pieces = halves.at(1).split(u':');
    if (pieces.size() < 3)
        return {};
    bool isNumber = false;
    const int hour = pieces.at(0).toInt(&isNumber);
    if (!isNumber || hour < 0)
        return {};
    if (hour < 12)
        return QStringLiteral("오전 %1:%2").arg(hour).arg(pieces.at(1));
    return QStringLiteral("오후 %1:%2").arg(hour - 12).arg(pieces.at(1));
}

// True means the address was handed to the opener, not that an application has shown it.
bool openAttachment(const QString &filePath) {
    const auto target = LinkInText::linkTarget(filePath);
    if (!target)
        return false;
    LinkOpener::current().open(*target);
    return true;
}

QWidget *attachmentTile(int kind, const QString &filePath) {
    if (kind == 0)
        return new NetworkPicture(filePath);
    return new FileTile(kind == 1);
}

QWidget *getImageListChild(int kind, const QString &filePath) {
    QWidget *face = attachmentTile(kind, filePath);
    // Transparent to the mouse, the face leaves presses to the ink well around it, which holds the
    // tap action.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tile = new CInkWell(face, [filePath] { openAttachment(filePath); });
    tile->setObjectName(QStringLiteral("messageTile"));
    tile->setProperty("filePath", filePath);
    tile->setProperty("kind", kind);
    return tile;
}

// A view type that is neither a day nor the read marker becomes a bubble. A null controller gives
// a row without a veil. The veil is added once the row is complete, so that it lies on top.
QWidget *messageDetailListItem(const MessageData &row, int index, MessageDetailController *controller,
                               double fontSize) {
    QWidget *item = nullptr;
    if (row.viewType == ViewType::date)
        item = messageDetailBand(messageDetailDayText(row), QStringLiteral("messageDetailDay"));
    else if (row.viewType == ViewType::read)
        item = messageDetailBand(row.messageContent.value_or(QString()), QStringLiteral("messageDetailRead"));
    else
        item = messageBubbleRow(row, fontSize);
    item->setProperty("rowIndex", index);
    // The read marker is chosen with the run around it but carries no veil.
    if (controller && row.viewType != ViewType::read)
        new CaptureVeil(item, row, controller);
    return item;
}
