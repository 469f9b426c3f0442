#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

// Pictures are read at the size they are shown, never at their own when that is larger: the
// attachment tiles and the pictures of a conversation. The header alone says whether a picture
// may be read: a decoder that scales while it reads (JPEG, PNG) takes one of up to
// maxScaledPixels, a decoder that builds the picture whole first one of up to maxWholePixels.
// Whatever a decoder builds on the way is bounded by four bytes a pixel of maxWholePixels, so a
// picture it cannot scale while reading after all (a PNG of grey levels or of a palette), or a file
// whose header and data disagree, is refused beyond that.
namespace PictureReading {

inline constexpr qint64 maxScaledPixels = 200'000'000;
inline constexpr qint64 maxWholePixels = 4096 * 4096;

// The picture's own size from its header, or an invalid size when it is none or too large to read.
QSize readableSize(QImageReader &reader);
// The picture fitted into bound (its shape kept, never enlarged); null when it cannot be read.
QImage read(QImageReader &reader, const QSize &bound);

} // namespace PictureReading
