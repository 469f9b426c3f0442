/*
 * Finds the product version in a Windows executable by walking from its headers to the resource
 * tree and on to the version block, without any system call for it. PeReader checks the bounds of
 * each number it reads, so a truncated or damaged file ends in an empty result. resourceDirectory
 * has to run before fileOffset, because it records where the section table lies.
 * peProductVersionOf maps a file and hands its bytes to peProductVersion.
 */
#include "windows/update/pe_version.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint32 rtVersion = 16;
constexpr quint32 fixedInfoSignature = 0xFEEF04BD;
// Thirteen 32-bit fields of 4 bytes each.
constexpr qsizetype fixedInfoSize = 52;
constexpr qsizetype sectionHeaderSize = 40;
// Set in an entry's offset field when it leads to another directory; the other 31 bits are the
// offset from the start of the resources.
constexpr quint32 subdirectoryFlag = 0x80000000;

// The bytes of one PE file, read with bounds: every read outside them fails.
class PeReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit PeReader(QByteArrayView bytes) : m_bytes(bytes) {}

    template <typename T> std::optional<T> at(qint64 offset) const {
        // The size is subtracted on the right so that a large offset cannot overflow. In a 10-byte
        // file a quint32 can start at 6 at the latest; a file shorter than T makes the right side
        // negative and fails every offset.
        if (offset < 0 || offset > m_bytes.size() - qint64(sizeof(T)))
            return std::nullopt;
        return qFromLittleEndian<T>(m_bytes.data() + offset);
    }

    // The file offset of an address of the loaded image, with at least length bytes behind it.
    std::optional<qint64> fileOffset(quint32 rva, qint64 length) const {
        // Until resourceDirectory has succeeded there are no sections, and every address fails.
        for (quint16 i = 0; i < m_sections; ++i) {
            const qint64 header = m_sectionTable + qint64(i) * sectionHeaderSize;
            const auto virtualSize = at<quint32>(header + 8);
            const auto virtualAddress = at<quint32>(header + 12);
            const auto rawSize = at<quint32>(header + 16);
            const auto rawOffset = at<quint32>(header + 20);
            if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
                return std::nullopt;
            // A section's size in memory and in the file may differ, so the larger one decides
            // whether the address belongs to it. Take a section at 0x1000 with sizes 0x300 in
            // memory and 0x200 in the file, stored at 0x400: address 0x1100 gives 0x500, while
            // 0x1250 belongs to it but has no bytes in the file and fails below.
            const qint64 extent = qMax(*virtualSize, *rawSize);
            if (rva < *virtualAddress || rva >= qint64(*virtualAddress) + extent)
                continue;
            const qint64 inSection = rva - *virtualAddress;
            if (inSection + length > qint64(*rawSize))
                return std::nullopt;
            const qint64 offset = qint64(*rawOffset) + inSection;
            // The header may promise more bytes than the file holds.
            if (offset + length > m_bytes.size())
                return std::nullopt;
            return offset;
        }
        return std::nullopt;
    }

    // The resource directory's address and size, from the headers.
    std::optional<std::pair<quint32, quint32>> resourceDirectory() {
        // 0x40 is the length of the DOS header, whose last field, at 0x3c, holds the offset of the
        // PE signature.
        if (m_bytes.size() < 0x40 || m_bytes[0] != 'M' || m_bytes[1] != 'Z')
            return std::nullopt;
        const auto pe = at<quint32>(0x3c);
        if (!pe || at<quint32>(*pe) != quint32(0x00004550)) // "PE\0\0"
            return std::nullopt;
        const qint64 coff = qint64(*pe) + 4;
        const auto sections = at<quint16>(coff + 2);
        const auto optionalSize = at<quint16>(coff + 16);
        const auto magic = at<quint16>(coff + 20);
        if (!sections || !optionalSize || !magic)
            return std::nullopt;
        const qint64 optional = coff + 20;
        qint64 directories = 0;
        qint64 directoryCount = 0;
        // The 64-bit form has wider fields ahead of the directory table, which shifts the table by
        // 16 bytes.
        if (*magic == 0x10b) { // PE32
            directoryCount = optional + 92;
            directories = optional + 96;
        } else if (*magic == 0x20b) { // PE32+
            directoryCount = optional + 108;
            directories = optional + 112;
        } else {
            return std::nullopt;
        }
        const auto count = at<quint32>(directoryCount);
        // Resources are the third directory, 8 bytes each: the entry begins at 2 * 8 = 16 and ends
        // at 24, so at least three entries must exist and fit in the optional header.
        if (!count || *count < 3 || directories + 24 > optional + *optionalSize)
            return std::nullopt;
        m_sections = *sections;
        // The section table follows the optional header directly, at the size the file states for
        // it.
        m_sectionTable = optional + *optionalSize;
        const auto rva = at<quint32>(directories + 16);
        const auto size = at<quint32>(directories + 20);
        if (!rva || !size || *rva == 0)
            return std::nullopt;
        return std::pair{*rva, *size};
    }

