#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

// A multipart/form-data body as the screens build it: text fields and files, sent in the order
// they were added.
class MultipartForm {
public:
    struct Entry {
        QString name;
        QString value;    // a text field
        QString filePath; // a file part when not empty
        QByteArray contentType;
    };

    void addField(const QString &name, const QString &value);
    // The part's file name is the last segment of the path.
    void addFile(const QString &name, const QString &filePath, const QByteArray &contentType = "image");

    const QList<Entry> &entries() const { return m_entries; }
    // The first text value of name (empty when none).
    QString field(const QString &name) const;

    // The body with a fresh alphanumeric boundary, owned by parent; nullptr with error set when a
    // file cannot be read.
    QHttpMultiPart *build(QObject *parent, QString *error) const;
    static QByteArray makeBoundary();

private:
    QList<Entry> m_entries;
};
