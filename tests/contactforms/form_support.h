#pragma once

// What the contact-form suites share: cards to modify, the dialogs on top, taps.
#include "core/navigator.h"
#include "network/data/address_data.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"

#include <QTest>

namespace forms {

inline marvik::data::ContactMobile number(const QString &mobile, const QString &section,
                                          const QString &mobileType, const QString &groupType = {},
                                          const QString &nickname = {}) {
    marvik::data::ContactMobile n;
    n.contactMobile = mobile;
    n.groupSection = section;
    if (!mobileType.isEmpty())
        n.contactMobileType = mobileType;
    if (!groupType.isEmpty())
        n.groupType = groupType;
    n.contactNickname = nickname;
    return n;
}

inline marvik::data::AddressData card(const QString &name, const QList<marvik::data::ContactMobile> &numbers,
                                      qint64 clazzSeq = 0, qint64 contactSeq = 0) {
    marvik::data::AddressData c;
    c.contactName = name;
    c.contactMobileList = numbers;
    c.clazzSeq = clazzSeq;
    c.contactSeq = contactSeq;
    return c;
}

inline QString messageOf(QWidget *dialog) {
    auto *text = dialog ? dialog->findChild<CustomText *>(QStringLiteral("popupMessage")) : nullptr;
    return text ? text->text() : QString();
}

// Taps and waits out the tap area's 300 ms.
inline void tap(QWidget *well) {
    QVERIFY(well);
    QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::qWait(320);
}

inline void press(Navigator &navigator, const char *button) {
    QWidget *dialog = navigator.topDialog();
    QVERIFY(dialog);
    tap(dialog->findChild<CInkWell *>(QString::fromLatin1(button)));
}

} // namespace forms
