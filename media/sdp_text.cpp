/*
 * Reads and rewrites SDP as text, without a full parser. Functions that change a description split
 * it into a session part and media sections, edit the lines and join them again, so lines they
 * don't know pass through. Peer descriptions go through prepareRemote before use and usableCodecs
 * reads their audio formats; our own go through completeLocal, which adds candidates and a default
 * address. answerReoffer combines these helpers to answer a later offer from our last description.
 * There is no shared mutable state; each call works on its own copies.
 */
#include "media/sdp_text.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace marvik::media::sdp {
namespace {

// These may stand once at session level and then apply to the media sections; prepareRemote copies
// them down into sections that lack them.
const QStringList kInheritedAttributes = {QStringLiteral("ice-ufrag"), QStringLiteral("ice-pwd"),
                                          QStringLiteral("fingerprint"), QStringLiteral("setup")};
const QStringList kDirections = {QStringLiteral("sendrecv"), QStringLiteral("sendonly"),
                                 QStringLiteral("recvonly"), QStringLiteral("inactive")};

// The session part and the media sections, each a list of lines without CR/LF.
struct Sections {
    QStringList session;
    QList<QStringList> media;
};

// Accepts both CRLF and bare LF and drops blank lines. Lines before the first m= belong to the
// session. A media section starts with its m= line, so it is never empty and first() or m[0] may
// be used on it.
Sections split(const QString &text) {
    Sections out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("m=")))
            out.media.append(QStringList{line});
        else if (out.media.isEmpty())
            out.session.append(line);
        else
            out.media.last().append(line);
    }
    return out;
}

// Ends the text with CRLF whatever line endings came in, so texts that differ only in line endings
// or blank lines become equal after split and join.
QString join(const Sections &s) {
    QStringList all = s.session;
    for (const QStringList &m : s.media)
        all += m;
    return all.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// "a=name:value" or "a=name" -> name
QString attributeName(const QString &line) {
    if (!line.startsWith(QLatin1String("a=")))
        return {};
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? line.mid(2) : line.mid(2, colon - 2);
}

// Doesn't check for "a=", so callers pair it with attributeName. Only the first colon separates:
// "a=fingerprint:sha-256 AB:CD" gives "sha-256 AB:CD".
QString attributeValue(const QString &line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : line.mid(colon + 1);
}

bool hasAttribute(const QStringList &section, const QString &name) {
    for (const QString &line : section) {
        if (attributeName(line) == name)
            return true;
    }
    return false;
}

// "m=audio 9 UDP/TLS/RTP/SAVPF 111 0" -> {"audio", "9", "UDP/TLS/RTP/SAVPF", "111", "0"}
QStringList mediaFields(const QStringList &section) {
    return section.first().mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Port 0 marks a rejected or disabled section in SDP. Four fields mean that at least one payload
// follows the media, port and protocol, which later mid(3) calls rely on.
bool isUsableAudio(const QStringList &section) {
    const QStringList f = mediaFields(section);
    return f.size() >= 4 && f[0] == QLatin1String("audio") && f[1].toInt() != 0;
}

// The result points into s and is valid only while s lives unchanged; null when no section
// qualifies.
const QStringList *firstAudio(const Sections &s) {
    for (const QStringList &m : s.media) {
        if (isUsableAudio(m))
            return &m;
    }
    return nullptr;
}

struct ParsedCandidate {
    int component = 0;
    QString transport;
    quint32 priority = 0;
    QString address;
    int port = 0;
    QString type;
};

// Takes the attribute with or without "a=" and "candidate:". The fields then are foundation,
// component, transport, priority, address, port, the word "typ" and the type, so fewer than eight
// can't be a candidate. Extra fields such as raddr are ignored. A port that is zero, negative or
// not a number gives nullopt.
std::optional<ParsedCandidate> parseCandidate(QString attribute) {
    if (attribute.startsWith(QLatin1String("a=")))
        attribute = attribute.mid(2);
    if (attribute.startsWith(QLatin1String("candidate:")))
        attribute = attribute.mid(10);
    const QStringList f = attribute.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 8 || f[6] != QLatin1String("typ"))
        return std::nullopt;
    ParsedCandidate c;
    c.component = f[1].toInt();
    c.transport = f[2].toUpper();
    c.priority = f[3].toUInt();
    c.address = f[4];
    c.port = f[5].toInt();
    c.type = f[7];
    if (c.port <= 0 || c.address.isEmpty())
        return std::nullopt;
    return c;
}

} // namespace

