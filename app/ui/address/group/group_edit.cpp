/*
 * Lets the user change a group's name and take members out, keeping both edits in the controller
 * until the bottom button saves them. Text typed in the field flows into groupNameField, and a tap
 * on a delete icon moves a card from memberList to removedList. Changes to the rows come back
 * through a listener that rebuilds the list. The constructor registers the controller before it
 * builds the widgets, as they read their first values from it.
 */
#include "ui/address/group/group_edit.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_edit_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/popup_sheet.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

void GroupEdit::open(SharedGroup group) {
    pushPage<GroupEdit>(std::move(group));
}

GroupEdit::GroupEdit(SharedGroup group, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupEdit"));
    SessionEnd::holdsTeacherData<GroupEditController>();
    // The group is moved into the controller, so the parameter must not be used below this line.
    m_controller = Get::put<GroupEditController>(std::make_unique<GroupEditController>(std::move(group)));

    auto *frame =
        new ScreenFrame(this, GroupParts::pageBackground, {.appbarTitle = QStringLiteral("그룹 편집")});
    QVBoxLayout *column = frame->column();

    const QPointer<GroupEditController> c = m_controller;
    auto *nameRow = withBackground(new QWidget, Qt::white);
    auto *row = new QHBoxLayout(nameRow);
    row->setContentsMargins(0, 0, DesignUnits::w(15), 0);
    m_field = new CustomTextField(QStringLiteral("변경할 그룹명을 입력해주세요."), QMarginsF(20, 15, 10, 15),
                                  13, CustomTextField::Options{});
    m_field->setObjectName(QStringLiteral("groupEditName"));
    // Set before textChanged is connected, so the first fill is not written back as if it had been
    // typed.
    m_field->setText(m_controller->groupNameField());
    connect(m_field, &CustomTextField::textChanged, this, [c](const QString &value) {
        if (c)
            c->groupNameField.set(value);
    });
    row->addWidget(m_field, 1);
    auto *clear = new CInkWell(
        PopupSheets::image(QStringLiteral("assets/images/img_search_close.png"), 25,
                           QStringLiteral("groupEditClearIcon")),
        [this] { m_field->setText(QString()); }, GroupParts::tapIntervalMs);
    clear->setObjectName(QStringLiteral("groupEditClear"));
    row->addWidget(clear);
    column->addWidget(nameRow);
    column->addWidget(dividerLine(QStringLiteral("groupEditLine")));

    m_list = new PagedListView([this](int index) { return groupAddAddressDelete(index); });
    m_list->setObjectName(QStringLiteral("groupEditList"));
    m_list->setBackgroundColor(GroupParts::pageBackground);
    m_list->setRowMargins(10, 10, 10, 20);
    m_list->setEmptyText(emptyText);
    column->addWidget(m_list, 1);
    // Removals shrink the list, so every change builds the rows anew.
    m_list->resetRows(int(m_controller->memberList.rows().size()));
    m_controller->memberList.rows.listen(
        m_list, [this](const QList<AddressData> &rows) { m_list->resetRows(int(rows.size())); });
    // Loading goes on as the user scrolls, so the list may hold just part of the members. With the
    // controller as receiver, the connection ends when it is destroyed.
    connect(m_list, &PagedListView::lastRowReached, m_controller, [c] {
        if (c)
            c->memberList.loadNext();
    });

    frame->addBottomButton(QStringLiteral("groupEditDone"), QStringLiteral("완료"), 17, [c] {
        if (c)
            c->groupEdit();
    });
}

GroupEdit::~GroupEdit() {
    // The guarded pointer is null when the controller has already been removed, and then there is
    // nothing left to unregister.
    if (m_controller)
        Get::removeInstance(typeid(GroupEditController), m_controller);
}

// Builds the row for the card at this index. The card is read during the build alone; the tap
// handler keeps its clazzSeq instead of a reference, since the rows can change before the tap.
QWidget *GroupEdit::groupAddAddressDelete(int index) {
    if (!m_controller)
        return new QWidget;
    const AddressData &card = m_controller->memberList.rows().at(index);
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15), DesignUnits::h(12));
    row->addWidget(rowText(card.contactName.value_or(QString()), 13, GroupParts::textColor,
                           QStringLiteral("groupEditMemberName")),
                   1);
    const QPointer<GroupEditController> c = m_controller;
    auto *remove = new CInkWell(
        PopupSheets::image(QStringLiteral("assets/images/icon_delete.png"), 20,
                           QStringLiteral("groupEditDeleteIcon")),
        [c, clazzSeq = card.clazzSeq] {
            if (!c)
                return;
            const QList<AddressData> &rows = c->memberList.rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].clazzSeq == clazzSeq) {
                    // remove changes the very list that rows refers to and sets off the rebuild of
                    // the row widgets, so the handler returns at once without touching either
                    // again.
                    c->remove(i);
                    return;
                }
        },
        GroupParts::tapIntervalMs);
    remove->setObjectName(QStringLiteral("groupEditDelete"));
    row->addWidget(remove);
    return GroupParts::cardRow(card.viewType, face, QStringLiteral("groupAddAddressDelete"));
}
