/*
 * Turns raw query strings and multipart bodies into the lists a RecordedRequest holds. The query
 * decoder accepts whatever it is given, while the multipart reader walks the body from boundary to
 * boundary and stops at the first fault. Both the Content-Type and the headers inside a part go
 * through the same parameter lookup.
 */
#include "request_parsing.h"

namespace marvik::sandbox {

namespace {

QString decodeFormComponent(QByteArray raw) {
    // Must come before percent-decoding: "x+y%2B" becomes "x y+", whereas the other order would
    // turn the encoded plus into a blank as well.
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// The value of a header parameter such as boundary=... or name="...", unquoted.
std::optional<QByteArray> headerParameter(const QByteArray &value, const QByteArray &param) {
    const QList<QByteArray> items = value.split(';');
    // Item 0 is the main value, such as form-data, so parameters start at 1.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().compare(param, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = item.mid(eq + 1).trimmed();
        // At least two characters, so that a lone quote is not taken for both the opening and the
        // closing one.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) {
            v = v.mid(1, v.size() - 2);
            v.replace("\\\"", "\"");
            v.replace("\\\\", "\\");
        }
        return v;
    }
    // Absent differs from present but empty, which the filename handling relies on.
    return std::nullopt;
}

// Fills part from its header block. Other headers are only stored; Content-Disposition and
// Content-Type also set their own fields.
bool parsePartHeaders(const QByteArray &block, MultipartPart &part, QString &error) {
    for (const QByteArray &line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.isEmpty())
            continue;
        const qsizetype colon = l.indexOf(':');
        // Also refuses a colon in first place, which would leave the name empty.
        if (colon <= 0) {
            error = QStringLiteral("malformed part header: %1").arg(QString::fromUtf8(l));
            return false;
        }
        const QByteArray name = l.left(colon).trimmed();
        const QByteArray value = l.mid(colon + 1).trimmed();
        part.headers.append({name, value});
        if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
            if (!value.toLower().startsWith("form-data")) {
                error = QStringLiteral("part is not form-data");
                return false;
            }
            part.name = headerParameter(value, "name").value_or(QByteArray());
            // An empty filename="" still sets hasFileName, so a file field sent without a name
            // differs from a plain field.
            if (const auto fn = headerParameter(value, "filename")) {
                part.hasFileName = true;
                part.fileName = QString::fromUtf8(*fn);
            }
        } else if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            part.contentType = value;
        }
    }
    return true;
}

} // namespace

QList<QPair<QString, QString>> decodeFormQuery(const QByteArray &rawQuery) {
    QList<QPair<QString, QString>> items;
    // Splits before decoding, so an encoded "%26" or "%3D" stays part of a key or value. Empty
    // pieces, as in "a=1&&b=2", are skipped.
    for (const QByteArray &pair : rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" gives key a and value "b=c".
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            items.append({decodeFormComponent(pair), QString()});
        else
            items.append({decodeFormComponent(pair.left(eq)), decodeFormComponent(pair.mid(eq + 1))});
    }
    return items;
}

bool parseMultipart(const QByteArray &contentType, const QByteArray &body, QList<MultipartPart> &parts,
                    QString &error) {
    const auto boundary = headerParameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty()) {
        error = QStringLiteral("no boundary in the content type");
        return false;
    }
    const QByteArray delimiter = "--" + *boundary;
    // Anything ahead of the first boundary is passed over.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) {
        error = QStringLiteral("boundary not found in the body");
        return false;
    }
    pos += delimiter.size();
    // At the top of each round pos is just past a boundary: "--" there ends the body, a line break
    // opens another part.
    while (true) {
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter
        if (body.mid(pos, 2) != "\r\n") {
            error = QStringLiteral("no line break after a boundary");
            return false;
        }
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        // A part without headers starts with the blank line at once.
        const bool noHeaders = body.mid(pos, 2) == "\r\n";
        if (!noHeaders && headersEnd < 0) {
            error = QStringLiteral("part headers do not end");
            return false;
        }
        MultipartPart part;
        if (!noHeaders && !parsePartHeaders(body.mid(pos, headersEnd - pos), part, error))
            return false;
        const qsizetype dataStart = noHeaders ? pos + 2 : headersEnd + 4;
        // The line break before a boundary belongs to the boundary, not to the data. With boundary
        // X, "--X\r\n\r\nhi\r\n--X--" has its data at 7 and next at 9, which gives "hi", and pos
        // moves to 14, where the closing "--" stands.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0) {
            error = QStringLiteral("the body ends inside a part");
            return false;
        }
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        pos = next + 2 + delimiter.size();
    }
}

} // namespace marvik::sandbox
