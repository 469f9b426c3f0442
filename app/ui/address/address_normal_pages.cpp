/*
 * Builds the pages that add and edit a general contact from one shared body. Each page's
 * constructor obtains its controller, has the body's inputs bound to that form, and passes the
 * body to the add or modify layout of the base page. The inputs write to the form's observable
 * values, while the group label follows the form's current group. The open functions push a page
 * only when a navigator exists.
 */
#include "ui/address/address_normal_pages.h"

#include "core/design_units.h"
#include "core/navigator.h"
#include "ui/address/contact_form_view.h"
#include "ui/address/general_contact_form.h"
#include "ui/address/group_list_popup_with_add.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "util/navigation_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using marvik::data::GroupData;

namespace {

QWidget *groupButton() {
    auto *face = new QLabel(QStringLiteral("그룹 선택"));
    face->setAlignment(Qt::AlignCenter);
    face->setFixedSize(DesignUnits::w(65), DesignUnits::h(30));
    face->setFont(DesignUnits::font(QStringLiteral("Medium"), 12));
    face->setStyleSheet(
        QStringLiteral("QLabel{background:#47B49E;color:white;border-radius:%1px}").arg(DesignUnits::r(4)));
    // The popup gets neither the form nor the row, so a tap changes no text here; the label waits
    // for currentGroup to change.
    auto *well = new CInkWell(
        face, [] { showGroupListPopupWithAdd(); }, 300);
    well->setObjectName(QStringLiteral("groupChooseButton"));
    return well;
}

// Fills the caller's fields through the reference while building, so the page must already hold
// its controller and can use its fields once this returns.
QWidget *buildNormalBody(GeneralContactForm *form, NormalFormFields &fields) {
    using namespace ContactFormView;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);
    fields.name = nameInput(QStringLiteral("nameInput"));
    bind(fields.name, form->name, [form](const QString &t) { form->name.set(t); });
    column->addWidget(section(QStringLiteral("이름"), fields.name));
    const struct {
        const char *label;
        const char *objectName;
        Rx<QString> *value;
        CustomTextField **field;
    } numbers[] = {{"휴대폰", "mobileInput", &form->mobile, &fields.mobile},
                   {"집", "homeInput", &form->home, &fields.home},
                   {"회사", "companyInput", &form->company, &fields.company},
                   {"기타", "etcInput", &form->etc, &fields.etc}};
    // Each entry carries the address of a form value and of a field pointer, so one pass creates
    // the input, stores it and binds it: the first pass sets fields.mobile and ties it to
    // form->mobile.
    for (const auto &n : numbers) {
        *n.field = numberInput(QString::fromUtf8(n.objectName));
        bindNumber(*n.field, *n.value);
        column->addWidget(section(QString::fromUtf8(n.label), *n.field));
    }
    // Has to follow the loop, since the four number pointers are null until it has stored them.
    chainEnter({fields.name, fields.mobile, fields.home, fields.company, fields.etc});

    auto *groupRow = new QWidget;
    auto *row = new QHBoxLayout(groupRow);
    row->setContentsMargins(0, DesignUnits::h(6), 0, DesignUnits::h(6));
    // Shows the group held at build time, or an empty text when it has no name; later changes come
    // through the listener below.
    fields.group = text(form->currentGroup().groupName.value_or(QString()), 15, QColor(0xFF141414),
                        QStringLiteral("groupName"));
    row->addWidget(fields.group, 1);
    row->addWidget(groupButton());
    // The label pointer is copied into the callback, which therefore doesn't depend on the fields
    // reference after this function ends.
    form->currentGroup.listen(fields.group, [label = fields.group](const GroupData &group) {
        label->setText(group.groupName.value_or(QString()));
    });
    column->addWidget(section(QStringLiteral("그룹"), groupRow));
    return body;
}

} // namespace

void AddressAddNormal::open(const QVariantMap &arguments, ResultCallback onClosed) {
    // Without a navigator no page is created and onClosed is dropped without being called.
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new AddressAddNormal(arguments), std::move(onClosed));
}

AddressAddNormal::AddressAddNormal(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressAddNormalController>(arguments)) {
    setObjectName(QStringLiteral("addressAddNormal"));
    buildAdd(buildNormalBody(m_controller, m_fields), QStringLiteral("일반 연락처 등록"), m_controller,
             &AddressAddNormalController::addNormal);
}

void AddressModifyNormal::open(const QVariantMap &arguments) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new AddressModifyNormal(arguments));
}

AddressModifyNormal::AddressModifyNormal(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressModifyNormalController>(arguments)) {
    setObjectName(QStringLiteral("addressModifyNormal"));
    buildModify(buildNormalBody(m_controller, m_fields), QStringLiteral("일반 연락처 수정"), m_controller);
}
