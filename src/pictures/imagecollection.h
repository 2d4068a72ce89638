#ifndef IMAGECOLLECTION_H
#define IMAGECOLLECTION_H

#include "mimesourcefactory.h"

#include <QImage>
#include <QRgb>
#include <QString>

// One compiled-in picture. data points to a blob: the unpacked length as a
// 4-byte big-endian number, then one zlib stream of 32-bit 0xAARRGGBB pixels
// stored least significant byte first, rows top to bottom.
struct EmbeddedImage
{
    int width;
    int height;
    int depth;
    const unsigned char* data;
    unsigned int compressed; // length of the whole blob, header included
    int numColors;
    const QRgb* colorTable;
    bool alpha;
    const char* name;
};

// The 21 records in ascending byte order of their names, then a row of zeros.
extern const EmbeddedImage embeddedImages[];

// A null image when no record bears exactly that name.
QImage findEmbeddedImage(const QString& name);

// Serves the collection's pictures through the default factory and keeps
// each one it has unpacked.
class ImageCollectionFactory : public MimeSourceFactory
{
public:
    ~ImageCollectionFactory() override;
    const QImage* data(const QString& name) const override;
};

// The one registered factory of the collection; null while not registered.
extern ImageCollectionFactory* collectionFactory;

// Both idempotent. A static object calls them before and after main.
void initImageCollection();
void cleanupImageCollection();

#endif // IMAGECOLLECTION_H
