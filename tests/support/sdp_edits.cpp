/*
 * Rewrites an SDP text line by line and returns a new one. The editing functions split the text
 * with linesOf(), change or drop lines, and rebuild it through joined(), which also raises the
 * version in the o= line so that the result reads as a newer offer. withUnknownCodec() builds on
 * withOnlyPayloads(), while payloads() and payloadOf() only read. Nothing is kept between calls.
 */
#include "sdp_edits.h"

#include <QStringList>

namespace sdp_edits {
namespace {

QStringList linesOf(const QString &sdp) {
    QStringList lines = sdp.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString joined(QStringList lines) {
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("o="))) {
            QStringList f = line.split(QLatin1Char(' '));
            if (f.size() >= 3)
                f[2] = QString::number(f[2].toULongLong() + 1);
            line = f.join(QLatin1Char(' '));
        }
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The payload a codec line is about: "a=rtpmap:8 PCMA/8000" -> 8; -1 for other lines.
int payloadOfLine(const QString &line) {
    for (const char *prefix : {"a=rtpmap:", "a=fmtp:", "a=rtcp-fb:"}) {
        if (line.startsWith(QLatin1String(prefix)))
            return line.mid(int(qstrlen(prefix))).section(QLatin1Char(' '), 0, 0).toInt();
    }
    return -1;
}

bool isAudioLine(const QString &line) {
    return line.startsWith(QLatin1String("m=audio "));
}

} // namespace

QString withDirection(const QString &sdp, const QString &direction) {
    QStringList out;
    bool inAudio = false;
    for (const QString &line : linesOf(sdp)) {
        if (line.startsWith(QLatin1String("m=")))
            inAudio = isAudioLine(line);
        if (line == u"a=sendrecv" || line == u"a=sendonly" || line == u"a=recvonly" || line == u"a=inactive")
            continue;
        out << line;
        if (inAudio && isAudioLine(line))
            out << QStringLiteral("a=") + direction;
    }
    return joined(out);
}

QString withOnlyPayloads(const QString &sdp, const QList<int> &payloads) {
    QStringList out;
    for (const QString &line : linesOf(sdp)) {
        if (isAudioLine(line)) {
            // The first three fields (media, port, protocol) stay; the payloads follow in the
            // caller's order, which is the order of preference in SDP.
            QStringList f = line.split(QLatin1Char(' ')).mid(0, 3);
            for (int pt : payloads)
                f << QString::number(pt);
            out << f.join(QLatin1Char(' '));
            continue;
        }
        const int pt = payloadOfLine(line);
        if (pt >= 0 && !payloads.contains(pt))
            continue;
        out << line;
    }
    return joined(out);
}

QString withUnknownCodec(const QString &sdp) {
    QStringList lines = linesOf(withOnlyPayloads(sdp, {99}));
    for (int i = 0; i < lines.size(); ++i) {
        if (isAudioLine(lines[i]))
            lines.insert(i + 1, QStringLiteral("a=rtpmap:99 FOO/8000"));
    }
    // Joined by hand: withOnlyPayloads() has already raised the version, and joined() would raise
    // it again.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString withFmtp(const QString &sdp, int payload, const QString &params) {
    QStringList lines = linesOf(sdp);
    // The space at the end keeps payload 11 from matching "a=fmtp:111 ...".
    const QString prefix = QStringLiteral("a=fmtp:%1 ").arg(payload);
    for (QString &line : lines) {
        if (line.startsWith(prefix)) {
            line += QLatin1Char(';') + params;
            return joined(lines);
        }
    }
    // No fmtp line yet, so one goes right below the rtpmap. Without an rtpmap either, only the
    // version changes.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("a=rtpmap:%1 ").arg(payload))) {
            lines.insert(i + 1, prefix + params);
            break;
        }
    }
    return joined(lines);
}

QList<int> payloads(const QString &sdp) {
    for (const QString &line : linesOf(sdp)) {
        if (isAudioLine(line)) {
            QList<int> out;
            for (const QString &f : line.split(QLatin1Char(' ')).mid(3))
                out << f.toInt();
            return out;
        }
    }
    return {};
}

int payloadOf(const QString &sdp, const QString &encoding) {
    for (const QString &line : linesOf(sdp)) {
        // The slash makes the whole name count: "opus" finds "opus/48000/2", but "opu" finds
        // nothing.
        if (line.startsWith(QLatin1String("a=rtpmap:")) &&
            line.section(QLatin1Char(' '), 1).startsWith(encoding + QLatin1Char('/'), Qt::CaseInsensitive))
            return payloadOfLine(line);
    }
    return -1;
}

} // namespace sdp_edits
