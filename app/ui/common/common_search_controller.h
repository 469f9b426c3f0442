#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/address_data.h"

#include <QList>

// The search controller the root screen registers at start-up. It holds a page and a page size and
// sends nothing; the search screen has its own controller.
class CommonSearchController : public Controller {
    Q_OBJECT
public:
    void onInit() override;

    Rx<qint64> page{1};
    Rx<qint64> size{100};
    Rx<QList<marvik::data::AddressData>> addressList;
};
