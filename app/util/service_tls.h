#pragma once

#include <QSslConfiguration>

// The trust of every connection to the service (REST, SIP, sounds, recordings, pictures, updates):
// the system CAs and the configured extra CA ("extraCaFile"), with the peer always verified. Its CA
// list is empty when no extra CA is configured: the system's store is then read on demand.
QSslConfiguration serviceTls();
