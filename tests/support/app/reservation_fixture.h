#pragma once

#include "doubles/attachment_picker_double.h"
#include "doubles/modifier_keys_double.h"
#include "manual_clock.h"
#include "receivers_fixture.h"
#include "scoped.h"

#include "ui/custom/bottom_button.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/message/enter_to_send.h"
#include "ui/message/message_attachments.h"
#include "ui/message/message_reserve.h"
#include "ui/message/message_reserve_controller.h"

#include <QAbstractButton>
#include <QTemporaryDir>

// The seeded stand-in signed in (with the large group 207 of 150 cards and the reserved group
// message with an attachment), on a manual clock at 14:07:45 on 16 December 2026, with the
// application's own reservation screens; the recipients dialog and the message list's reload are
// recorded. Enter follows a double of the modifier keys and attachments come from a picker double.
struct ReservationFixture {
    static inline const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(14, 7, 45));
    static constexpr int groupSize = 150;

    explicit ReservationFixture(const TestCa &ca) : r(ca, seed()), hooks(reservationHooks()) {
        Clock::setCurrent(&clock);
        EnterToSend::setModifierKeys(keys);
        MessageAttachments::setPicker(picker);
        r.f.api.preference->setExpiredDate(QStringLiteral("2027-06-30"));
        r.f.api.preference->setClassInfo(QStringLiteral("1학년 3반"));
        r.f.api.preference->setSendNumber(QStringLiteral("0212345678"));
    }
    ~ReservationFixture() {
        r.f.api.settle();
        while (r.f.navigator.topDialog())
            r.f.navigator.pop();
        r.f.navigator.popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::setCurrent(nullptr);
        EnterToSend::setModifierKeys({});
        MessageAttachments::setPicker({});
    }

    static marvik::sandbox::SeedOptions seed() {
        marvik::sandbox::SeedOptions s;
        s.generatedContacts = groupSize;
        s.generatedGroupSize = groupSize;
        s.contactReservation = true;
        return s;
    }

    MessageServices reservationHooks() {
        MessageServices hooks = MessageServices::instance();
        hooks.showReserveReceiver = [this](const QVariantMap &arguments) { receivers << arguments; };
        hooks.openMessageReserveSend = previous.openMessageReserveSend;
        return hooks;
    }

    // The list, once its reservations are in.
    MessageReserve *openList() {
        MessageReserve::open();
        auto *page = qobject_cast<MessageReserve *>(r.f.navigator.topPage());
        if (!page || !r.f.api.settle())
            return nullptr;
        return page;
    }
    template <class W = QWidget> W *find(const QString &name) const {
        return r.f.navigator.findChild<W *>(name);
    }
    template <class W = QWidget> QList<W *> all(const QString &name) const {
        return r.f.navigator.findChildren<W *>(name);
    }
    QList<marvik::sandbox::RecordedRequest> requests(const char *path) const {
        return r.f.api.server->requestsTo(QString::fromLatin1(path));
    }
    QString file(const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }
    // A tap on a tap area, past the 300 ms of the previous one on the clock.
    void tap(QWidget *well) {
        auto *area = qobject_cast<CInkWell *>(well);
        QVERIFY2(area, "no tap area");
        clock.advance(400);
        area->tap();
        QCoreApplication::processEvents();
    }
    void tap(const QString &name) { tap(find(name)); }
    void tap(QAbstractButton *button) {
        QVERIFY(button);
        clock.advance(400);
        button->click();
        QCoreApplication::processEvents();
    }
    // A button of the message dialog on top ("popupConfirm", "popupNegative"); false without one.
    bool press(const QString &button) {
        auto *popup = qobject_cast<CommonPopup *>(r.f.navigator.topDialog());
        auto *area = popup ? popup->findChild<CInkWell *>(button) : nullptr;
        if (!area)
            return false;
        clock.advance(400);
        area->tap();
        QCoreApplication::processEvents();
        return true;
    }
    QString popupText() { return r.topPopupMessage(); }
    // Closes every dialog (the toasts).
    void closeDialogs() {
        while (r.f.navigator.topDialog())
            r.f.navigator.pop();
        QCoreApplication::processEvents();
    }

    // The defaults, taken before the receivers fixture put its own in.
    MessageServices previous = MessageServices::instance();
    ReceiversFixture r;
    ManualClock clock{start};
    std::shared_ptr<marvik::platform::ModifierKeysDouble> keys =
        std::make_shared<marvik::platform::ModifierKeysDouble>();
    std::shared_ptr<marvik::platform::AttachmentPickerDouble> picker =
        std::make_shared<marvik::platform::AttachmentPickerDouble>();
    QList<QVariantMap> receivers;
    Scoped<MessageServices> hooks;
    QTemporaryDir dir;
};

// One test CA, the design size, a fresh fixture for every test.
class ReservationSuite : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ReservationFixture> f;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        DesignUnits::update(QSize(324, 720));
    }
    void init() { f = std::make_unique<ReservationFixture>(*ca); }
    void cleanup() { f.reset(); }
};
