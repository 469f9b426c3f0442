#pragma once

#include "network/data/message_data.h"

#include <QColor>
#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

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
// The tile's face alone, with nothing to tap (a capture).
QWidget *attachmentTile(int kind, const QString &filePath);
// Opens an attachment's address in an external application; false when it is not one we open.
bool openAttachment(const QString &filePath);

// One row: a day row, the read marker, or a bubble (right and light blue when the line sent it,
// else left and white) with its tiles, its text with links and its time below. Double tap, long
// press and right click copy the text. fontSize is the controller's, in scaled font units. Day rows
// and bubbles carry the capture veil, shown while the row is in capture mode.
QWidget *messageDetailListItem(const marvik::data::MessageData &row, int index,
                               MessageDetailController *controller, double fontSize);

// Where a bubble row differs from the conversation's own (the search, a capture).
struct BubbleLook {
    // The bubble's text at the font size; the conversation's is the text with its links.
    std::function<QWidget *(const QString &text, double fontSize)> body;
    // In place of the side's colour (the search's current hit).
    std::optional<QColor> color;
    // The sent bubbles' time under received ones too.
    bool callTimeOnBothSides = false;
    // Copy gestures and tiles that open.
    bool interactive = true;
    // Space around the row and inside the bubble (units), where they differ from the conversation's.
    std::optional<QMarginsF> rowMargins;
    std::optional<QMarginsF> bubblePadding;
};
// What a bubble shows of a message's text: all of it up to bubbleTextMaxChars, else that much and
// "…", so a very long message costs a bounded layout. Copying and capture keep the whole text.
constexpr qsizetype bubbleTextMaxChars = 10000;
QString bubbleShownText(const QString &text);
// A message's bubble on its side with its tiles, its text and its time below.
QWidget *messageBubbleRow(const marvik::data::MessageData &row, double fontSize, const BubbleLook &look = {});
// "오늘", else the day with its weekday written out.
QString messageDetailDayText(const marvik::data::MessageData &row);
// A band across the list with its text centred in 12 units (day rows, the read marker).
QWidget *messageDetailBand(const QString &text, const QString &name);
