/*
 * Turns conversation rows into pictures and stacks the pictures into JPEG files. A row widget is
 * laid out at a fixed width and grabbed without appearing on screen; save() then splits the
 * finished pictures with groups(), paints each group on one canvas and passes it to writeJpeg()
 * before starting the next. No state is kept between calls, and the first failure ends the whole
 * save.
 */
#include "ui/message/message_detail_capture.h"

#include "core/clock.h"
#include "network/data/list_position.h"
#include "platform/standard_folders.h"
#include "ui/message/message_detail_list_item.h"
#include "util/cprint.h"
#include "util/widgets/vc_color.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

using marvik::data::MessageData;
namespace ViewType = marvik::data::ViewType;

namespace {

// Enough for every millisecond of a burst of captures.
constexpr int nameTries = 100000;

bool writeJpeg(const QImage &canvas, const QString &folder, QString &error) {
    qint64 ms = Clock::current().now().toMSecsSinceEpoch();
    // The name's number and the try count move together: if capture_1000.jpg is taken,
    // capture_1001.jpg is tried next.
    for (int tries = 0; tries < nameTries; ++tries, ++ms) {
        const QString path =
            folder + QStringLiteral("/capture_") + QString::number(ms) + QStringLiteral(".jpg");
        QFile file(path);
        // NewOnly: a capture never replaces another file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a taken name is worth another try. If the open failed and no such file exists,
            // the folder itself refuses the write, and every other name would fail as well.
            if (QFileInfo::exists(path))
                continue;
            error = path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(100);
        // The flush brings out write errors, such as a full disk, that the file's buffer would
        // otherwise hide until closing.
        if (writer.write(canvas) && file.flush()) {
            file.close();
            return true;
        }
        error = path + QStringLiteral(": ") + writer.errorString();
        file.close();
        // A half-written picture must not stay behind under a valid name.
        file.remove();
        return false;
    }
    error = folder + QStringLiteral(": no free name");
    return false;
}

} // namespace

MessageDetailListItem2::MessageDetailListItem2(const MessageData &row, int width, double fontSize,
                                               QWidget *parent)
    : QWidget(parent), m_width(width) {
    setObjectName(QStringLiteral("messageCaptureRow"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, VCColor::pageGrey());
    setPalette(grey);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *content = nullptr;
    if (row.viewType == ViewType::date) {
        content = messageDetailBand(messageDetailDayText(row), QStringLiteral("messageDetailDay"));
    } else if (row.viewType == ViewType::read) {
        content =
            messageDetailBand(row.messageContent.value_or(QString()), QStringLiteral("messageDetailRead"));
    } else {
        BubbleLook look;
        look.callTimeOnBothSides = true;
        look.interactive = false;
        content = messageBubbleRow(row, fontSize, look);
    }
    column->addWidget(content);
    setFixedWidth(width);
}

QImage MessageDetailListItem2::picture() {
    // The widget has to be shown for its layout and children to be set up as in a live row; the
    // attribute keeps it off the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    show();
    layout()->activate();
    // Wrapped text makes the height depend on the width, so the layout is asked for the height at
    // m_width before the size hint is used.
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(m_width) : sizeHint().height();
    resize(m_width, std::max(1, height));
    layout()->activate();
    QImage image = grab(rect()).toImage();
    // On a scaled display grab() returns device pixels: at a ratio of 2 a 400 x 60 row comes as
    // 800 x 120 and is brought back to 400 x 60.
    if (image.size() != size())
        image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With a ratio other than 1 the painter in save() would draw the picture smaller than the
    // height counted for it.
    image.setDevicePixelRatio(1);
    hide();
    return image;
}

namespace ConversationCapture {

QList<QList<QImage>> groups(const QList<QImage> &pictures) {
    QList<QList<QImage>> out;
    qint64 height = 0;
    for (const QImage &picture : pictures) {
        // 120 low rows give groups of 50, 50 and 20. Three pictures 30000 high give two groups,
        // since the third would bring the sum to 90000.
        if (out.isEmpty() || out.last().size() >= rowsPerPicture ||
            height + picture.height() > maximumHeight) {
            out.append(QList<QImage>());
            height = 0;
        }
        out.last().append(picture);
        height += picture.height();
    }
    return out;
}

QString folder(const marvik::platform::StandardFolders &folders) {
    const QString downloads = folders.downloads();
    return downloads.isEmpty() ? folders.documents() : downloads;
}

QString save(const QList<QImage> &pictures, int width, const QString &folder) {
    const auto fail = [](const QString &why) {
        cprint(QStringLiteral("capture failed: ") + why);
        return QString();
    };
    if (pictures.isEmpty() || width <= 0)
        return fail(QStringLiteral("nothing to draw"));
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return fail(QStringLiteral("no folder ") + folder);
    for (const QList<QImage> &group : groups(pictures)) {
        qint64 total = 0;
        for (const QImage &picture : group) {
            if (picture.isNull())
                return fail(QStringLiteral("a row could not be drawn"));
            total += picture.height();
        }
        // The sum passes the limit only for a group of one over-tall picture; what lies below the
        // canvas is clipped.
        QImage canvas(width, int(std::min<qint64>(total, maximumHeight)), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            // The inner block ends the painter before the canvas is read for writing.
            QPainter painter(&canvas);
            int top = 0;
            for (const QImage &picture : group) {
                painter.drawImage(QPoint(0, top), picture);
                top += picture.height();
            }
        }
        QString error;
        if (!writeJpeg(canvas, folder, error))
            return fail(error);
    }
    return folder + QStringLiteral(" 폴더에서 확인하실 수 있습니다.");
}

} // namespace ConversationCapture