QString candidateType(const QString &attribute) {
    const auto parsed = parseCandidate(attribute);
    return parsed ? parsed->type : QString();
}

namespace {

// A SIP peer that does not speak ICE sends to c= and the m= port, so the default
// is the candidate most likely reachable from outside: relay, then server-reflexive.
int typeRank(const QString &type) {
    if (type == QLatin1String("relay"))
        return 3;
    if (type == QLatin1String("srflx"))
        return 2;
    if (type == QLatin1String("prflx"))
        return 1;
    // Host candidates and unknown types share the lowest rank.
    return 0;
}

// The blank after the payload is part of the prefix: without it, payload 10 would match
// "a=fmtp:101 0-16".
bool hasFmtp(const QStringList &section, const QString &payload) {
    const QString prefix = QStringLiteral("a=fmtp:%1 ").arg(payload);
    return std::any_of(section.cbegin(), section.cend(),
                       [&](const QString &l) { return l.startsWith(prefix); });
}

// The leading blank and the slash limit the replacement to the encoding name. PCMU and PCMA stay
// in upper case.
QString rtpmapCase(const QString &line) {
    QString out = line;
    out.replace(QLatin1String(" OPUS/"), QLatin1String(" opus/"));
    out.replace(QLatin1String(" TELEPHONE-EVENT/"), QLatin1String(" telephone-event/"));
    return out;
}

} // namespace

// Returns either a description or an error text. The peer's SDP must begin with a v= line and hold
// usable audio; then each media section gets a mid and the transport attributes it lacks. Callers
// can rely on firstAudio finding a section in a successful result.
Prepared prepareRemote(const QString &remote, const QString &ourOffer) {
    Sections s = split(remote);
    if (s.session.isEmpty() || !s.session.first().startsWith(QLatin1String("v=")))
        return {{}, QStringLiteral("the peer's SDP is not readable")};
    if (!firstAudio(s))
        return {{}, QStringLiteral("the peer's SDP has no audio")};

    // Mids must be unique in a description, so the peer's own are gathered from all sections
    // before any is invented.
    QSet<QString> usedMids;
    for (const QStringList &m : s.media) {
        for (const QString &line : m) {
            if (attributeName(line) == QLatin1String("mid"))
                usedMids.insert(attributeValue(line));
        }
    }
    const Sections offer = split(ourOffer);
    int next = 0;
    for (qsizetype i = 0; i < s.media.size(); ++i) {
        QStringList &m = s.media[i];
        if (!hasAttribute(m, QStringLiteral("mid"))) {
            QString mid;
            for (const QString &line : offer.media.value(i)) {
                if (attributeName(line) == QLatin1String("mid"))
                    mid = attributeValue(line);
            }
            // The mid of our section at the same position is preferred, so that an answer without
            // mids matches our offer. If there is none, or the peer uses it elsewhere, numbers are
            // tried: with "0" already taken, the first pass gives "0", which is refused, and the
            // second gives "1".
            while (mid.isEmpty() || usedMids.contains(mid))
                mid = QString::number(next++);
            usedMids.insert(mid);
            m.append(QStringLiteral("a=mid:") + mid);
        }
        for (const QString &line : std::as_const(s.session)) {
            const QString name = attributeName(line);
            // A value in the section itself takes precedence over the session's.
            if (kInheritedAttributes.contains(name) && !hasAttribute(m, name))
                m.append(line);
        }
    }
    // Our sink takes mono Opus: a peer's wish for stereo would leave webrtcbin no codec to send.
    return {withMonoOpus(join(s)), {}};
}

