/*
 * Assembles a minimal 64-bit Windows executable in memory by writing header fields at fixed
 * offsets into a zero-filled buffer, so a field not written stays zero. tinyPe() lays out the
 * headers, the code section and, when a version is given, a resource section whose bytes come from
 * versionResources(). File offsets and load addresses (RVAs) differ: the code lies at 0x200 in the
 * file but loads at 0x1000, the resources at 0x400 and 0x2000.
 */
#include "tiny_pe.h"

#include <QStringList>
#include <QtEndian>

namespace {

// Writes v in place, little-endian as PE requires. It neither grows the array nor checks bounds,
// so the buffer must already reach past at + sizeof(T).
template <typename T> void put(QByteArray &b, qsizetype at, T v) {
    qToLittleEndian(v, b.data() + at);
}

constexpr quint32 rsrcRva = 0x2000;
constexpr qsizetype rsrcFileOffset = 0x400;

// The resource section: type 16 (version), name 1, language 0x0409, one VS_VERSIONINFO holding
// only its fixed part.
QByteArray versionResources(const QString &version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    quint16 v[4] = {};
    // Missing or non-numeric parts become 0 and parts after the fourth are ignored: "1.2" gives
    // 1.2.0.0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = quint16(parts[i].toUInt());
    QByteArray r(0x200, '\0');
    // One directory level takes 24 bytes, a 16-byte header and one 8-byte entry, hence the steps
    // 0x00, 0x18, 0x30 and then 0x48 for the data entry.
    const auto directory = [&r](qsizetype at, quint32 id, quint32 target) {
        put<quint16>(r, at + 14, 1); // one entry with an id
        put<quint32>(r, at + 16, id);
        put<quint32>(r, at + 20, target);
    };
    // The high bit marks the target as another directory. Without it, as at the third level, the
    // target is a data entry. Both are offsets from the section's start.
    directory(0x00, 16, 0x80000000 | 0x18);
    directory(0x18, 1, 0x80000000 | 0x30);
    directory(0x30, 0x0409, 0x48);
    const qsizetype info = 0x58;
    const qsizetype infoLength = 40 + 52;
    // Unlike the directory targets this is an RVA: 0x2000 + 0x58 = 0x2058.
    put<quint32>(r, 0x48, rsrcRva + info); // the data entry
    put<quint32>(r, 0x4c, infoLength);
    put<quint16>(r, info, infoLength);
    put<quint16>(r, info + 2, 52);
    const QString key = QStringLiteral("VS_VERSION_INFO");
    // The key ends at 6 + 2 * 15 = 36. Its zero terminator takes it to 38, and padding to a
    // multiple of four puts the fixed part at 40.
    for (qsizetype i = 0; i < key.size(); ++i)
        put<quint16>(r, info + 6 + 2 * i, key[i].unicode());
    const qsizetype fixed = info + 40;
    put<quint32>(r, fixed, 0xFEEF04BD);
    put<quint32>(r, fixed + 4, 0x00010000);
    for (const qsizetype at : {fixed + 8, fixed + 16}) { // file version, product version
        put<quint32>(r, at, quint32(v[0]) << 16 | v[1]);
        put<quint32>(r, at + 4, quint32(v[2]) << 16 | v[3]);
    }
    put<quint32>(r, fixed + 24, 0x3F);    // flags mask
    put<quint32>(r, fixed + 32, 0x40004); // NT, Windows
    put<quint32>(r, fixed + 36, 1);       // an application
    return r;
}

} // namespace

QByteArray tinyPe(const QString &version) {
    const bool versioned = !version.isEmpty();
    // The headers and each section take one 0x200 block of the file.
    QByteArray pe(versioned ? 0x600 : 0x400, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    put<quint32>(pe, 0x3c, 0x40);
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    qsizetype o = 0x44; // COFF header
    put<quint16>(pe, o, 0x8664);
    put<quint16>(pe, o + 2, versioned ? 2 : 1); // sections
    // 112 bytes of fields plus 16 data directories of 8 bytes. The section headers are found
    // through this size, so it must match the step of 240 below.
    put<quint16>(pe, o + 16, 240);              // optional header size
    put<quint16>(pe, o + 18, 0x22);
    o += 20; // optional header
    put<quint16>(pe, o, 0x20b);
    pe[o + 2] = 14;
    put<quint32>(pe, o + 4, 0x200);   // size of code
    put<quint32>(pe, o + 16, 0x1000); // entry point
    put<quint32>(pe, o + 20, 0x1000); // base of code
    put<quint64>(pe, o + 24, 0x140000000ull);
    put<quint32>(pe, o + 32, 0x1000);                      // section alignment
    put<quint32>(pe, o + 36, 0x200);                       // file alignment
    put<quint16>(pe, o + 40, 6);                           // OS version
    put<quint16>(pe, o + 48, 6);                           // subsystem version
    // Headers and sections each occupy one 0x1000 page once loaded, so the resource section adds a
    // third.
    put<quint32>(pe, o + 56, versioned ? 0x3000 : 0x2000); // size of image
    put<quint32>(pe, o + 60, 0x200);                       // size of headers
    put<quint16>(pe, o + 68, 3);                           // console
    put<quint16>(pe, o + 70, 0x8160);
    put<quint64>(pe, o + 72, 0x100000);
    put<quint64>(pe, o + 80, 0x1000);
    put<quint64>(pe, o + 88, 0x100000);
    put<quint64>(pe, o + 96, 0x1000);
    put<quint32>(pe, o + 108, 16); // data directories
    if (versioned) {
        // Resources are data directory 2, so the entry lies 2 * 8 bytes into the table.
        put<quint32>(pe, o + 112 + 16, rsrcRva); // the resource directory
        put<quint32>(pe, o + 112 + 20, 0x200);
    }
    o += 240; // section headers
    pe.replace(o, 8, QByteArray(".text\0\0\0", 8));
    put<quint32>(pe, o + 8, 0x10);
    put<quint32>(pe, o + 12, 0x1000);
    put<quint32>(pe, o + 16, 0x200);
    put<quint32>(pe, o + 20, 0x200);
    put<quint32>(pe, o + 36, 0x60000020);
    if (versioned) {
        o += 40;
        pe.replace(o, 8, QByteArray(".rsrc\0\0\0", 8));
        put<quint32>(pe, o + 8, 0x200);
        put<quint32>(pe, o + 12, rsrcRva);
        put<quint32>(pe, o + 16, 0x200);
        put<quint32>(pe, o + 20, quint32(rsrcFileOffset));
        put<quint32>(pe, o + 36, 0x40000040); // initialised data, readable
        // The replacement is as long as the range it replaces, so no offset shifts.
        pe.replace(rsrcFileOffset, 0x200, versionResources(version));
    }
    pe.replace(0x200, 3, QByteArray("\x31\xc0\xc3", 3));
    return pe;
}
