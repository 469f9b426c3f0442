#pragma once

#include "network/data/message_data.h"

#include <QString>
#include <QWidget>

class MessageDetailController;

// The rows of a conversation's bubble list, and the pieces the search and the reserved-message
// view build their bubbles of.

// Attachment kinds: 0 a picture ("png", "jpg" or "jpeg" as written, so "PNG" is not one), 1 a
// video (by the lower-cased extension), 2 any other file.
int checkExtension(const QString &fileExtension);
// The time of a sent bubble: "오전 9:05", "오후 0:30" (12 o'clock is 0); "" unless the text has a
// time part of three pieces.
QString getCallTime(const QString &sendDate);
// The tile of an attachment: the picture through the network image cache, or a grey box with a
// play mark (video) or a clip (file). A tap opens the address outside (http, https, mailto only).
QWidget *getImageListChild(int kind, const QString &filePath);
// Opens an attachment's address in an external application; false when it is not one we open.
bool openAttachment(const QString &filePath);

// One row: a day row, the read marker, or a bubble (right and light blue when the line sent it,
// else left and white) with its tiles, its text with links and its time below. Double tap, long
// press and right click copy the text. fontSize is the controller's, in scaled font units.
QWidget *messageDetailListItem(const marvik::data::MessageData &row, int index,
                               MessageDetailController *controller, double fontSize);
