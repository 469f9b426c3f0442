/*
 * Builds the form's body as a column of sections and leaves pointers to the inputs in the struct's
 * members. The inputs are tied to the controller's values while they are created, and the group
 * label follows currentGroup through a listener. The form must not be null.
 */
#include "ui/address/normal_form_fields.h"

#include "core/widgets/design_units.h"
#include "ui/address/contact_form_view.h"
#include "ui/address/group_list_popup_with_add.h"
#include "ui/address/normal_contact_form.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using marvik::data::GroupData;

namespace {

// The tap passes nothing to the popup; the chosen group comes back through the controller's
// currentGroup, which the label listens to.
QWidget *groupButton() {
    auto *face = new QLabel(QStringLiteral("그룹 선택"));
    face->setAlignment(Qt::AlignCenter);
    face->setFixedSize(DesignUnits::w(65), DesignUnits::h(30));
    face->setFont(DesignUnits::font(QStringLiteral("Medium"), 12));
    face->setStyleSheet(
        QStringLiteral("QLabel{background:#47B49E;color:white;border-radius:%1px}").arg(DesignUnits::r(4)));
    auto *well = new CInkWell(
        face, [] { showGroupListPopupWithAdd(); }, 300);
    well->setObjectName(QStringLiteral("groupChooseButton"));
    return well;
}

} // namespace

QWidget *NormalFormFields::build(NormalContactForm *form) {
    using namespace ContactFormView;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);
    column->addWidget(nameSection(name, form->name));
    // Table order is screen order. Each entry holds the address of a member pointer, so the loop
    // can fill that member; a further number needs an entry here and a place in chainEnter.
    const struct {
        const char *label;
        const char *objectName;
        Rx<QString> *value;
        CustomTextField **field;
    } numbers[] = {{"휴대폰", "mobileInput", &form->mobile, &mobile},
                   {"집", "homeInput", &form->home, &home},
                   {"회사", "companyInput", &form->company, &company},
                   {"기타", "etcInput", &form->etc, &etc}};
    for (const auto &n : numbers) {
        *n.field = numberInput(QString::fromUtf8(n.objectName));
        bindNumber(*n.field, *n.value);
        column->addWidget(section(QString::fromUtf8(n.label), *n.field));
    }
    // Placed after the loop because the number members are null until it has created them.
    chainEnter({name, mobile, home, company, etc});

    auto *groupRow = new QWidget;
    auto *row = new QHBoxLayout(groupRow);
    row->setContentsMargins(0, DesignUnits::h(6), 0, DesignUnits::h(6));
    group = text(form->currentGroup().groupName.value_or(QString()), 15, QColor(0xFF141414),
                 QStringLiteral("groupName"));
    row->addWidget(group, 1);
    row->addWidget(groupButton());
    // Copies the label pointer itself; capturing this would tie the callback to the lifetime of
    // the NormalFormFields object.
    form->currentGroup.listen(group, [label = group](const GroupData &chosen) {
        label->setText(chosen.groupName.value_or(QString()));
    });
    column->addWidget(section(QStringLiteral("그룹"), groupRow));
    return body;
}
