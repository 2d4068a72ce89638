#ifndef PNGWRITER_H
#define PNGWRITER_H

class QImage;
class QString;

// Writes an opaque picture as an 8-bit RGB PNG whose rows are neither filtered
// nor compressed (stored deflate blocks). Such a file is about three times the
// size of a compressed one but is the cheapest to decode, and the game decodes
// every picture file at start. The bytes are the same on every run.
bool writePlainPng(const QImage& image, const QString& path);

#endif // PNGWRITER_H
