#include "ui/address/address_delete.h"

#include "core/get.h"
#include "ui/address/address_delete_controller.h"
#include "ui/address/address_search_field.h"
#include "ui/address/item_address_check.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/custom_text_field.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QVBoxLayout>

using marvik::data::AddressData;

void AddressDelete::open() {
    pushPage<AddressDelete>();
}

AddressDelete::AddressDelete(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addressDelete"));
    m_controller = Get::put<AddressDeleteController>();

    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("연락처 삭제")});
    QVBoxLayout *column = frame->column();

    const QPointer<AddressDeleteController> controller = m_controller;
    column->addWidget(AddressSearchField::build(m_field, [controller](const QString &typed) {
        if (controller)
            controller->delaySearch(typed);
    }));

    m_list = new PagedListView([this](int index) {
        if (!m_controller)
            return new QWidget;
        return itemAddressCheck(m_controller->addressList.rows().value(index), index);
    });
    m_list->setObjectName(QStringLiteral("addressDeleteList"));
    m_list->setBackgroundColor(VCColor::pageGrey());
    m_list->setEmptyText(AddressSearchField::noMatchText);
    m_list->setRowMargins(20, 12, 20, 20);
    column->addWidget(m_list, 1);
    bindPagedList(m_list, m_controller->addressList);

    CustomTextField *field = m_field;
    m_button =
        frame->addBottomButton(QStringLiteral("addressDeleteButton"), buttonTitle(0), [controller, field] {
            if (controller)
                controller->deleteAddress([field] { return field->text(); });
        });
    m_controller->selectedList.listen(
        m_button, [this](const QList<qint64> &ticked) { m_button->setLabel(buttonTitle(ticked.size())); });
}

AddressDelete::~AddressDelete() {
    Get::removeInstance(typeid(AddressDeleteController), m_controller);
}

QString AddressDelete::buttonTitle(qsizetype ticked) {
    return ticked == 0 ? QStringLiteral("삭제") : QStringLiteral("삭제(%1개 선택)").arg(ticked);
}
