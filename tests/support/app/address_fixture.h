#pragma once

#include "recordings_fixture.h"

#include "controller/address/address_detail_renew_controller.h"
#include "ui/address/address_detail_renew.h"

#include <QTest>

// The seeded stand-in signed in (the recordings fixture), with the contact detail's ways in.
struct AddressFixture : RecordingsFixture {
    using RecordingsFixture::RecordingsFixture;

    // Opens the detail through its opener and waits for its first answer.
    AddressDetailRenew *openLoaded(const QVariantMap &arguments) {
        AddressDetailRenew::open(arguments);
        auto *page = qobject_cast<AddressDetailRenew *>(navigator.topPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller()->isLoaded(); }, 5000))
            return nullptr;
        api.settle();
        return page;
    }

    // A tap, then past the tap areas' 300 ms.
    static void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(320);
    }
};