// Lists the codecs we speak in the order of the peer's m= line, which is the peer's order of
// preference. Attributes are collected in a first pass, because rtpmap and fmtp lines may come in
// any order; the second pass walks the formats. Empty when there is no usable audio or no known
// codec.
QList<AudioCodec> usableCodecs(const QString &remote) {
    const Sections s = split(remote);
    const QStringList *audio = firstAudio(s);
    if (!audio)
        return {};

    // payload -> "name/rate[/channels]", with the static numbers of RFC 3551
    QHash<int, QString> rtpmap{{0, QStringLiteral("PCMU/8000")}, {8, QStringLiteral("PCMA/8000")}};
    QHash<int, QString> fmtp;
    int ptime = 0;
    int maxPtime = 0;
    for (const QString &line : *audio) {
        const QString name = attributeName(line);
        // Negative or unreadable values become 0, the same as no ptime line.
        if (name == QLatin1String("ptime"))
            ptime = std::max(0, attributeValue(line).trimmed().toInt());
        else if (name == QLatin1String("maxptime"))
            maxPtime = std::max(0, attributeValue(line).trimmed().toInt());
        if (name != QLatin1String("rtpmap") && name != QLatin1String("fmtp"))
            continue;
        const QString value = attributeValue(line);
        const qsizetype blank = value.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int pt = value.left(blank).toInt(&ok);
        if (!ok || blank < 0)
            continue;
        if (name == QLatin1String("fmtp"))
            fmtp.insert(pt, value.mid(blank + 1).trimmed());
        else
            rtpmap.insert(pt, value.mid(blank + 1).trimmed().toUpper());
    }

    QList<AudioCodec> codecs;
    const QStringList formats = mediaFields(*audio).mid(3);
    for (const QString &fmt : formats) {
        bool ok = false;
        const int pt = fmt.toInt(&ok);
        if (!ok)
            continue;
        // An unknown payload gives an empty string, whose split still has one element, so enc[0]
        // is valid and matches no codec.
        const QStringList enc = rtpmap.value(pt).split(QLatin1Char('/'));
        const int rate = enc.value(1).toInt();
        AudioCodec codec;
        if (enc[0] == QLatin1String("OPUS") && rate == 48000)
            codec = {QStringLiteral("OPUS"), pt, 48000, 2, -1};
        else if ((enc[0] == QLatin1String("PCMU") || enc[0] == QLatin1String("PCMA")) && rate == 8000)
            codec = {enc[0], pt, 8000, 1, -1};
        else
            continue;
        // Telephone events share the RTP clock of the audio, so the rates must agree. With 110 at
        // 48000 and 101 at 8000, Opus gets 110 and PCMU gets 101.
        for (const QString &other : formats) {
            const int tpt = other.toInt(&ok);
            if (ok && rtpmap.value(tpt) == QStringLiteral("TELEPHONE-EVENT/") + QString::number(rate)) {
                codec.telephoneEventPayload = tpt;
                break;
            }
        }
        for (const QString &param : fmtp.value(pt).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = param.section(QLatin1Char('='), 0, 0).trimmed().toLower();
            if (key == QLatin1String("maxaveragebitrate") && codec.encoding == QLatin1String("OPUS"))
                codec.maxAverageBitrate = std::max(0, param.section(QLatin1Char('='), 1).trimmed().toInt());
        }
        // Both times belong to the whole media section, so every codec found in it carries the
        // same values.
        codec.ptimeMs = ptime;
        codec.maxPtimeMs = maxPtime;
        codecs.append(codec);
    }
    return codecs;
}

std::optional<AudioCodec> chooseCodec(const QString &remote) {
    const QList<AudioCodec> codecs = usableCodecs(remote);
    if (codecs.isEmpty())
        return std::nullopt;
    return codecs.first();
}

// Takes the peer's candidates out of its description so that they can be added later. Each keeps
// the index of its section and loses its "a=". End-of-candidates goes too, since with the
// candidates held back it would announce a finished list that is empty.
HeldCandidates holdCandidates(const QString &remote) {
    Sections s = split(remote);
    HeldCandidates held;
    for (int i = 0; i < s.media.size(); ++i) {
        QStringList kept;
        for (const QString &line : std::as_const(s.media[i])) {
            const QString name = attributeName(line);
            if (name == QLatin1String("candidate"))
                held.candidates.append({i, line.mid(2)});
            else if (name != QLatin1String("end-of-candidates"))
                kept.append(line);
        }
        s.media[i] = kept;
    }
    held.sdp = join(s);
    return held;
}

