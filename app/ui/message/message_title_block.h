#pragma once

#include <QString>

class CustomText;
class QWidget;

// The two header lines of the message screens (conversation, new reservation, reservation view).
struct MessageTitleBlock {
    QWidget *block = nullptr;
    CustomText *title = nullptr;
    CustomText *subTitle = nullptr;

    // The subtitle shows only for a contact of one's own (not a group, a contact sequence) that
    // has one.
    void show(const QString &titleText, const QString &subTitleText, bool isGroup, qint64 contactSeq) const;
};

// The title (20 units, one line, cut with an ellipsis) over the grey subtitle (14 units), centred
// in the header's height. Object names: name + "TitleBlock", "Title", "SubTitle".
MessageTitleBlock messageTitleBlock(const QString &name);
