/*
 * Checks a picture's header size against a pixel limit, then decodes it no larger than the given
 * bound.
 */
#include "util/widgets/picture_reading.h"

#include <QImageReader>

namespace {

// Four bytes a pixel of the largest picture decoded whole, in MiB.
constexpr int allocationLimitMiB = int((PictureReading::maxWholePixels * 4 + (1 << 20) - 1) >> 20);

} // namespace

QSize PictureReading::readableSize(QImageReader &reader) {
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // Multiplied in 64 bits, because 100000 by 100000 overflows an int.
    const qint64 pixels = qint64(size.width()) * size.height();
    const qint64 most = reader.supportsOption(QImageIOHandler::ScaledSize) ? maxScaledPixels : maxWholePixels;
    return pixels <= most ? size : QSize();
}

QImage PictureReading::read(QImageReader &reader, const QSize &bound) {
    const QSize own = readableSize(reader);
    if (!own.isValid())
        return {};
    // This Qt limit is process-wide; here it is 64 MiB.
    reader.setAllocationLimit(allocationLimitMiB);
    // 10000 by 10 fitted into 100 by 100 would get height 0, hence the minimum of 1.
    if (own.width() > bound.width() || own.height() > bound.height())
        reader.setScaledSize(own.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}