// Turns our description into one that can go out whole: the candidates already in it and those
// passed in are merged per section, signs of trickling are removed, and the m= port and c= line
// name the best candidate for peers that don't use ICE.
QString completeLocal(const QString &local, const QList<Candidate> &candidates) {
    Sections s = split(local);
    const auto cleaned = [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines) {
            const QString name = attributeName(line);
            if (name == QLatin1String("candidate") || name == QLatin1String("end-of-candidates"))
                continue;
            if (name == QLatin1String("ice-options")) {
                QStringList options = attributeValue(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // The description carries its candidates itself, so trickle is not announced.
                // "trickle ice2" becomes "ice2"; with "trickle" alone the whole line goes.
                options.removeAll(QStringLiteral("trickle"));
                if (!options.isEmpty())
                    out.append(QStringLiteral("a=ice-options:") + options.join(QLatin1Char(' ')));
                continue;
            }
            out.append(name == QLatin1String("rtpmap") ? rtpmapCase(line) : line);
        }
        return out;
    };
    s.session = cleaned(s.session);
    for (int i = 0; i < s.media.size(); ++i) {
        QList<Candidate> all;
        for (const QString &line : std::as_const(s.media[i])) {
            if (attributeName(line) == QLatin1String("candidate"))
                all.append({i, line});
        }
        all += candidates;
        QStringList m = cleaned(s.media[i]);
        std::optional<ParsedCandidate> best;
        QStringList lines;
        // A candidate can be both in the description and in the list. The "a=" is stripped before
        // comparing, so both spellings count as one.
        QSet<QString> seen;
        for (const Candidate &c : std::as_const(all)) {
            if (c.mline != i)
                continue;
            QString value = c.attribute;
            if (value.startsWith(QLatin1String("a=")))
                value = value.mid(2);
            if (seen.contains(value))
                continue;
            seen.insert(value);
            lines.append(QStringLiteral("a=") + value);
            const auto parsed = parseCandidate(value);
            // The default address must be where plain RTP can go: component 1 over UDP. Other
            // candidates, even ones parseCandidate can't read, stay in the list of lines but can't
            // become the default.
            if (!parsed || parsed->component != 1 || parsed->transport != QLatin1String("UDP"))
                continue;
            // Type outranks priority: a srflx candidate with priority 100 replaces a host
            // candidate with priority 2000. Priority decides only between types of equal rank.
            if (!best || typeRank(parsed->type) > typeRank(best->type) ||
                (typeRank(parsed->type) == typeRank(best->type) && parsed->priority > best->priority))
                best = parsed;
        }
        // Without a suitable candidate the port and c= line stay as they were.
        if (best) {
            QStringList f = mediaFields(m);
            f[1] = QString::number(best->port);
            m[0] = QStringLiteral("m=") + f.join(QLatin1Char(' '));
            const QString c = QStringLiteral("c=IN %1 %2")
                                  .arg(best->address.contains(QLatin1Char(':')) ? QLatin1String("IP6")
                                                                                : QLatin1String("IP4"),
                                       best->address);
            bool replaced = false;
            for (QString &line : m) {
                if (line.startsWith(QLatin1String("c="))) {
                    line = c;
                    replaced = true;
                }
            }
            // Index 1 is right after the m= line, ahead of the attributes, where SDP requires c=
            // to stand.
            if (!replaced)
                m.insert(1, c);
        }
        QStringList withEvents;
        for (const QString &line : std::as_const(m)) {
            withEvents.append(line);
            const QStringList f = attributeValue(line).split(QLatin1Char(' '));
            // A telephone-event payload without an fmtp line gets one: "a=rtpmap:101
            // telephone-event/8000" is followed by "a=fmtp:101 0-16", naming the events we accept.
            // An fmtp line that exists is kept.
            if (attributeName(line) == QLatin1String("rtpmap") && f.size() == 2 &&
                f[1].startsWith(QLatin1String("telephone-event/"), Qt::CaseInsensitive) && !hasFmtp(m, f[0]))
                withEvents.append(QStringLiteral("a=fmtp:%1 0-16").arg(f[0]));
        }
        m = withEvents;
        s.media[i] = m + lines;
    }
    return join(s);
}

