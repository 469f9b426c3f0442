#include "ui/address/address_delete.h"

#include "core/design_units.h"
#include "core/get.h"
#include "ui/address/address_delete_controller.h"
#include "ui/address/address_search_field.h"
#include "ui/address/item_address_check.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/custom/row_parts.h"
#include "ui/dialog/close_actions.h"
#include "util/vc_color.h"
#include "windows/stateful_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using marvik::data::AddressData;

namespace {
constexpr int tapIntervalMs = 300;
const QColor accent(0xFF47B49E);

} // namespace

AddressDelete::AddressDelete(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addressDelete"));
    m_controller = Get::put<AddressDeleteController>();

    auto *screen = withBackground(new QWidget, VCColor::pageGrey());
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MarvikAppbarOptions bar;
    bar.appbarTitle = QStringLiteral("연락처 삭제");
    const QPointer<QWidget> self(this);
    column->addWidget(new MarvikAppbar([self] { closePageIfTop(self); }, 0, bar));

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

    CustomTextStyle style;
    style.fontSize = 15;
    style.fontColor = Qt::white;
    style.align = Qt::AlignCenter;
    m_buttonText = new CustomText(buttonTitle(0), style);
    m_buttonText->setObjectName(QStringLiteral("addressDeleteButtonText"));
    m_buttonText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *face = withBackground(new QWidget, accent);
    face->setFixedHeight(DesignUnits::h(55));
    auto *faceRow = new QHBoxLayout(face);
    faceRow->addWidget(m_buttonText);
    CustomTextField *field = m_field;
    auto *button = new CInkWell(
        face,
        [controller, field] {
            if (controller)
                controller->deleteAddress([field] { return field->text(); });
        },
        tapIntervalMs);
    button->setObjectName(QStringLiteral("addressDeleteButton"));
    column->addWidget(button);
    m_controller->selectedList.listen(m_buttonText, [this](const QList<qint64> &ticked) {
        m_buttonText->setText(buttonTitle(ticked.size()));
    });

    StatefulWindow::wrap(this, screen);
}

AddressDelete::~AddressDelete() {
    Get::removeInstance(typeid(AddressDeleteController), m_controller);
}

QString AddressDelete::buttonTitle(qsizetype ticked) {
    return ticked == 0 ? QStringLiteral("삭제") : QStringLiteral("삭제(%1개 선택)").arg(ticked);
}
