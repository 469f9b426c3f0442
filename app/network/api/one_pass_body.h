#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that Qt's HTTP layer can read only once. That layer sends a request again by
// itself when its connection closed before the reply; it must read the body from the start to do
// so, and this body refuses (reset() fails), so the layer ends the request as failed
// (ContentReSendError) instead. A request that changes something thus reaches the server once.
// The source is read as the request goes out; it belongs to the body.
class OnePassBody : public QIODevice {
    Q_OBJECT
public:
    // A text body.
    OnePassBody(const QByteArray &bytes, QObject *parent);
    // A body read from source (open for reading, random access), which this body takes over.
    OnePassBody(QIODevice *source, QObject *parent);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool reset() override { return false; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
};