// Adds the codec's telephone-event payload to the first usable audio section of an answer. The
// answer comes back untouched when the codec has no such payload (below 0) or the m= line lists it
// already, so a second call changes nothing.
QString withTelephoneEvent(const QString &answer, const AudioCodec &codec) {
    if (codec.telephoneEventPayload < 0)
        return answer;
    Sections s = split(answer);
    for (QStringList &m : s.media) {
        if (!isUsableAudio(m))
            continue;
        QStringList f = mediaFields(m);
        const QString pt = QString::number(codec.telephoneEventPayload);
        if (f.mid(3).contains(pt))
            return answer;
        f.append(pt);
        m[0] = QStringLiteral("m=") + f.join(QLatin1Char(' '));
        // The new lines go after the last codec line, or at the end when there is none.
        qsizetype at = m.size();
        for (qsizetype i = 0; i < m.size(); ++i) {
            if (attributeName(m[i]) == QLatin1String("rtpmap") ||
                attributeName(m[i]) == QLatin1String("fmtp") ||
                attributeName(m[i]) == QLatin1String("rtcp-fb"))
                at = i + 1;
        }
        // Both inserts use the same index, so the rtpmap inserted second ends up before its fmtp.
        m.insert(at, QStringLiteral("a=fmtp:%1 0-16").arg(pt));
        m.insert(at, QStringLiteral("a=rtpmap:%1 telephone-event/%2").arg(pt).arg(codec.clockRate));
        break;
    }
    return join(s);
}

// Telephone-event appears once per clock rate, 110 at 48000 for Opus and 101 at 8000 for PCMU and
// PCMA, because usableCodecs pairs events with a codec by rate.
QString offerCaps() {
    return QStringLiteral(
        "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,encoding-params=(string)2,"
        "payload=111,minptime=(string)10,useinbandfec=(string)1;"
        "application/x-rtp,media=audio,encoding-name=PCMU,clock-rate=8000,payload=0;"
        "application/x-rtp,media=audio,encoding-name=PCMA,clock-rate=8000,payload=8;"
        "application/x-rtp,media=audio,encoding-name=TELEPHONE-EVENT,clock-rate=48000,payload=110;"
        "application/x-rtp,media=audio,encoding-name=TELEPHONE-EVENT,clock-rate=8000,payload=101");
}

// Uses the peer's payload numbers, since an answer must keep the numbers of the offer. PCMU on 0
// with events on 101 gives two structures, payload=0 and payload=101, both at clock rate 8000.
QString answerCaps(const AudioCodec &codec) {
    QString caps = QStringLiteral("application/x-rtp,media=audio,encoding-name=%1,clock-rate=%2,payload=%3")
                       .arg(codec.encoding)
                       .arg(codec.clockRate)
                       .arg(codec.payload);
    if (codec.encoding == QLatin1String("OPUS"))
        caps += QStringLiteral(",encoding-params=(string)2");
    if (codec.telephoneEventPayload >= 0)
        caps += QStringLiteral(";application/x-rtp,media=audio,encoding-name=TELEPHONE-EVENT,clock-rate=%1,"
                               "payload=%2")
                    .arg(codec.clockRate)
                    .arg(codec.telephoneEventPayload);
    return caps;
}

// Mirrors the offer, as directions are stated from the speaker's side: a peer that only sends
// needs us to only receive. Anything unknown or empty counts as sendrecv, the SDP default.
QString answerDirection(const QString &offered) {
    if (offered == QLatin1String("sendonly"))
        return QStringLiteral("recvonly");
    if (offered == QLatin1String("recvonly"))
        return QStringLiteral("sendonly");
    if (offered == QLatin1String("inactive"))
        return offered;
    return QStringLiteral("sendrecv");
}

