/*
 * Hands a source's bytes on unchanged and judges each seek by the source's own position.
 */
#include "network/api/one_pass_body.h"

#include <QBuffer>

OnePassBody::OnePassBody(const QByteArray &bytes, QObject *parent) : OnePassBody(new QBuffer, parent) {
    auto *buffer = static_cast<QBuffer *>(m_source);
    // QBuffer ignores setData while it is open, so the bytes go in first.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
}

OnePassBody::OnePassBody(QIODevice *source, QObject *parent) : QIODevice(parent), m_source(source) {
    source->setParent(this);
    // Without Unbuffered, QIODevice would read ahead, and the source position that seek() compares
    // with would run past what the reader took.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 OnePassBody::size() const {
    return m_source->size();
}

bool OnePassBody::seek(qint64 pos) {
    // Forward to where reading stands, never back over what has gone out.
    return pos == m_source->pos() && QIODevice::seek(pos);
}

qint64 OnePassBody::readData(char *data, qint64 maxSize) {
    return m_source->read(data, maxSize);
}
