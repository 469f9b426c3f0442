#include "tiny_pe.h"

#include <QtEndian>

namespace {

template <typename T> void put(QByteArray &b, qsizetype at, T v) {
    qToLittleEndian(v, b.data() + at);
}

} // namespace

QByteArray tinyPe() {
    QByteArray pe(0x400, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    put<quint32>(pe, 0x3c, 0x40);
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    qsizetype o = 0x44; // COFF header
    put<quint16>(pe, o, 0x8664);
    put<quint16>(pe, o + 2, 1);    // sections
    put<quint16>(pe, o + 16, 240); // optional header size
    put<quint16>(pe, o + 18, 0x22);
    o += 20; // optional header
    put<quint16>(pe, o, 0x20b);
    pe[o + 2] = 14;
    put<quint32>(pe, o + 4, 0x200);   // size of code
    put<quint32>(pe, o + 16, 0x1000); // entry point
    put<quint32>(pe, o + 20, 0x1000); // base of code
    put<quint64>(pe, o + 24, 0x140000000ull);
    put<quint32>(pe, o + 32, 0x1000); // section alignment
    put<quint32>(pe, o + 36, 0x200);  // file alignment
    put<quint16>(pe, o + 40, 6);      // OS version
    put<quint16>(pe, o + 48, 6);      // subsystem version
    put<quint32>(pe, o + 56, 0x2000); // size of image
    put<quint32>(pe, o + 60, 0x200);  // size of headers
    put<quint16>(pe, o + 68, 3);      // console
    put<quint16>(pe, o + 70, 0x8160);
    put<quint64>(pe, o + 72, 0x100000);
    put<quint64>(pe, o + 80, 0x1000);
    put<quint64>(pe, o + 88, 0x100000);
    put<quint64>(pe, o + 96, 0x1000);
    put<quint32>(pe, o + 108, 16); // data directories
    o += 240;                      // section header
    pe.replace(o, 8, QByteArray(".text\0\0\0", 8));
    put<quint32>(pe, o + 8, 0x10);
    put<quint32>(pe, o + 12, 0x1000);
    put<quint32>(pe, o + 16, 0x200);
    put<quint32>(pe, o + 20, 0x200);
    put<quint32>(pe, o + 36, 0x60000020);
    pe.replace(0x200, 3, QByteArray("\x31\xc0\xc3", 3));
    return pe;
}
