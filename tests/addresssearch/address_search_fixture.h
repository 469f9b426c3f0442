#pragma once

#include "recordings_fixture.h"

#include "core/get.h"
#include "seeded_service.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"

#include <QTest>

// The seeded stand-in with 230 generated cards ("홍길동 001"...) beside the six seeded ones on the
// line, signed in, on a window navigator.
struct AddressSearchFixture {
    static constexpr int generated = 230;
    static inline const QString listPath = QStringLiteral("/contact/list/101");

    explicit AddressSearchFixture(const TestCa &ca, marvik::sandbox::SeedOptions options = seed())
        : f(ca, options) {
        f.api.server->clearRequests();
    }

    static marvik::sandbox::SeedOptions seed() {
        marvik::sandbox::SeedOptions s;
        s.generatedContacts = generated;
        return s;
    }

    // The full-page searches (size 100), leaving out the dial pad's one-card lookups.
    QList<marvik::sandbox::RecordedRequest> searches() const {
        QList<marvik::sandbox::RecordedRequest> found;
        for (const auto &r : f.api.server->requestsTo(listPath))
            if (r.queryValue(QStringLiteral("size")) == QLatin1String("100"))
                found << r;
        return found;
    }
    QStringList searchedKeywords() const {
        QStringList keywords;
        for (const auto &r : searches())
            keywords << r.queryValue(QStringLiteral("keyword"));
        return keywords;
    }

    Navigator &navigator() { return f.navigator; }
    marvik::sandbox::SandboxServer &server() { return *f.api.server; }
    bool settle() { return f.api.settle(); }

    // The text of the message dialog on top ("" when there is none).
    QString topPopupMessage() {
        auto *popup = qobject_cast<CommonPopup *>(f.navigator.topDialog());
        if (!popup)
            return {};
        QStringList texts;
        for (CustomText *t : popup->findChildren<CustomText *>())
            texts << t->text();
        return texts.join(u'|');
    }

    static void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(320);
    }

    RecordingsFixture f;
};
