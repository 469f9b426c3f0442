/*
 * Builds the popup that asks how a group is to be deleted and passes the answer on as a flag. The
 * chosen flag lives in a GroupDeleteOptionPopupController: a tap on a row writes it, both rows
 * listen to it and redraw their marks, and the confirm button reads it. The caller hears back
 * through onChosen from that button alone, so a popup closed in another way gives no answer.
 */
#include "ui/address/group/group_delete_option_popup.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/address/group/group_parts.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/common_popup.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The popup takes the whole width the dialog gives it, its height following from that width.
class OptionPanel : public QWidget {
public:
    OptionPanel() {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Asks the panel's layout, so a layout must be installed before the panel is measured;
    // groupDeleteOptionPopup does that right after making it.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

// Builds one tappable row whose mark follows the shared choice. The tap just sets the choice; the
// listener does the drawing, which is how the other row loses its tick in the same step.
QWidget *optionRow(GroupDeleteOptionPopupController *holder, const QString &flag, const QString &label,
                   const QString &name) {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(15), DesignUnits::w(20), DesignUnits::h(15));
    row->setSpacing(DesignUnits::w(10));
    auto *mark = new QWidget;
    auto *markLayout = new QVBoxLayout(mark);
    markLayout->setContentsMargins(0, 0, 0, 0);
    // Captures by value, since the listener goes on running after optionRow has returned.
    const auto showMark = [mark, markLayout, flag, name](const QString &choice) {
        // takeAt detaches the item but leaves its widget a child of mark, so both are deleted
        // here; otherwise old ticks would pile up. When the choice goes from "D" to "A", the "D"
        // row compares unequal and the "A" row equal, and each gets a new tick in that state.
        while (QLayoutItem *item = markLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        markLayout->addWidget(GroupParts::tick(choice == flag, name + QStringLiteral("Tick")));
        mark->setProperty("checked", choice == flag);
    };
    // Draws the starting state, so the row has its mark before the first tap.
    showMark(holder->choice());
    holder->choice.listen(mark, showMark);
    row->addWidget(mark);
    row->addWidget(rowText(label, 15, GroupParts::textColor, name + QStringLiteral("Text")), 1);
    const QPointer<GroupDeleteOptionPopupController> h(holder);
    auto *well = new CInkWell(
        face,
        [h, flag] {
            if (h)
                h->choice.set(flag);
        },
        GroupParts::tapIntervalMs);
    well->setObjectName(name);
    return well;
}

} // namespace

QWidget *groupDeleteOptionPopup(std::function<void(const QString &flag)> onChosen) {
    auto *holder = Get::put<GroupDeleteOptionPopupController>();
    // Must come before the rows are built, because they draw their first marks from this value.
    holder->choice.set(QStringLiteral("D"));

    auto *panel = withBackground(new OptionPanel, Qt::white);
    panel->setObjectName(QStringLiteral("groupDeleteOptionPopup"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, DesignUnits::h(20), 0, 0);
    column->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), DesignUnits::h(10));
    titleRow->addWidget(rowText(QStringLiteral("그룹 삭제 확인"), 23, GroupParts::textColor,
                                QStringLiteral("groupDeleteOptionTitle")));
    column->addLayout(titleRow);
    column->addWidget(optionRow(holder, QStringLiteral("D"), QStringLiteral("그룹만 삭제"),
                                QStringLiteral("groupDeleteOptionD")));
    column->addWidget(dividerLine(QStringLiteral("groupDeleteOptionLine")));
    column->addWidget(optionRow(holder, QStringLiteral("A"), QStringLiteral("그룹 및 그룹원 모두 삭제"),
                                QStringLiteral("groupDeleteOptionA")));
    const QPointer<GroupDeleteOptionPopupController> h(holder);
    const QPointer<QWidget> self(panel);
    auto *confirm = new BottomButton(QStringLiteral("확인"), [h, self, onChosen] {
        // Copied before the dialog closes, since closing can destroy the panel and with it the
        // holder of the choice.
        const QString flag = h ? h->choice() : QStringLiteral("D");
        if (self)
            if (Navigator *navigator = Navigator::showing(self))
                navigator->dialogOf(self).close();
        // Called after the close, so a dialog opened by the answer does not come up on top of this
        // one.
        if (onChosen)
            onChosen(flag);
    });
    confirm->setObjectName(QStringLiteral("groupDeleteOptionConfirm"));
    column->addWidget(confirm);
    // Ties the holder's registration to the panel's life, whichever way the popup ends.
    QObject::connect(panel, &QObject::destroyed, [h] {
        if (h)
            Get::removeInstance(typeid(GroupDeleteOptionPopupController), h);
    });
    return panel;
}

DialogHandle showGroupDeleteOptionPopup(std::function<void(const QString &flag)> onChosen) {
    return showSidePopup(groupDeleteOptionPopup(std::move(onChosen)));
}