namespace {

QString attribute(const QStringList &section, const QString &name) {
    for (const QString &line : section) {
        if (attributeName(line) == name)
            return attributeValue(line).trimmed();
    }
    return {};
}

// ptime and maxptime count as codec lines, so a change of codec also drops packet times stated for
// the old one.
bool isCodecLine(const QString &line) {
    static const QStringList names = {QStringLiteral("rtpmap"), QStringLiteral("fmtp"),
                                      QStringLiteral("rtcp-fb"), QStringLiteral("ptime"),
                                      QStringLiteral("maxptime")};
    return names.contains(attributeName(line));
}

QStringList codecLines(const AudioCodec &codec) {
    QStringList lines;
    if (codec.encoding == QLatin1String("OPUS")) {
        lines << QStringLiteral("a=rtpmap:%1 opus/48000/2").arg(codec.payload)
              << QStringLiteral("a=fmtp:%1 minptime=10;useinbandfec=1").arg(codec.payload);
    } else {
        lines << QStringLiteral("a=rtpmap:%1 %2/%3")
                     .arg(codec.payload)
                     .arg(codec.encoding)
                     .arg(codec.clockRate);
    }
    if (codec.telephoneEventPayload >= 0)
        lines << QStringLiteral("a=rtpmap:%1 telephone-event/%2")
                     .arg(codec.telephoneEventPayload)
                     .arg(codec.clockRate)
              << QStringLiteral("a=fmtp:%1 0-16").arg(codec.telephoneEventPayload);
    return lines;
}

// "o=- 123 2 IN IP4 ..." with its version counted up.
QString nextVersion(const QString &origin) {
    QStringList f = origin.mid(2).split(QLatin1Char(' '));
    // An origin line with fewer than its six fields is returned unchanged.
    if (f.size() < 6)
        return origin;
    f[2] = QString::number(f[2].toULongLong() + 1);
    return QStringLiteral("o=") + f.join(QLatin1Char(' '));
}

} // namespace

// Answers a later offer by editing our last description. Only the audio section's direction and,
// when needed, its codec lines change; our ICE, DTLS and candidate lines stay as they are, so the
// running transport is still described. On failure error is set and sdp stays empty.
ReofferAnswer answerReoffer(const QString &offer, const QString &ourLast, const QString &peerLast,
                            const AudioCodec &current) {
    ReofferAnswer out;
    const Prepared prepared = prepareRemote(offer);
    if (!prepared.error.isEmpty()) {
        out.error = prepared.error;
        return out;
    }
    const Sections offered = split(prepared.sdp);
    const QStringList &audio = *firstAudio(offered);
    if (const QStringList *before = firstAudio(split(prepareRemote(peerLast).sdp))) {
        for (const QString &name : {QStringLiteral("ice-ufrag"), QStringLiteral("fingerprint")}) {
            if (attribute(*before, name) != attribute(audio, name)) {
                out.error = QStringLiteral("the peer's offer changes the media transport");
                return out;
            }
        }
    }
    const QList<AudioCodec> codecs = usableCodecs(prepared.sdp);
    if (codecs.isEmpty()) {
        out.error = QStringLiteral("the peer offers no audio codec we speak");
        return out;
    }
    // The codec in use is kept if the peer still offers it, even further down its list: with PCMU
    // running and an offer of Opus then PCMU, PCMU is chosen. Otherwise the peer's first usable
    // codec is taken.
    out.codec = codecs.first();
    for (const AudioCodec &c : codecs) {
        if (c.encoding == current.encoding) {
            out.codec = c;
            break;
        }
    }
    out.direction = answerDirection(audioDirection(prepared.sdp));

    Sections ours = split(ourLast);
    QStringList *section = nullptr;
    for (QStringList &m : ours.media) {
        if (isUsableAudio(m)) {
            section = &m;
            break;
        }
    }
    if (!section) {
        out.error = QStringLiteral("no description of ours to answer from");
        return out;
    }
    // The payload numbers count as well: if Opus moves from 111 to 96, the encoding is the same
    // but the m= line and rtpmap must be rewritten.
    const bool sameCodec = out.codec.encoding == current.encoding && out.codec.payload == current.payload &&
                           out.codec.telephoneEventPayload == current.telephoneEventPayload;
    QStringList m;
    qsizetype codecAt = -1;
    bool directed = false;
    for (const QString &line : std::as_const(*section)) {
        if (kDirections.contains(attributeName(line))) {
            // The first direction line is replaced in place and further ones are dropped, leaving
            // one in the section.
            if (!directed)
                m.append(QStringLiteral("a=") + out.direction);
            directed = true;
            continue;
        }
        if (!sameCodec && isCodecLine(line)) {
            // The place is an index into m, the list being built, so the new codec lines go where
            // the first old one stood.
            if (codecAt < 0)
                codecAt = m.size();
            continue;
        }
        m.append(line);
    }
    if (!sameCodec) {
        QStringList f = mediaFields(m);
        // Media, port and protocol stay and the format list is replaced: formats "111 110" become
        // "0 101" after a change from Opus to PCMU with events.
        f = f.mid(0, 3) << QString::number(out.codec.payload);
        if (out.codec.telephoneEventPayload >= 0)
            f << QString::number(out.codec.telephoneEventPayload);
        m[0] = QStringLiteral("m=") + f.join(QLatin1Char(' '));
        const QStringList lines = codecLines(out.codec);
        for (qsizetype i = 0; i < lines.size(); ++i)
            m.insert(codecAt < 0 ? m.size() : codecAt + i, lines[i]);
    }
    if (!directed)
        m.append(QStringLiteral("a=") + out.direction);
    *section = m;
    QStringList session;
    for (const QString &line : std::as_const(ours.session)) {
        // The audio section now states its own direction, so one left at session level could
        // contradict it.
        if (!kDirections.contains(attributeName(line)))
            session.append(line);
    }
    ours.session = session;
    QString answer = join(ours);
    const Sections last = split(ourLast);
    // SDP asks for a higher origin version when a description changes and the same one when it
    // doesn't. Both sides have been through join, so differing line endings don't count as a
    // change.
    if (join(last) != answer) {
        for (QString &line : ours.session) {
            if (line.startsWith(QLatin1String("o=")))
                line = nextVersion(line);
        }
        answer = join(ours);
    }
    out.sdp = withMonoOpus(answer);
    return out;
}

