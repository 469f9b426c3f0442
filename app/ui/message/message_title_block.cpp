/*
 * Builds a two-line header and fills it later: messageTitleBlock lays out empty labels and returns
 * pointers to them, through which show writes the texts.
 */
#include "ui/message/message_title_block.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_text.h"

#include <QVBoxLayout>

namespace {

const QColor titleColor(0xFF141414);
const QColor subTitleColor(0xFF888888);

} // namespace

void MessageTitleBlock::show(const QString &titleText, const QString &subTitleText, bool isGroup,
                             qint64 contactSeq) const {
    title->setText(titleText);
    subTitle->setText(subTitleText);
    // A hidden line takes no room in the layout, so the title alone is then centred between the
    // two stretches.
    subTitle->setVisible(!isGroup && contactSeq != 0 && !subTitleText.isEmpty());
}

MessageTitleBlock messageTitleBlock(const QString &name) {
    MessageTitleBlock made;
    // Made without a parent, so the caller must place it; the labels become its children through
    // the layout.
    made.block = new QWidget;
    made.block->setObjectName(name + QStringLiteral("TitleBlock"));
    auto *lines = new QVBoxLayout(made.block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(DesignUnits::h(2));
    lines->addStretch(1);
    CustomTextStyle title;
    title.fontSize = 20;
    title.fontColor = titleColor;
    title.maxLine = 1;
    title.overflow = TextOverflow::Ellipsis;
    made.title = new CustomText(QString(), title);
    made.title->setObjectName(name + QStringLiteral("Title"));
    lines->addWidget(made.title);
    // The copy keeps the one-line limit and the ellipsis.
    CustomTextStyle sub = title;
    sub.fontSize = 14;
    sub.fontColor = subTitleColor;
    made.subTitle = new CustomText(QString(), sub);
    made.subTitle->setObjectName(name + QStringLiteral("SubTitle"));
    lines->addWidget(made.subTitle);
    lines->addStretch(1);
    return made;
}
