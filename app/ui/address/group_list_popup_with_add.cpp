/*
 * Lets the user pick a group for a normal contact, or type a name and create one, and hands the
 * result to whichever contact forms are registered. The controller loads the groups, adds the
 * new-group row and holds selection and typed name; the dialog redraws its rows whenever groupList
 * changes. Completing either passes the ticked group on at once, or creates the group, fetches the
 * list again and finds it by name. The dialog closes through a callback given to complete, which
 * runs only once a choice has gone through.
 */
#include "ui/address/group_list_popup_with_add.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/api/api_controller.h"
#include "ui/address/contact_form_view.h"
#include "ui/address/normal_contact_form.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/util.h"

#include <QPainter>

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using marvik::data::GroupData;

namespace {

// Every registered normal-contact form takes group.
void chooseForForms(const GroupData &group) {
    if (auto *add = Get::existing<AddressAddNormalController>())
        add->setGroup(group);
    if (auto *modify = Get::existing<AddressModifyNormalController>())
        modify->setGroup(group);
}

} // namespace

GroupListPopupWithAddController::GroupListPopupWithAddController() : m_api(Get::put<APIController>()) {}

GroupData GroupListPopupWithAddController::newGroupRow() {
    GroupData row;
    row.groupSeq = 0;
    row.groupName = QStringLiteral("새 그룹 추가");
    // This marker, not the zero groupSeq, is how loading, completing and drawing recognise the
    // new-group row, so no other row in the list may carry it.
    row.viewType = QStringLiteral("bottom");
    return row;
}

// Either field is enough to disable: a "STUDENT" group is disabled whatever its section. A group
// with neither field stays selectable.
bool GroupListPopupWithAddController::isDisabledGroup(const GroupData &group) {
    const QString type = group.groupType.value_or(QString());
    return group.groupSection == QStringLiteral("SCHOOL") || type == QLatin1String("STUDENT") ||
           type == QLatin1String("GUARDIAN1") || type == QLatin1String("GUARDIAN2");
}

void GroupListPopupWithAddController::loadData() {
    const QPointer<GroupListPopupWithAddController> self(this);
    m_api->groupList([self](const marvik::data::ResultGroupList &reply) {
        if (!self)
            return;
        // A reply without data is treated as an empty list, so the new-group row is still offered.
        QList<GroupData> rows = reply.resultData.value_or(QList<GroupData>());
        for (GroupData &row : rows)
            row.isDisabled = isDisabledGroup(row);
        // Taken before the new-group row is appended; afterwards the list is never empty.
        const bool empty = rows.isEmpty();
        rows.append(newGroupRow());
        if (!empty) {
            // The form's group shows ticked; the last matching row becomes the form's group.
            const auto preselect = [&rows](NormalContactForm *form) {
                if (!form)
                    return;
                const GroupData current = form->currentGroup();
                for (GroupData &row : rows) {
                    if (row.viewType == QLatin1String("bottom"))
                        continue;
                    // Matches by name and type, not by groupSeq. An absent value equals an empty
                    // one, so a group without a type matches a form whose group has an empty type.
                    if (row.groupName.value_or(QString()) == current.groupName.value_or(QString()) &&
                        row.groupType.value_or(QString()) == current.groupType.value_or(QString())) {
                        row.isSelected = true;
                        GroupData chosen = row;
                        // The tick belongs to the chooser's row only; the group given to the form
                        // is stored without it.
                        chosen.isSelected = false;
                        form->setGroup(chosen);
                    }
                }
            };
            preselect(Get::existing<AddressAddNormalController>());
            preselect(Get::existing<AddressModifyNormalController>());
        }
        // Published once, after the ticks are set, so the first drawing of the loaded rows already
        // shows the form's group.
        self->groupList.update([&rows](QList<GroupData> &shown) { shown = rows; });
    });
}

void GroupListPopupWithAddController::select(qsizetype index) {
    // Works on a copy and publishes it in one update, so listeners never see two rows ticked or
    // none halfway through.
    QList<GroupData> rows = groupList();
    if (index < 0 || index >= rows.size() || rows[index].isDisabled)
        return;
    // Clears every other tick, including one that loadData set for a form. With three rows and
    // index 1 the result is false, true, false.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].isSelected = i == index;
    groupList.update([&rows](QList<GroupData> &shown) { shown = rows; });
}

// Calls close at once for an existing group, and after the server's replies for a new one. With no
// row ticked, or the new-group row ticked and a blank name, it shows a toast and close is not
// called.
void GroupListPopupWithAddController::complete(std::function<void()> close) {
    const QList<GroupData> rows = groupList();
    if (std::none_of(rows.begin(), rows.end(), [](const GroupData &r) { return r.isSelected; })) {
        Util::showToast(nothingChosen);
        return;
    }
    for (const GroupData &row : rows) {
        if (!row.isSelected)
            continue;
        if (row.viewType == QLatin1String("bottom")) {
            // Trimmed before the test, so a name of spaces alone counts as missing.
            if (groupName().trimmed().isEmpty())
                Util::showToast(nameMissing);
            else
                addGroup(std::move(close));
            // Leaves the loop here because close may have been moved into addGroup and must not be
            // called below.
            return;
        }
        GroupData chosen = row;
        chosen.isSelected = false;
        chooseForForms(chosen);
    }
    close();
}

void GroupListPopupWithAddController::addGroup(std::function<void()> close) {
    // Trimmed again because the same text is sent to the server and later compared with the group
    // names that come back.
    const QString name = groupName().trimmed();
    const QPointer<GroupListPopupWithAddController> self(this);
    m_api->groupAdd(name, [self, name, close](const marvik::data::ResultCommon &) {
        if (!self)
            return;
        // The reply to groupAdd is not used for the group's data, so the list is fetched again to
        // get the full record. If several groups share the name, each is set in turn and the last
        // one stays. close runs even when no name matches.
        self->m_api->groupList([name, close](const marvik::data::ResultGroupList &reply) {
            for (const GroupData &group : reply.resultData.value_or(QList<GroupData>()))
                if (group.groupName.value_or(QString()) == name)
                    chooseForForms(group);
            close();
        });
    });
}

