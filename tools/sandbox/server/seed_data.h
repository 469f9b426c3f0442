#pragma once

#include "sandbox_reply.h"
#include "seed_json.h"
#include "seed_options.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <string>

namespace marvik::sandbox {

// The seeded teacher's records, as every resource of the seeded service reads and changes them,
// and the views of them that several resources hand out. Rows carry "_line" (the line they
// belong to) and other keys with "_" that are ours, never the service's.
class SeedData {
public:
    using Json = seed_json::Json;

    explicit SeedData(const SeedOptions &seed);

    // The service's envelope around data with "{base}" replaced by the server's address, and the
    // envelope of a failure.
    Reply ok(const Json &data = nullptr) const;
    Reply fail(const QString &code, const QString &message) const;

    qint64 nextSeq() { return ++seq; }
    bool lineExists(qint64 line) const;
    Json *lineRecord(qint64 line);
    const Json *contactByNumber(qint64 line, const std::string &number) const;
    // The personal room with number on line; empty when there is none.
    QString roomFor(qint64 line, const QString &number) const;
    Json contactNumberView(const Json &contact, const Json &number) const;
    Json cardView(const Json &contact) const;
    // row with the fields of the contact that has its opponent number, when there is one.
    Json withPartyFields(Json row, qint64 line) const;
    Json userView() const;

    const SeedOptions options;
    QString base;
    // Every token handed out by sign-in stays valid.
    QString lastToken;
    QSet<QString> tokens;
    QHash<QString, QByteArray> files; // uploaded attachments by stored name
    qint64 seq = 10000;
    Json account, contacts, calls, messages, settings;

private:
    void addGeneratedRecords();
    void addGeneratedAddressBook();
    void addGeneratedSchoolCards();
    void addLongRoom();
    void addContactReservation();
};

} // namespace marvik::sandbox