private:
    QByteArrayView m_bytes;
    quint16 m_sections = 0;
    qint64 m_sectionTable = 0;
};

// The offset field of the directory entry with this id, or of the first entry when id is none.
std::optional<quint32> entryOf(const PeReader &pe, qint64 directory, std::optional<quint32> id) {
    const auto named = pe.at<quint16>(directory + 12);
    const auto numbered = pe.at<quint16>(directory + 14);
    if (!named || !numbered)
        return std::nullopt;
    // A directory has a 16-byte header and 8-byte entries, so entry 2 starts at 32. Both counts
    // are 16 bits wide and their sum fits an int; a count larger than the file ends at the first
    // failed read.
    const int entries = *named + *numbered;
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 16 + qint64(i) * 8;
        const auto name = pe.at<quint32>(entry);
        const auto offset = pe.at<quint32>(entry + 4);
        if (!name || !offset)
            return std::nullopt;
        // A name field with the high bit set refers to a string, so it cannot match a numeric id.
        // Without an id the first entry is taken, whether named or numbered.
        if (!id || (!(*name & subdirectoryFlag) && *name == *id))
            return offset;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> peProductVersion(QByteArrayView file) {
    PeReader pe(file);
    const auto directory = pe.resourceDirectory();
    if (!directory)
        return std::nullopt;
    const auto [resourcesRva, resourcesSize] = *directory;
    // Asking for the whole resource size here ensures that offsets below resourcesSize stay inside
    // the file.
    const std::optional<qint64> resources = pe.fileOffset(resourcesRva, resourcesSize);
    if (!resources)
        return std::nullopt;
    // Type (the version), name (the first), language (the first): two directories, then the data.
    qint64 level = *resources;
    for (const std::optional<quint32> id : {std::optional<quint32>(rtVersion), std::optional<quint32>()}) {
        const auto offset = entryOf(pe, level, id);
        // Both levels must lead to another directory. An offset field of 0x80000030, for example,
        // places the next one 0x30 bytes after the start of the resources.
        if (!offset || !(*offset & subdirectoryFlag) || (*offset & ~subdirectoryFlag) >= resourcesSize)
            return std::nullopt;
        level = *resources + (*offset & ~subdirectoryFlag);
    }
    const auto dataEntry = entryOf(pe, level, std::nullopt);
    // The language level must lead to data instead, so the flag has to be clear and the 16-byte
    // data entry must fit.
    if (!dataEntry || (*dataEntry & subdirectoryFlag) || qint64(*dataEntry) + 16 > qint64(resourcesSize))
        return std::nullopt;
    const auto dataRva = pe.at<quint32>(*resources + *dataEntry);
    const auto dataSize = pe.at<quint32>(*resources + *dataEntry + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    // Unlike the offsets in the tree, the data entry holds an address of the loaded image, which
    // has to go through the section table.
    const std::optional<qint64> block = pe.fileOffset(*dataRva, *dataSize);
    if (!block)
        return std::nullopt;

    // VS_VERSIONINFO: its length, the length of its value, its type, the key, then the value (the
    // fixed part) on a 32-bit boundary.
    static const QString key = QStringLiteral("VS_VERSION_INFO");
    const auto valueLength = pe.at<quint16>(*block + 2);
    if (!valueLength || *valueLength < fixedInfoSize)
        return std::nullopt;
    // Runs one step past the text to check the terminating zero as well: 15 characters and the
    // zero make 16 units of 2 bytes.
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const auto c = pe.at<quint16>(*block + 6 + 2 * i);
        if (!c || *c != (i < key.size() ? key[i].unicode() : 0))
            return std::nullopt;
    }
    // The key starts at 6 and ends at 6 + 2 * 16 = 38, which rounds up to 40. The fixed part then
    // ends at 92, and the block must be at least that long.
    const qint64 fixed = *block + ((6 + 2 * (key.size() + 1) + 3) & ~3);
    if (fixed + fixedInfoSize > *block + *dataSize)
        return std::nullopt;
    const auto signature = pe.at<quint32>(fixed);
    const auto productMs = pe.at<quint32>(fixed + 16);
    const auto productLs = pe.at<quint32>(fixed + 20);
    if (!signature || *signature != fixedInfoSignature || !productMs || !productLs)
        return std::nullopt;
    // Each 32-bit half carries two 16-bit numbers: 0x00010002 and 0x00030004 give "1.2.3+4".
    return QStringLiteral("%1.%2.%3+%4")
        .arg(*productMs >> 16)
        .arg(*productMs & 0xFFFF)
        .arg(*productLs >> 16)
        .arg(*productLs & 0xFFFF);
}

std::optional<QString> peProductVersionOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    // Mapped, not read: an installer runs to tens of megabytes and only its headers and version
    // block are looked at.
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    const std::optional<QString> version =
        peProductVersion(QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()));
    // Unmapped only after the version has been copied into its own string, since the view points
    // straight into the mapping.
    file.unmap(const_cast<uchar *>(mapped));
    return version;
}
