/*
 * Takes the place of the current version source for as long as the object lives. Requests wait in
 * a queue; each answering call removes the oldest and runs its callback before returning. An
 * answer is dropped if the request's context object has died, and answering an empty queue does
 * nothing.
 */
#pragma once

#include "windows/update/version_source.h"

#include <QList>
#include <QPointer>

#include <optional>

// Holds each version request until the test answers it.
class VersionSourceDouble : public VersionSource {
public:
    // Remembers the source it replaces and puts it back on destruction, so nested doubles must be
    // destroyed in reverse order.
    VersionSourceDouble() : m_previous(VersionSource::setCurrent(this)) {}
    ~VersionSourceDouble() override { VersionSource::setCurrent(m_previous); }

    void getVersion(QObject *context, Success onSuccess, Failure onFail) override {
        m_pending.append({context, context != nullptr, std::move(onSuccess), std::move(onFail)});
        ++requests;
    }

    int pending() const { return int(m_pending.size()); }

    // Answers the oldest request with a "000" reply carrying this version record.
    void answer(std::optional<QString> version, bool isForce = false, QString message = {}) {
        marvik::data::ResultVersionCheck reply;
        reply.resultCode = QStringLiteral("000");
        marvik::data::ResultVersionCheckData data;
        data.seq = 7;
        data.version = std::move(version);
        data.isForce = isForce;
        data.message = std::move(message);
        reply.resultData = data;
        succeed(reply);
    }
    void answerWithoutData() {
        marvik::data::ResultVersionCheck reply;
        reply.resultCode = QStringLiteral("000");
        succeed(reply);
    }
    void fail() {
        const Request r = take();
        if (alive(r) && r.onFail)
            r.onFail();
    }

    // Counts every request ever made; answering lowers pending() but not this.
    int requests = 0;

private:
    struct Request {
        QPointer<QObject> context;
        bool hadContext;
        Success onSuccess;
        Failure onFail;
    };
    // A QPointer is null both for a dead context and for none given, so hadContext tells the two
    // apart: a request made without a context can always be answered.
    static bool alive(const Request &r) { return !r.hadContext || r.context; }
    // On an empty queue this returns a request with empty callbacks, which the callers test before
    // calling.
    Request take() { return m_pending.isEmpty() ? Request{} : m_pending.takeFirst(); }
    void succeed(const marvik::data::ResultVersionCheck &reply) {
        const Request r = take();
        if (alive(r) && r.onSuccess)
            r.onSuccess(reply);
    }

    QList<Request> m_pending;
    VersionSource *m_previous;
};
