/*
 * Answers a file request from the last segment of its path, trying stored bytes from the shared
 * seed data first, then a generated tone for .wav names, then a generated picture for .png names.
 * Anything else gets a 404 envelope. Generated bodies are rebuilt on each request and not kept.
 */
#include "seeded_files.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace marvik::sandbox {

namespace {

// A 440 Hz tone, 8 kHz mono 16-bit PCM: enough for players and downloads.
QByteArray toneWav(int ms) {
    const int rate = 8000;
    // The floor of one sample keeps the data chunk non-empty when ms is 0.
    const int samples = qMax(1, rate * ms / 1000);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate)),
                                pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 1000 ms gives 16000 data bytes and 16036
    // here.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

QByteArray picturePng() {
    QImage img(96, 96, QImage::Format_RGB32);
    img.fill(QColor(0x4a, 0x90, 0xd9));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

} // namespace

Reply SeededFiles::file(SeededCall &c) {
    const QString name = c.request.path.section(u'/', -1);
    // Must come before the suffix checks, or a stored .wav or .png would be answered with
    // generated content.
    if (m_data.files.contains(name))
        return Reply::text(m_data.files.value(name), "application/octet-stream");
    if (name.endsWith(QLatin1String(".wav")))
        return Reply::text(toneWav(m_data.options.toneMs), "audio/wav");
    if (name.endsWith(QLatin1String(".png")))
        return Reply::text(picturePng(), "image/png");
    return Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404);
}

} // namespace marvik::sandbox
