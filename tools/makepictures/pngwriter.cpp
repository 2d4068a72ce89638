/*
 * Builds a PNG byte by byte. writePlainPng turns the image into 32-bit RGB words, lays out each
 * row as a filter byte followed by red, green and blue, and wraps the rows in a zlib stream from
 * qCompress at level 0. It then writes the signature and the IHDR, IDAT and IEND chunks through
 * appendChunk, which frames each chunk with a big-endian length and a CRC.
 */
#include "pngwriter.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <array>

namespace {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr int signatureSize = 8;
constexpr char rgbColourType = 2;
constexpr char noFilter = 0;
constexpr int storedLevel = 0;
constexpr int qCompressLengthPrefix = 4;

// The CRC-32 of ISO 3309 that every PNG chunk ends with.
quint32 crc32(const QByteArray& bytes)
{
    // Built once, on the first call, and reused by every later chunk.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < t.size(); ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    // The length counts only the data, while the CRC covers the type and the data, as PNG
    // requires.
    appendBigEndian(out, quint32(data.size()));
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

} // namespace

bool writePlainPng(const QImage& image, const QString& path)
{
    // Gives QRgb scanlines whatever the input format; any alpha is dropped below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);

    QByteArray header;
    appendBigEndian(header, quint32(rgb.width()));
    appendBigEndian(header, quint32(rgb.height()));
    header.append(char(8)); // bits per sample
    header.append(rgbColourType);
    header.append(3, char(0)); // deflate, adaptive filtering method, no interlace

    QByteArray rows;
    // Each row is one filter byte plus three per pixel: a 48 px row takes 145 bytes.
    rows.reserve(qsizetype(rgb.height()) * (1 + rgb.width() * 3));
    for (int y = 0; y < rgb.height(); ++y) {
        rows.append(noFilter);
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            rows.append(char(qRed(line[x])));
            rows.append(char(qGreen(line[x])));
            rows.append(char(qBlue(line[x])));
        }
    }
    // qCompress writes a zlib stream after the length of the data.
    const QByteArray zlibStream = qCompress(rows, storedLevel).mid(qCompressLengthPrefix);

    QByteArray png(signature, signatureSize);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStream);
    appendChunk(png, "IEND", QByteArray());

    QFile file(path);
    // False if the file cannot be opened or the write comes up short.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size();
}
