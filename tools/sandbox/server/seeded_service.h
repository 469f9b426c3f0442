#pragma once

#include "recorded_request.h"
#include "sandbox_reply.h"
#include "seed_options.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace marvik::sandbox {

// A small in-memory service with the seeded teacher: sign-in, her two lines, contacts, groups,
// calls with recordings and a transcript, conversations, reserved messages, call-handling
// settings, usage and the version record. Changes live until the process ends.
class SeededService {
public:
    using Json = nlohmann::ordered_json;

    explicit SeededService(const SeedOptions &options);

    void setBaseUrl(const QUrl &url) { m_base = url.toString(QUrl::FullyEncoded); }
    Reply handle(const RecordedRequest &request);

    const SeedOptions &options() const { return m_options; }
    // Every token handed out by sign-in stays valid; empty before the first sign-in.
    QString lastToken() const { return m_lastToken; }

private:
    struct Call {
        const RecordedRequest &request;
        QList<qint64> numbers; // the numeric path segments after the line
        qint64 line = 0;
    };
    using Handler = Reply (SeededService::*)(Call &);
    struct Route {
        QByteArray method;
        QStringList pattern; // literal segments, "{line}" or "{n}"
        Handler handler;
        bool needsToken = true;
    };

    void buildRoutes();
    void add(const char *method, const char *pattern, Handler handler, bool needsToken = true);
    Reply ok(const Json &data = nullptr) const;
    Reply fail(const QString &code, const QString &message) const;
    bool lineExists(qint64 line) const;
    Json *lineRecord(qint64 line);
    Json contactNumberView(const Json &contact, const Json &number) const;
    Json cardView(const Json &contact) const;
    const Json *contactByNumber(qint64 line, const std::string &number) const;
    Json withPartyFields(Json row, qint64 line) const;
    Json userView() const;
    QString roomFor(qint64 line, const QString &number) const;
    qint64 nextSeq() { return ++m_seq; }

    Reply login(Call &);
    Reply userInfo(Call &);
    Reply passwordConfirm(Call &);
    Reply getPcSetting(Call &);
    Reply putPcSetting(Call &);
    Reply usage(Call &);
    // This and the previous month (of today) have usage; any other month is empty.
    Json usageOfMonth(const QString &month) const;
    Reply sendNumberSearch(Call &);
    Reply sendNumberModify(Call &);
    Reply version(Call &);
    Reply callSetting(Call &);
    Reply callTypeSetting(Call &);
    Reply getAbsence(Call &);
    Reply putAbsence(Call &);
    Reply getPossible(Call &);
    Reply putPossible(Call &);
    Reply getColoring(Call &);
    Reply putColoring(Call &);
    Reply directInputPreview(Call &);
    Reply callList(Call &);
    Reply recordList(Call &);
    Reply recordTextList(Call &);
    Reply phoneNumberCheck(Call &);
    Reply callLogSave(Call &);
    Reply classGroupInfo(Call &);
    Reply contactList(Call &);
    Reply unregisterDetail(Call &);
    Reply contactDetail(Call &);
    Reply addGeneral(Call &);
    Reply addStudent(Call &);
    Reply modifyGeneral(Call &);
    Reply modifyStudent(Call &);
    Reply modifyContact(Call &, bool student);
    Reply deleteContacts(Call &);
    Reply groupList(Call &);
    Reply groupAdd(Call &);
    Reply groupEdit(Call &);
    Reply groupDelete(Call &);
    Reply groupMemberAdd(Call &);
    Reply groupMemberDelete(Call &);
    Reply unreadCount(Call &);
    Reply messageList(Call &);
    Reply messageDetail(Call &);
    Reply roomId(Call &);
    Reply sendMessage(Call &);
    Reply reservationCancel(Call &);
    Reply reservationList(Call &);
    Reply receivers(Call &);
    Reply messageSearch(Call &);
    Reply file(Call &);

    void addGeneratedRecords();
    void addGeneratedAddressBook();
    void addGeneratedSchoolCards();
    void addLongRoom();
    void addContactReservation();
    SeedOptions m_options;
    QString m_base;
    QString m_lastToken;
    QSet<QString> m_tokens;
    QHash<QString, QByteArray> m_files; // uploaded attachments by stored name
    qint64 m_seq = 10000;
    Json m_account, m_contacts, m_calls, m_messages, m_settings;
    QList<Route> m_routes;
};

} // namespace marvik::sandbox
