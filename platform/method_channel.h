#pragma once

// An in-process named method channel between the host executable and the application module.
// Each side holds one end; a call is delivered to the other end's handler on a later turn of the
// event loop, and a reply (success, error, not implemented) comes back the same way. A handler may
// also never answer: callers pass a callback and never wait. Header-only, so that the host and the
// module each carry their own copy without sharing QObject types across the module boundary.

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

namespace marvik::platform {

struct MethodCall {
    QString method;
    QVariant arguments;
};

struct MethodReply {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::Success;
    QVariant value;        // Success
    QString errorCode;     // Error
    QString errorMessage;  // Error
    QVariant errorDetails; // Error
};

using ReplyCallback = std::function<void(const MethodReply &reply)>;

// The answer slot of one call. Answers once; dropped without an answer, the caller hears nothing.
class MethodResult {
public:
    explicit MethodResult(ReplyCallback deliver) : m_deliver(std::move(deliver)) {}
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;

    void success(const QVariant &value = {}) { answer({MethodReply::Kind::Success, value, {}, {}, {}}); }
    void error(const QString &code, const QString &message = {}, const QVariant &details = {}) {
        answer({MethodReply::Kind::Error, {}, code, message, details});
    }
    void notImplemented() { answer({MethodReply::Kind::NotImplemented, {}, {}, {}, {}}); }
    bool answered() const { return !m_deliver; }

private:
    void answer(const MethodReply &reply) {
        if (!m_deliver)
            return;
        auto deliver = std::move(m_deliver);
        m_deliver = nullptr;
        deliver(reply);
    }
    ReplyCallback m_deliver;
};

using MethodCallHandler = std::function<void(const MethodCall &call, std::unique_ptr<MethodResult> result)>;

class MethodChannel {
public:
    // Two connected ends of the channel name (the host keeps one, the module gets the other).
    static std::pair<std::unique_ptr<MethodChannel>, std::unique_ptr<MethodChannel>>
    createPair(const QString &name) {
        auto a = std::unique_ptr<MethodChannel>(new MethodChannel(name));
        auto b = std::unique_ptr<MethodChannel>(new MethodChannel(name));
        a->m_peer = b->m_self;
        b->m_peer = a->m_self;
        return {std::move(a), std::move(b)};
    }

    ~MethodChannel() { m_self->owner = nullptr; }
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    const QString &name() const { return m_name; }

    // Calls that arrive without a handler get "not implemented".
    void setMethodCallHandler(MethodCallHandler handler) { m_self->handler = std::move(handler); }

    // Returns at once. onReply runs later on the UI thread, only while context lives, or never when the
    // other side does not answer. A call without onReply drops whatever comes back.
    void invokeMethod(const QString &method, const QVariant &arguments = {}, QObject *context = nullptr,
                      ReplyCallback onReply = {}) const {
        const std::weak_ptr<End> peer = m_peer;
        const std::weak_ptr<End> self = m_self;
        const bool wantsReply = bool(onReply);
        const bool hasContext = context != nullptr;
        QPointer<QObject> guard(context);
        auto replyTo = [self, guard, hasContext, wantsReply,
                        onReply = std::move(onReply)](const MethodReply &reply) {
            if (!wantsReply)
                return;
            post([self, guard, hasContext, onReply, reply] {
                if (self.expired() || (hasContext && guard.isNull()))
                    return;
                onReply(reply);
            });
        };
        const MethodCall call{method, arguments};
        post([peer, call, replyTo = std::move(replyTo)]() mutable {
            auto result = std::make_unique<MethodResult>(std::move(replyTo));
            const auto end = peer.lock();
            if (!end || !end->owner)
                return; // nobody listens on the other side: no answer at all
            if (!end->handler) {
                result->notImplemented();
                return;
            }
            end->handler(call, std::move(result));
        });
    }

private:
    struct End {
        MethodChannel *owner = nullptr;
        MethodCallHandler handler;
    };

    explicit MethodChannel(QString name) : m_name(std::move(name)), m_self(std::make_shared<End>()) {
        m_self->owner = this;
    }

    static void post(std::function<void()> task) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
    }

    QString m_name;
    std::shared_ptr<End> m_self;
    std::weak_ptr<End> m_peer;
};

} // namespace marvik::platform
