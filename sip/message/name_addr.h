#pragma once

#include "sip/message/sip_text.h"
#include "sip/message/sip_uri.h"

#include <QList>
#include <QString>

#include <optional>

namespace marvik::sip {

// From, To, Contact, Route and Record-Route values: [display name] <uri> ;params.
class NameAddr {
public:
    static std::optional<NameAddr> parse(QStringView text, QString *error);
    static std::optional<QList<NameAddr>> parseList(QStringView text, QString *error);
    // The syntax checks of parse() and parseList() alone, building nothing.
    static bool check(QStringView text, QString *error);
    static bool checkList(QStringView text, QString *error);

    NameAddr() = default;
    explicit NameAddr(SipUri uri, QString displayName = {})
        : m_uri(std::move(uri)), m_display(std::move(displayName)) {}

    const SipUri &uri() const { return m_uri; }
    SipUri &uri() { return m_uri; }
    QString displayName() const { return m_display; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    QString tag() const { return m_params.value(QStringLiteral("tag")); }

    // Always the angle-bracket form; the display name quoted and escaped.
    QString toString() const;

private:
    static bool read(QStringView text, NameAddr *out, QString *error);

    SipUri m_uri;
    QString m_display;
    Params m_params;
};

} // namespace marvik::sip
