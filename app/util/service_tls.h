#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <functional>

// The trust of every connection to the service (REST, SIP, sounds, recordings, pictures, updates):
// the system CAs and the configured extra CA ("extraCaFile"), with the peer always verified. Its CA
// list is empty when no extra CA is configured: the system's store is then read on demand.
// Made once per settings and shared (UI thread): the system's store is read once in the process.
QSslConfiguration serviceTls();

// Starts reading the system's store on a worker thread, so that no call, sign-in or screen change
// waits on the disk for it; serviceTls() waits for that read only when it comes first.
void prepareServiceTls();

// What reads the system's store (tests count its reads). Setting it drops what was made.
using SystemCaReader = std::function<QList<QSslCertificate>()>;
void setSystemCaReader(SystemCaReader reader);
