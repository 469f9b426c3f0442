/*
 * Checks how controllers are registered, found and removed by type, and in which order their
 * life-cycle calls come. Probe controllers write each call to one shared log, and the tests
 * compare that log with the expected sequence. Registrations and log are global, so the log is
 * cleared before each test and the registry is emptied after it.
 */
#include "core/get.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct Events {
    QStringList log;
};
// Global because a probe may be deleted after the test body that made it has ended, and still has
// to log somewhere.
Events events;

// The number only makes separate types. The registry goes by type, so A and B can be registered
// side by side.
template <int N> class Probe : public Controller {
public:
    explicit Probe(QString tag = {}) : tag(std::move(tag)) {
        // this->tag is needed: the parameter of the same name has already been moved from.
        events.log << QStringLiteral("construct %1").arg(this->tag);
    }
    ~Probe() override { events.log << QStringLiteral("delete %1").arg(tag); }
    void onInit() override { events.log << QStringLiteral("init %1").arg(tag); }
    void onReady() override { events.log << QStringLiteral("ready %1").arg(tag); }
    void onClose() override { events.log << QStringLiteral("close %1").arg(tag); }
    QString tag;
};
using A = Probe<1>;
using B = Probe<2>;

} // namespace

class TstGet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { events.log.clear(); }
    void cleanup() {
        Get::reset();
        // Deferred deletions are delivered here, so that a probe's delete line cannot turn up in
        // the next test's log.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void putKeepsTheRegisteredInstance() {
        A *first = Get::put(std::make_unique<A>(QStringLiteral("first")));
        A *second = Get::put(std::make_unique<A>(QStringLiteral("second")));
        QCOMPARE(second, first);
        QCOMPARE(Get::find<A>(), first);
        // The discarded one was built by the caller but never started.
        QCOMPARE(events.log,
                 (QStringList{QStringLiteral("construct first"), QStringLiteral("init first"),
                              QStringLiteral("construct second"), QStringLiteral("delete second")}));
    }

    void putWithFactoryRunsItOnlyWhenAbsent() {
        int made = 0;
        // Counts its runs, which shows that a second put does not even build an instance to throw
        // away.
        auto make = [&] {
            ++made;
            return std::make_unique<A>(QStringLiteral("made"));
        };
        A *first = Get::put<A>(make);
        A *second = Get::put<A>(make);
        QCOMPARE(first, second);
        QCOMPARE(made, 1);
    }

    void lazyRegistrationCreatesOnFirstFind() {
        QVERIFY(Get::lazyPut<A>([] { return std::make_unique<A>(QStringLiteral("lazy")); }));
        QVERIFY(events.log.isEmpty());
        QVERIFY(Get::isRegistered<A>());
        // Registered but not yet created: existing() gives null here, where find() would create
        // the instance.
        QVERIFY(!Get::existing<A>());
        QVERIFY(events.log.isEmpty()); // isRegistered and existing never create
        A *found = Get::find<A>();
        QVERIFY(found);
        QCOMPARE(found->tag, QStringLiteral("lazy"));
        QCOMPARE(Get::existing<A>(), found);
        QCOMPARE(events.log, (QStringList{QStringLiteral("construct lazy"), QStringLiteral("init lazy")}));
    }

    // A pending lazy registration wins over the instance handed to put(): the factory runs, and
    // the fresh instance is never started.
    void putOfALazyTypeUsesTheLazyRegistration() {
        Get::lazyPut<A>([] { return std::make_unique<A>(QStringLiteral("lazy")); });
        A *put = Get::put(std::make_unique<A>(QStringLiteral("fresh")));
        QCOMPARE(put->tag, QStringLiteral("lazy"));
        QVERIFY(!events.log.contains(QStringLiteral("init fresh")));
    }

    // The return value tells whether the registration was taken. The first factory stays in force.
    void secondLazyPutIsIgnored() {
        QVERIFY(Get::lazyPut<A>([] { return std::make_unique<A>(QStringLiteral("one")); }));
        QVERIFY(!Get::lazyPut<A>([] { return std::make_unique<A>(QStringLiteral("two")); }));
        QCOMPARE(Get::find<A>()->tag, QStringLiteral("one"));
    }

    // Asking for a type nobody registered gives false or null and creates nothing.
    void unknownTypes() {
        QVERIFY(!Get::isRegistered<A>());
        QVERIFY(!Get::find<A>());
        QVERIFY(!Get::remove<A>());
    }

    void onReadyRunsOneTurnLater() {
        Get::put(std::make_unique<A>(QStringLiteral("a")));
        // put() has returned, but onReady is still waiting for the event loop.
        QVERIFY(!events.log.contains(QStringLiteral("ready a")));
        QCoreApplication::processEvents(); // one turn of the loop
        QCOMPARE(events.log.last(), QStringLiteral("ready a"));
        QCOMPARE(events.log.count(QStringLiteral("ready a")), 1);
    }

    void removeRunsOnCloseDeletesAndForgets() {
        // A QPointer turns null when its object is deleted, so the test can watch for that without
        // touching a dead controller.
        QPointer<A> a = Get::put(std::make_unique<A>(QStringLiteral("a")));
        Get::put(std::make_unique<B>(QStringLiteral("b")));
        QVERIFY(Get::remove<A>());
        QVERIFY(events.log.contains(QStringLiteral("close a")));
        QVERIFY(!events.log.contains(QStringLiteral("ready a"))); // removed before its ready turn
        QVERIFY(!Get::isRegistered<A>());
        QVERIFY(Get::isRegistered<B>());
        // Removal takes effect in the registry at once, but the test allows the deletion itself to
        // come later.
        QTRY_VERIFY(a.isNull());
        QVERIFY(!events.log.contains(QStringLiteral("ready a")));
        // A later registration starts afresh.
        A *again = Get::put(std::make_unique<A>(QStringLiteral("again")));
        QVERIFY(again != nullptr);
        QVERIFY(events.log.contains(QStringLiteral("init again")));
    }

    void removeInstanceKeepsANewerRegistration() {
        A *old = Get::put(std::make_unique<A>(QStringLiteral("old")));
        Get::remove<A>();
        A *fresh = Get::put(std::make_unique<A>(QStringLiteral("fresh")));
        // Removes only if the given instance is the one registered. The old one was replaced, so
        // the call returns false and the new registration stays.
        QVERIFY(!Get::removeInstance(typeid(A), old));
        QCOMPARE(Get::find<A>(), fresh);
    }

    void resetClosesLastRegisteredFirst() {
        Get::put(std::make_unique<A>(QStringLiteral("a")));
        Get::put(std::make_unique<B>(QStringLiteral("b")));
        // Drops the construct and init lines, leaving what reset() itself causes.
        events.log.clear();
        Get::reset();
        // Closing runs backwards through the registrations, so a controller closes before those
        // registered ahead of it.
        QCOMPARE(events.log.filter(QStringLiteral("close")),
                 (QStringList{QStringLiteral("close b"), QStringLiteral("close a")}));
    }
};

QTEST_MAIN(TstGet)
#include "tst_get.moc"
