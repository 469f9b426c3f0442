/*
 * Takes file paths from a picker, filters them, hands them to an upload form and draws small
 * previews of them. A pick comes back in a callback, passes through limited and replaces the
 * observable list; addUploadParts measures the files again before it adds any. The picker sits in
 * one slot shared by the whole process. FilePreview reads the image header in its constructor,
 * decodes the pixels on a pool thread and returns to the UI thread to fit and paint them.
 */
#include "ui/message/message_attachments.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "network/api/multipart_form.h"
#include "platform/attachment_picker_qt.h"
#include "ui/dialog/common_popup.h"
#include "util/app_settings.h"
#include "util/widgets/picture_reading.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

namespace {

// A function-local static is built on the first call, so using it does not depend on the order in
// which other statics start up.
std::shared_ptr<marvik::platform::AttachmentPicker> &pickerSlot() {
    static std::shared_ptr<marvik::platform::AttachmentPicker> slot;
    return slot;
}

// ".zip" for "a/b.ZIP"; empty when the name has no dot.
QString finalExtension(const QString &path) {
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and takes the whole path. Cutting
    // the folders first means "a.b/c" yields no extension rather than ".b/c".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The paths whose files are over the size limit now.
QStringList tooLargeOf(const QStringList &paths) {
    // A file of exactly the limit passes. QFileInfo reports size 0 for a file that does not exist,
    // so such a path is not listed either.
    QStringList tooLarge;
    for (const QString &path : paths)
        if (QFileInfo(path).size() > MessageAttachments::maxBytes())
            tooLarge << path;
    return tooLarge;
}

void refuseTooLarge(const QStringList &paths) {
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 1;
    showPopup(commonPopup(MessageAttachments::tooLargeText(names), options));
}

} // namespace

MessageAttachments::MessageAttachments(QObject *parent) : QObject(parent) {}

marvik::platform::AttachmentPicker &MessageAttachments::picker() {
    auto &slot = pickerSlot();
    // Made on first use, and again after setPicker was given a null pointer. The reference
    // returned here must not be kept across a setPicker call, which can destroy the picker behind
    // it.
    if (!slot)
        slot = std::make_shared<marvik::platform::QtAttachmentPicker>();
    return *slot;
}

void MessageAttachments::setPicker(std::shared_ptr<marvik::platform::AttachmentPicker> picker) {
    pickerSlot() = std::move(picker);
}

void MessageAttachments::getImage() {
    picker().pickImages(this, [this](const QStringList &paths) {
        QStringList pictures = paths;
        // Empty paths go first, so they neither take one of the three places nor set off the count
        // popup.
        pictures.removeAll(QString());
        attachments.set(limited(pictures, QStringLiteral("사진은 3개까지 선택 가능합니다.")));
    });
}

void MessageAttachments::getCamera() {
    picker().takePicture(this, [this](const QString &path) {
        // There is one path at most, so the count popup cannot appear and its text can stay empty.
        attachments.set(limited(path.isEmpty() ? QStringList() : QStringList{path}, QString()));
    });
}

void MessageAttachments::getFiles() {
    picker().pickFiles(this, [this](const std::optional<QStringList> &paths) {
        // No value means the chooser was cancelled. An empty list is a different answer: it goes
        // on and clears the attachments.
        if (!paths)
            return;
        // Refused extensions are dropped before limited counts, so five picked files of which two
        // are ".zip" leave three and bring no count popup.
        QStringList accepted;
        for (const QString &path : *paths)
            if (!path.isEmpty() && isPossibleExtension(path))
                accepted << path;
        attachments.set(limited(accepted, QStringLiteral("파일은 3개까지 선택 가능합니다.")));
    });
}

qint64 MessageAttachments::maxBytes() {
    // Widened before the multiplication: 2097152 KiB times 1024 is 2147483648, one more than a
    // 32-bit int holds.
    return qint64(AppSettings::current().attachmentMaxKiB) * 1024;
}

QString MessageAttachments::tooLargeText(const QStringList &names) {
    const qint64 kib = AppSettings::current().attachmentMaxKiB;
    // Only whole megabytes are shown as MB: 3072 gives "3MB", while 1500 stays "1500KB".
    const QString limit =
        kib % 1024 == 0 ? QStringLiteral("%1MB").arg(kib / 1024) : QStringLiteral("%1KB").arg(kib);
    return QStringLiteral("첨부 파일은 %1까지 보낼 수 있습니다.\n%2").arg(limit, names.join(u'\n'));
}

QStringList MessageAttachments::limited(QStringList paths, const QString &tooMany) {
    // Only the size is asked here; the bytes are read while the send goes out.
    const QStringList tooLarge = tooLargeOf(paths);
    // Size is settled before the count. Four picked files with one too large leave three, so only
    // the size popup shows; with five, both popups come, the size one first.
    if (!tooLarge.isEmpty()) {
        paths.removeIf([&tooLarge](const QString &path) { return tooLarge.contains(path); });
        refuseTooLarge(tooLarge);
    }
    if (paths.size() <= maxCount)
        return paths;
    // Only our own popup: whatever dialog is open stays.
    QTimer::singleShot(500, this, [tooMany] {
        CommonPopupOptions options;
        options.isPositive = false;
        options.buttonNum = 1;
        showPopup(commonPopup(tooMany, options));
    });
    // The shortened list is returned at once, while the popup is still waiting on its timer. The
    // timer therefore holds its own copy of the text, and it is dropped if this object goes first.
    paths.resize(maxCount);
    return paths;
}

void MessageAttachments::remove(int index) {
    if (index < 0 || index >= attachments().size())
        return;
    attachments.update([index](QStringList &list) { list.removeAt(index); });
}

bool MessageAttachments::addUploadParts(MultipartForm &form) const {
    // A file may have grown since it was picked.
    if (const QStringList tooLarge = tooLargeOf(attachments()); !tooLarge.isEmpty()) {
        refuseTooLarge(tooLarge);
        return false;
    }
    for (const QString &path : attachments())
        form.addFile(QStringLiteral("uploadFile"), path, "image");
    return true;
}

bool MessageAttachments::isPossibleExtension(const QString &path) {
    // Entries need their dot and lower case, because that is how finalExtension returns them; any
    // other spelling would never match. Only the last extension counts, so "a.tar.gz" is refused
    // for its ".gz". A name without a dot gives an empty string, which is not in the set, and is
    // accepted.
    static const QSet<QString> refused = {
        QStringLiteral(".ade"),     QStringLiteral(".adp"),        QStringLiteral(".apk"),
        QStringLiteral(".appx"),    QStringLiteral(".appxbundle"), QStringLiteral(".bat"),
        QStringLiteral(".cab"),     QStringLiteral(".chm"),        QStringLiteral(".cmd"),
        QStringLiteral(".com"),     QStringLiteral(".cpl"),        QStringLiteral(".diagcab"),
        QStringLiteral(".diagcfg"), QStringLiteral(".diagpack"),   QStringLiteral(".dll"),
        QStringLiteral(".dmg"),     QStringLiteral(".ex"),         QStringLiteral(".ex_"),
        QStringLiteral(".exe"),     QStringLiteral(".hta"),        QStringLiteral(".img"),
        QStringLiteral(".ins"),     QStringLiteral(".ios"),        QStringLiteral(".jsp"),
        QStringLiteral(".jar"),     QStringLiteral(".jnlp"),       QStringLiteral(".js"),
        QStringLiteral(".jse"),     QStringLiteral(".lib"),        QStringLiteral(".lnk"),
        QStringLiteral(".mde"),     QStringLiteral(".msc"),        QStringLiteral(".msi"),
        QStringLiteral(".msix"),    QStringLiteral(".msixbundle"), QStringLiteral(".msp"),
        QStringLiteral(".mst"),     QStringLiteral(".nsh"),        QStringLiteral(".pif"),
        QStringLiteral(".ps1"),     QStringLiteral(".scr"),        QStringLiteral(".sct"),
        QStringLiteral(".shb"),     QStringLiteral(".sys"),        QStringLiteral(".vb"),
        QStringLiteral(".vbe"),     QStringLiteral(".vbs"),        QStringLiteral(".vhd"),
        QStringLiteral(".vxd"),     QStringLiteral(".wsc"),        QStringLiteral(".wsf"),
        QStringLiteral(".wsh"),     QStringLiteral(".xll"),        QStringLiteral(".zip"),
        QStringLiteral(".tgz"),     QStringLiteral(".gz"),         QStringLiteral(".bz2"),
    };
    return !refused.contains(finalExtension(path));
}

bool MessageAttachments::isImageFile(const QString &path) {
    const QString extension = finalExtension(path);
    return extension == QLatin1String(".gif") || extension == QLatin1String(".png") ||
           extension == QLatin1String(".jpg");
}

QString MessageAttachments::checkFileName(const QString &path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // "cats.png" has 8 characters and stays whole; "vacation.png" has 12 and becomes "vaca...png",
    // two dots from the cut and one from the extension. The extension keeps its case here, unlike
    // in finalExtension.
    if (name.size() <= 8)
        return name;
    // The extension of the name itself, so a dot in a folder never reaches the chip.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(4) + QStringLiteral("..") + (dot < 0 ? QString() : name.mid(dot));
}

QWidget *MessageAttachments::getFilePreview(const QString &path, QWidget *parent) {
    return new FilePreview(path, parent);
}

FilePreview::FilePreview(const QString &path, QWidget *parent) : QWidget(parent) {
    // Comes before decode, which takes its target from the widget's current size.
    DesignUnits::follow(this, [this] { setFixedSize(DesignUnits::w(50), DesignUnits::w(50)); });
    if (MessageAttachments::isImageFile(path)) {
        // The header alone says whether it is a picture and how large.
        QImageReader reader(path);
        m_isPicture = PictureReading::readableSize(reader).isValid();
        if (m_isPicture)
            decode(path);
    }
    if (!m_isPicture)
        m_name = MessageAttachments::checkFileName(path);
}

QSize FilePreview::pixelSize() const {
    // Widget units times the screen's ratio: a tile of 50 at ratio 2 needs 100 pixels a side.
    return size() * devicePixelRatio();
}

void FilePreview::decode(const QString &path) {
    // Everything the worker needs is copied here on the UI thread. The worker never touches the
    // widget; it only carries the guarded pointer along.
    const QSize target = pixelSize();
    const QPointer<FilePreview> self(this);
    const QString name = MessageAttachments::checkFileName(path);
    QThreadPool::globalInstance()->start([self, path, target, name] {
        QImageReader reader(path);
        const QImage image = PictureReading::read(reader, target);
        // The result is posted to the application object, since the widget may be gone by then.
        // The guarded pointer is tested on the UI thread, where widgets are destroyed, so it
        // cannot become null between the test and the call.
        QMetaObject::invokeMethod(
            qApp,
            [self, image, name] {
                if (self)
                    self->decoded(image, name);
            },
            Qt::QueuedConnection);
    });
}

void FilePreview::decoded(const QImage &image, const QString &name) {
    if (image.isNull()) {
        // Its header read, its pixels did not: the name instead of a blank tile.
        m_isPicture = false;
        m_name = name;
        update();
        return;
    }
    // fit has to run before the signal, so that whoever hears pictureReady finds shownPicture
    // filled.
    m_decoded = image;
    fit();
    update();
    Q_EMIT pictureReady();
}

void FilePreview::fit() {
    // A resize can arrive before the decoding is done, and there is nothing to scale yet.
    if (m_decoded.isNull())
        return;
    // Scaling starts from m_decoded each time, so repeated resizes do not add up their losses. A
    // 100 by 50 picture in a 50 by 50 pixel tile becomes 50 by 25.
    const QSize target = m_decoded.size().scaled(pixelSize(), Qt::KeepAspectRatio);
    m_fitted = QPixmap::fromImage(
        target == m_decoded.size() ? m_decoded
                                   : m_decoded.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Without the ratio, a 100-pixel pixmap on a ratio 2 screen would be drawn 100 units wide
    // instead of 50.
    m_fitted.setDevicePixelRatio(devicePixelRatio());
}

void FilePreview::resizeEvent(QResizeEvent *) {
    fit();
}

void FilePreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // m_isPicture is already true while the pixels are being decoded; m_fitted is null until then
    // and the tile stays empty. Afterwards the picture is centred: one 25 high in a tile of 50
    // starts at 12.5.
    if (m_isPicture) {
        const QSizeF shown = m_fitted.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_fitted);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF9E9E9E));
    const int radius = DesignUnits::r(8);
    painter.drawRoundedRect(rect(), radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(DesignUnits::font(AppFonts::medium, 10));
    // One line: a name wider than the chip loses its middle, so its start and its extension show.
    const QRect box = rect().adjusted(1, 1, -1, -1);
    painter.drawText(box, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_name, Qt::ElideMiddle, box.width()));
}
