#pragma once

#include "recordings_fixture.h"
#include "scoped.h"

#include "core/widgets/design_units.h"

#include "seeded_service.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/message_services.h"
#include "ui/message/select_receiver.h"
#include "ui/message/select_receiver_controller.h"

#include <QTest>

// The seeded stand-in with 230 generated cards ("홍길동 001"...) after the six seeded ones on the
// line, signed in, on a window navigator. The conversation and the new reservation are stand-in
// pages that keep the arguments they were opened with; the message list's page-1 reload counts.
struct ReceiversFixture {
    static constexpr int generated = 230;
    static inline const QString listPath = QStringLiteral("/contact/list/101");

    // A page in place of a screen that is built elsewhere.
    struct StandIn : QWidget {
        explicit StandIn(const QString &name, const QVariantMap &given) : arguments(given) {
            setObjectName(name);
        }
        QVariantMap arguments;
    };

    explicit ReceiversFixture(const TestCa &ca, const marvik::sandbox::SeedOptions &seeded = seed())
        : f(ca, seeded), home(homeHooks()), messages(messageHooks()) {
        f.api.server->clearRequests();
    }

    static marvik::sandbox::SeedOptions seed() {
        marvik::sandbox::SeedOptions s;
        s.generatedContacts = generated;
        return s;
    }

    HomeServices homeHooks() {
        HomeServices hooks = HomeServices::instance();
        hooks.openMessageDetail = [this](const QVariantMap &arguments) {
            conversations << arguments;
            f.navigator.push(new StandIn(QStringLiteral("messageDetail"), arguments));
        };
        return hooks;
    }
    MessageServices messageHooks() {
        MessageServices hooks = MessageServices::instance();
        hooks.openMessageReserveSend = [this](const QVariantMap &arguments) { reservations << arguments; };
        hooks.reloadMessageListNow = [this] { ++firstPageReloads; };
        return hooks;
    }

    // Opens the selection through its hook and waits for its first page.
    SelectReceiver *open(const QVariantMap &arguments = {}) {
        MessageServices::instance().openSelectReceiver(arguments);
        auto *page = qobject_cast<SelectReceiver *>(f.navigator.topPage());
        if (!page || !QTest::qWaitFor([page] { return page->controller()->list.totalPages() > 0; }, 5000))
            return nullptr;
        f.api.settle();
        return page;
    }

    // The message of the message dialog on top, without title ("" when there is none).
    QString topPopupMessage() const { return ::topPopupMessage(f.navigator); }
    void closeTopDialog() {
        if (f.navigator.topDialog())
            f.navigator.pop();
        QCoreApplication::processEvents();
    }

    // A tap, then past the tap areas' 300 ms.
    static void tap(QWidget *well) {
        QVERIFY(well);
        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(320);
    }

    QList<marvik::sandbox::RecordedRequest> listRequests() const {
        return f.api.server->requestsTo(listPath);
    }

    RecordingsFixture f;
    QList<QVariantMap> conversations;
    QList<QVariantMap> reservations;
    int firstPageReloads = 0;
    Scoped<HomeServices> home;
    Scoped<MessageServices> messages;
};

// The suites' life: one test CA, the window at the design size, a fresh fixture for every test.
class ReceiversSuite : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ReceiversFixture> f;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() { f = std::make_unique<ReceiversFixture>(*ca); }
    void cleanup() {
        f->f.api.settle();
        f.reset();
    }
};