namespace {

class GroupListPopupWithAdd : public QWidget {
public:
    explicit GroupListPopupWithAdd(GroupListPopupWithAddController *controller) : m_controller(controller) {
        setObjectName(QStringLiteral("groupListPopupWithAdd"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *title = ContactFormView::text(QStringLiteral("그룹선택"), 23, QColor(0xFF141414),
                                            QStringLiteral("groupListWithAddTitle"));
        // The text paints from its own edge, so the margins sit on a box around it.
        m_title = new QWidget;
        auto *titleRow = new QHBoxLayout(m_title);
        titleRow->setContentsMargins(DesignUnits::w(20), DesignUnits::h(22), DesignUnits::w(20),
                                     DesignUnits::h(8));
        titleRow->addWidget(title);
        column->addWidget(m_title);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("groupListWithAddScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(m_scroll, 1);
        // For a new group the close callback runs after two server replies, by which time the
        // dialog may be gone.
        const QPointer<QWidget> self(this);
        auto *done = new BottomButton(QStringLiteral("완료"), [this, self] {
            if (m_controller)
                m_controller->complete([self] {
                    if (!self)
                        return;
                    if (Navigator *navigator = Navigator::showing(self))
                        navigator->dialogOf(self).close();
                });
        });
        done->setObjectName(QStringLiteral("groupListWithAddDone"));
        column->addWidget(done);
        showRows();
        // The dialog is the listener's context, and each change rebuilds all rows instead of
        // altering the old ones.
        controller->groupList.listen(this, [this](const QList<GroupData> &) { showRows(); });
    }

    // As wide as the dialog's inset allows; as high as its rows, at most 600 units, the rows
    // scrolling beyond. The height follows the rows as they arrive, not the width.
    QSize sizeHint() const override {
        // The scroll area's content is measured directly, since the dialog should grow with its
        // rows until the limit. If title, rows and button come to 450 units the hint is 450; at
        // 900 it is 600 and the rows scroll.
        const int rows = m_scroll->widget() ? m_scroll->widget()->sizeHint().height() : 0;
        const int height = m_title->sizeHint().height() + rows + DesignUnits::h(BottomButton::height);
        return {DesignUnits::w(284), std::min(height, DesignUnits::h(600))};
    }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }

private:
    void showRows() {
        auto *rows = new QWidget;
        rows->setAutoFillBackground(true);
        QPalette palette = rows->palette();
        palette.setColor(QPalette::Window, Qt::white);
        rows->setPalette(palette);
        auto *layout = new QVBoxLayout(rows);
        layout->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), DesignUnits::h(8));
        layout->setSpacing(0);
        for (qsizetype i = 0; i < m_controller->groupList().size(); ++i)
            layout->addWidget(itemGroupPopupListWithAdd(m_controller, i));
        layout->addStretch(1);
        // The typed group name survives the redraw: it lives in the controller.
        // Later: the tap that asked for the redraw is still running inside the old rows.
        if (QWidget *old = m_scroll->takeWidget()) {
            // Hidden at once because the deletion waits for the event loop.
            old->hide();
            old->deleteLater();
        }
        m_scroll->setWidget(rows);
        // The size hint depends on the rows just replaced, so the surrounding layout has to ask
        // for it again.
        updateGeometry();
    }

    QPointer<GroupListPopupWithAddController> m_controller;
    QWidget *m_title;
    QScrollArea *m_scroll;
};

} // namespace

// Draws the row as it is now; a later change of selection shows only through the dialog's rebuild.
// index must be within groupList.
QWidget *itemGroupPopupListWithAdd(GroupListPopupWithAddController *controller, qsizetype index) {
    const GroupData row = controller->groupList().at(index);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("groupWithAddRow"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<GroupListPopupWithAddController> c(controller);
    // Only the check face is tappable. The name input below lies outside it, so typing a name does
    // not tick the new-group row.
    auto *tap = new CInkWell(
        ContactFormView::checkFace(row.isSelected, row.groupName.value_or(QString()), 13,
                                   row.isDisabled ? QColor(0xFF888888) : QColor(0xFF141414),
                                   QStringLiteral("groupWithAdd")),
        [c, index] {
            if (c)
                c->select(index);
        },
        300);
    tap->setObjectName(QStringLiteral("groupWithAddTap"));
    column->addWidget(tap);
    if (row.viewType == QLatin1String("bottom")) {
        CustomTextField *input =
            ContactFormView::nameInput(QStringLiteral("groupWithAddName"), QStringLiteral("그룹명 입력"));
        // Ties the field to groupName in the controller, where complete reads it.
        ContactFormView::bind(input, controller->groupName, [c](const QString &t) {
            if (c)
                c->groupName.set(t);
        });
        column->addWidget(input);
    }
    column->addWidget(ContactFormView::divider());
    return box;
}

QWidget *groupListPopupWithAdd() {
    SessionEnd::holdsTeacherData<GroupListPopupWithAddController>();
    // The earlier controller goes first, so its ticks and typed name do not carry over to this
    // opening.
    Get::remove<GroupListPopupWithAddController>();
    auto *controller =
        Get::put<GroupListPopupWithAddController>(std::make_unique<GroupListPopupWithAddController>());
    return new GroupListPopupWithAdd(controller);
}

void showGroupListPopupWithAdd() {
    showSidePopup(groupListPopupWithAdd());
}
