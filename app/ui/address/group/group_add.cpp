/*
 * Builds the screen for naming a new group and ties it to a controller that lives as long as the
 * screen. Typed text flows into the controller's groupNameField, and the bottom button calls
 * groupAdd(), which reads the name from there.
 */
#include "ui/address/group/group_add.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/address/group/group_add_controller.h"
#include "ui/address/group/group_parts.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"
#include "util/widgets/navigation_service.h"

#include <QVBoxLayout>

void GroupAdd::open() {
    pushPage<GroupAdd>();
}

GroupAdd::GroupAdd(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupAdd"));
    m_controller = Get::put<GroupAddController>();

    auto *frame = new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("새 그룹 추가")});
    QVBoxLayout *column = frame->column();

    m_field = new CustomTextField(QStringLiteral("추가할 그룹명을 입력해주세요."), QMarginsF(20, 15, 20, 15),
                                  13, CustomTextField::Options{});
    m_field->setObjectName(QStringLiteral("groupAddName"));
    // The callbacks hold the controller weakly, so typing or tapping after it has been removed
    // does nothing.
    const QPointer<GroupAddController> c = m_controller;
    connect(m_field, &CustomTextField::textChanged, this, [c](const QString &value) {
        if (c)
            c->groupNameField.set(value);
    });
    column->addWidget(m_field);
    column->addWidget(dividerLine(QStringLiteral("groupAddLine")));
    column->addStretch(1);
    frame->addBottomButton(QStringLiteral("groupAddDone"), QStringLiteral("완료"), [c] {
        if (c)
            c->groupAdd();
    });
    // Queued so that the focus is set after construction has finished and the event loop runs
    // again. Focus requested here directly would come before open() has put the page on screen.
    QMetaObject::invokeMethod(
        m_field,
        [field = QPointer<CustomTextField>(m_field)] {
            if (field && field->editor())
                field->editor()->setFocus();
        },
        Qt::QueuedConnection);
}

GroupAdd::~GroupAdd() {
    // Skipped when the controller is already gone. Passing the instance along with the type names
    // exactly the controller this screen was using.
    if (m_controller)
        Get::removeInstance(typeid(GroupAddController), m_controller);
}
