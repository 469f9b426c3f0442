#pragma once

// What the contact-form suites share: cards to modify, the dialogs on top, taps.
#include "core/widgets/navigator.h"
#include "network/data/address_data.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"

#include <QTest>

namespace forms {

// The texts are UTF-8; nullptr (or {}) stands for an empty one.
inline marvik::data::ContactMobile number(const char *mobile, const char *section, const char *mobileType,
                                          const char *groupType = nullptr, const char *nickname = nullptr) {
    marvik::data::ContactMobile n;
    n.contactMobile = QString::fromUtf8(mobile);
    n.groupSection = QString::fromUtf8(section);
    if (qstrlen(mobileType) > 0)
        n.contactMobileType = QString::fromUtf8(mobileType);
    if (qstrlen(groupType) > 0)
        n.groupType = QString::fromUtf8(groupType);
    n.contactNickname = QString::fromUtf8(nickname);
    return n;
}

inline marvik::data::AddressData card(const char *name, const QList<marvik::data::ContactMobile> &numbers,
                                      qint64 clazzSeq = 0, qint64 contactSeq = 0) {
    marvik::data::AddressData c;
    c.contactName = QString::fromUtf8(name);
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
