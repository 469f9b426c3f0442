#pragma once

#include "network/data/message_data.h"

#include <QImage>
#include <QList>
#include <QWidget>

namespace marvik::platform {
class StandardFolders;
}

// A conversation row as a capture draws it: the live row's look at a fixed width on the list's
// grey, without veil, gestures or tap areas; the sent bubbles' time under both sides.
class MessageDetailListItem2 : public QWidget {
    Q_OBJECT
public:
    MessageDetailListItem2(const marvik::data::MessageData &row, int width, double fontSize,
                           QWidget *parent = nullptr);

    // Drawn off screen at the width and the height it needs, one pixel a logical unit.
    QImage picture();

private:
    int m_width;
};

namespace ConversationCapture {

// JPEG's own limit on either side.
inline constexpr int maximumHeight = 65535;
inline constexpr int rowsPerPicture = 50;

// The pictures, oldest first, in groups of at most 50 whose heights add up to no more than the
// limit (a taller single picture stands alone and is cut).
QList<QList<QImage>> groups(const QList<QImage> &pictures);
// Downloads, else the documents folder; empty when there is neither.
QString folder(const marvik::platform::StandardFolders &folders);
// Writes each group as "capture_<ms>.jpg" (quality 100) in the folder: the pictures one under the
// other on white, width wide. A name already taken moves on to the next millisecond, so nothing is
// replaced. The message for the teacher, or "" after any failure (files written before stay).
QString save(const QList<QImage> &pictures, int width, const QString &folder);

} // namespace ConversationCapture
