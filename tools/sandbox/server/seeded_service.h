#pragma once

#include "recorded_request.h"
#include "sandbox_reply.h"
#include "seed_data.h"
#include "seed_options.h"
#include "seeded_account.h"
#include "seeded_calls.h"
#include "seeded_contacts.h"
#include "seeded_files.h"
#include "seeded_messages.h"
#include "seeded_routes.h"
#include "seeded_settings.h"

#include <QUrl>

namespace marvik::sandbox {

// A small in-memory service with the seeded teacher: sign-in, her two lines, contacts, groups,
// calls with recordings and a transcript, conversations, reserved messages, call-handling
// settings, usage and the version record. Each resource answers its own routes; this hands a
// request to the one whose route it takes, after the token and line checks. Changes live until
// the process ends.
class SeededService {
public:
    explicit SeededService(const SeedOptions &options);
    SeededService(const SeededService &) = delete;
    SeededService &operator=(const SeededService &) = delete;

    void setBaseUrl(const QUrl &url) { m_data.base = url.toString(QUrl::FullyEncoded); }
    Reply handle(const RecordedRequest &request);

    const SeedOptions &options() const { return m_data.options; }
    // Every token handed out by sign-in stays valid; empty before the first sign-in.
    QString lastToken() const { return m_data.lastToken; }

private:
    SeedData m_data;
    SeededAccount m_account{m_data};
    SeededSettings m_settings{m_data};
    SeededCalls m_calls{m_data};
    SeededContacts m_contacts{m_data};
    SeededMessages m_messages{m_data};
    SeededFiles m_files{m_data};
    SeededRoutes m_routes;
};

} // namespace marvik::sandbox
