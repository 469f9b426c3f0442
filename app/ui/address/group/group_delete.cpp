/*
 * Builds the screen where groups are ticked for deletion, with a select-all switch above the list.
 * The controller owns the groups, their ticks and the select-all flag, and the widgets redraw when
 * these change. Taps and the delete button only call the controller. The screen removes the
 * controller when it is destroyed.
 */
#include "ui/address/group/group_delete.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_delete_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/row_parts.h"
#include "ui/listitem/group/item_group_check_list.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::GroupData;

void GroupDelete::open() {
    pushPage<GroupDelete>();
}

GroupDelete::GroupDelete(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupDelete"));
    SessionEnd::holdsTeacherData<GroupDeleteController>();
    m_controller = Get::put<GroupDeleteController>();

    auto *frame =
        new ScreenFrame(this, GroupParts::pageBackground, {.appbarTitle = QStringLiteral("그룹 삭제")});
    QVBoxLayout *column = frame->column();

    const QPointer<GroupDeleteController> c = m_controller;
    auto *allFace = new QWidget;
    auto *allRow = new QHBoxLayout(allFace);
    allRow->setContentsMargins(DesignUnits::w(10), DesignUnits::h(10), DesignUnits::w(15),
                               DesignUnits::h(10));
    allRow->setSpacing(DesignUnits::w(6));
    // A fixed holder for the tick image. Its content is replaced on each change, while the holder
    // keeps its place in the row and serves as the listener's anchor.
    auto *allMark = new QWidget;
    auto *markLayout = new QVBoxLayout(allMark);
    markLayout->setContentsMargins(0, 0, 0, 0);
    const auto showAll = [allMark, markLayout](bool on) {
        // takeAt() only detaches the layout item, so the old tick and its item are both deleted by
        // hand. Otherwise old ticks would pile up beside the new one. The loop ends when takeAt()
        // returns null on the empty layout.
        while (QLayoutItem *item = markLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        markLayout->addWidget(GroupParts::tick(on, QStringLiteral("groupDeleteAllTick")));
        allMark->setProperty("checked", on);
    };
    allMark->setObjectName(QStringLiteral("groupDeleteAllMark"));
    // Draws the starting state once, and the listener below repeats it for later changes of the
    // flag.
    showAll(m_controller->isAllSelected());
    m_controller->isAllSelected.listen(allMark, showAll);
    allRow->addWidget(allMark);
    allRow->addWidget(rowText(QStringLiteral("전체 선택"), 13, GroupParts::textColor,
                              QStringLiteral("groupDeleteAllText")));
    // The well wraps the mark and the text together, so a tap on either toggles the selection.
    auto *allTap = new CInkWell(
        allFace,
        [c] {
            if (!c)
                return;
            // The flag is flipped before allSelect(), which receives no argument and so cannot be
            // told the new state by this call.
            c->isAllSelected.set(!c->isAllSelected());
            c->allSelect();
        },
        GroupParts::tapIntervalMs);
    allTap->setObjectName(QStringLiteral("groupDeleteAll"));
    auto *allLine = new QHBoxLayout;
    allLine->addStretch(1);
    allLine->addWidget(allTap);
    column->addLayout(allLine);

    // Rows are built on demand from the controller's current groups. If the controller is gone,
    // the list still gets a widget, an empty one, instead of null.
    m_list = new PagedListView([c](int index) -> QWidget * {
        return c ? itemGroupCheckList(c->groups().at(index), index) : new QWidget;
    });
    m_list->setObjectName(QStringLiteral("groupDeleteList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 0, 10, 20);
    column->addWidget(m_list, 1);
    m_list->resetRows(int(m_controller->groups().size()));
    // With three groups shown, an update that still has three refreshes rows 0, 1 and 2, while one
    // with two resets the list to two rows. A reload with an unchanged count also takes the first
    // path, which is why it refreshes all rows and does not look for the changed tick.
    m_controller->groups.listen(m_list, [this](const QList<GroupData> &groups) {
        // Ticks change in place; a reload may change the count.
        if (groups.size() == m_list->rowCount()) {
            QList<qsizetype> all;
            for (qsizetype i = 0; i < groups.size(); ++i)
                all << i;
            m_list->refreshRows(all);
        } else {
            m_list->resetRows(int(groups.size()));
        }
    });

    frame->addBottomButton(QStringLiteral("groupDeleteDone"), QStringLiteral("삭제"), [c] {
        if (c)
            c->askDelete();
    });
}

GroupDelete::~GroupDelete() {
    // The guard skips the removal when the controller has already been destroyed, for example by
    // something other than this screen.
    if (m_controller)
        Get::removeInstance(typeid(GroupDeleteController), m_controller);
}