// Removes stereo and sprop-stereo from the Opus fmtp lines and keeps the other parameters:
// "minptime=10;stereo=1;useinbandfec=1" becomes "minptime=10;useinbandfec=1". Other codecs' fmtp
// lines aren't touched.
QString withMonoOpus(const QString &local) {
    Sections s = split(local);
    for (QStringList &m : s.media) {
        // Opus payload numbers are collected first because an fmtp line may stand before its
        // rtpmap.
        QStringList opus;
        for (const QString &line : std::as_const(m)) {
            const QStringList f = attributeValue(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (attributeName(line) == QLatin1String("rtpmap") && f.size() == 2 &&
                f[1].startsWith(QLatin1String("opus/"), Qt::CaseInsensitive))
                opus << f[0];
        }
        for (QString &line : m) {
            if (attributeName(line) != QLatin1String("fmtp"))
                continue;
            const QString value = attributeValue(line);
            const qsizetype blank = value.indexOf(QLatin1Char(' '));
            if (blank < 0 || !opus.contains(value.left(blank)))
                continue;
            QStringList kept;
            for (const QString &param : value.mid(blank + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString key = param.section(QLatin1Char('='), 0, 0).trimmed().toLower();
                if (key != QLatin1String("stereo") && key != QLatin1String("sprop-stereo"))
                    kept << param.trimmed();
            }
            // An fmtp line with no parameters left is emptied here and removed below; split has
            // dropped blank lines, so nothing else is empty.
            line = kept.isEmpty() ? QString()
                                  : QStringLiteral("a=fmtp:") + value.left(blank) + QLatin1Char(' ') +
                                        kept.join(QLatin1Char(';'));
        }
        m.removeAll(QString());
    }
    return join(s);
}

// A direction in the audio section overrides one at session level, and sendrecv applies when
// neither is given. The result is empty only when there is no usable audio, for example when its
// port is 0.
QString audioDirection(const QString &sdp) {
    const Sections s = split(sdp);
    const QStringList *audio = firstAudio(s);
    if (!audio)
        return {};
    for (const QString &line : *audio) {
        const QString name = attributeName(line);
        if (kDirections.contains(name))
            return name;
    }
    for (const QString &line : s.session) {
        const QString name = attributeName(line);
        if (kDirections.contains(name))
            return name;
    }
    return QStringLiteral("sendrecv");
}

} // namespace marvik::media::sdp
