#pragma once

#include "ui/common/paged_list_view.h"
#include "ui/message/message_detail_pinch.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>

// Builds every built row of the list again (a new text size or search word).
inline void refreshBuiltRows(PagedListView *list) {
    QList<qsizetype> built;
    for (int i = 0; i < list->builtRowCount(); ++i)
        built << i;
    list->refreshRows(built);
}

// The bubble list of a conversation and of its search: the controller's messageList with row 0 at
// the bottom on the background colour, each row made by build(row, index, controller) while the
// controller lives and made again when fontSize changes, scrolling while scrollEnabled, and the
// pinch zoom of the text size.
template <class C, class Build>
PagedListView *makeBubbleList(C *controller, const QColor &background, Build build) {
    const QPointer<C> c(controller);
    auto *list = new PagedListView([c, build](int index) -> QWidget * {
        if (!c)
            return new QWidget;
        const auto &rows = c->messageList.rows();
        if (index < 0 || index >= rows.size())
            return new QWidget;
        return build(rows[index], index, *c);
    });
    list->setFromBottom(true);
    list->setBackgroundColor(background);
    list->setRowMargins(0, 8, 0, 8);
    new BubblePinchArea(list->scrollArea()->viewport(), controller->textSize, pinchTargetOf(controller));
    bindPagedList(list, controller->messageList);
    list->setScrollEnabled(controller->scrollEnabled());
    controller->scrollEnabled.listen(list, [list](bool on) { list->setScrollEnabled(on); });
    controller->fontSize.listen(list, [list](double) { refreshBuiltRows(list); });
    return list;
}
