#include "network/api/multipart_form.h"

#include "network/api/one_pass_body.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// A quoted header parameter: quotes and backslashes escaped, line breaks dropped, so a file name
// cannot end the header.
QByteArray quoted(const QString &text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The last segment of the path, whichever separator it uses.
QString baseName(const QString &path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool isAscii(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

void MultipartForm::addField(const QString &name, const QString &value) {
    m_entries.append({name, value, {}, {}});
}

void MultipartForm::addFile(const QString &name, const QString &filePath, const QByteArray &contentType) {
    m_entries.append({name, {}, filePath, contentType});
}

QString MultipartForm::field(const QString &name) const {
    for (const auto &e : m_entries)
        if (e.filePath.isEmpty() && e.name == name)
            return e.value;
    return {};
}

QByteArray MultipartForm::makeBoundary() {
    static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray boundary = "MarvikFormBoundary";
    for (int i = 0; i < 24; ++i)
        boundary += alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    return boundary;
}

QHttpMultiPart *MultipartForm::build(QObject *parent, QString *error) const {
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    multipart->setBoundary(makeBoundary());
    // Every part is read once only, so the whole form goes out once (OnePassBody).
    for (const auto &e : m_entries) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(e.name);
        if (e.filePath.isEmpty()) {
            // Servers read a part without a character set as ISO-8859-1.
            if (!isAscii(e.value))
                part.setHeader(QNetworkRequest::ContentTypeHeader,
                               QStringLiteral("text/plain; charset=utf-8"));
            part.setBodyDevice(new OnePassBody(e.value.toUtf8(), multipart));
        } else {
            // Streamed from the file while the request goes out, never read whole here; the file
            // closes with the body.
            auto *file = new QFile(e.filePath, multipart);
            if (!file->open(QIODevice::ReadOnly)) {
                if (error)
                    *error = QStringLiteral("첨부 파일을 읽을 수 없습니다: ") + baseName(e.filePath);
                delete multipart;
                return nullptr;
            }
            disposition += "; filename=" + quoted(baseName(e.filePath));
            if (!e.contentType.isEmpty())
                part.setHeader(QNetworkRequest::ContentTypeHeader, e.contentType);
            part.setBodyDevice(new OnePassBody(file, multipart));
        }
        part.setRawHeader("Content-Disposition", disposition);
        multipart->append(part);
    }
    return multipart;
}
