#pragma once

#include <QSslConfiguration>

// The trust of every connection to the service (REST, sounds, recordings, pictures): the system
// CAs and the configured extra CA ("extraCaFile"), with the peer always verified.
QSslConfiguration serviceTls();
