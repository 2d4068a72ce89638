/*
 * Serves compiled-in pictures by name. A lookup scans the generated table, unpacks the matching
 * blob and checks its depth and size before wrapping the pixels as an image. The collection
 * factory answers first from its stored images or the default factory, and otherwise unpacks the
 * picture and stores it. A static registrar adds the factory before main and removes it after.
 */
#include "imagecollection.h"

#include <QByteArray>

// The generated table: one blob per picture of images/, then embeddedImages.
#include "embeddedimages.inc"

ImageCollectionFactory* collectionFactory = nullptr;

QImage findEmbeddedImage(const QString& name)
{
    const EmbeddedImage* match = nullptr;
    // The table ends at the record whose data is null.
    for (const EmbeddedImage* e = embeddedImages; e->data; ++e) {
        if (QString::fromUtf8(e->name) == name) {
            match = e;
            break;
        }
    }
    if (!match)
        return QImage();

    // qUncompress reads the 4-byte length header that starts the blob, so the whole blob length is
    // passed.
    const QByteArray pixels = qUncompress(match->data, qsizetype(match->compressed));
    // For a 76 by 76 picture the unpacked data must be 23104 bytes; any other size or depth gives
    // a null image.
    if (match->depth != 32 || pixels.size() != qsizetype(match->width) * match->height * 4)
        return QImage();
    // The wrapped bytes go with the buffer; copy() gives the image its own.
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), match->width, match->height,
                  match->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
        .copy();
}

ImageCollectionFactory::~ImageCollectionFactory() = default;

const QImage* ImageCollectionFactory::data(const QString& name) const
{
    const QImage* answer = MimeSourceFactory::data(name);
    if (answer || name.isNull())
        return answer;
    const QImage image = findEmbeddedImage(name);
    if (!image.isNull())
        const_cast<ImageCollectionFactory*>(this)->setImage(name, image);
    // Asking again returns the stored copy, which the factory owns.
    return MimeSourceFactory::data(name);
}

void initImageCollection()
{
    if (collectionFactory)
        return;
    collectionFactory = new ImageCollectionFactory;
    MimeSourceFactory::addFactory(collectionFactory);
}

void cleanupImageCollection()
{
    if (!collectionFactory)
        return;
    // Removed before it is deleted, so the default factory keeps no pointer to it.
    MimeSourceFactory::removeFactory(collectionFactory);
    delete collectionFactory;
    collectionFactory = nullptr;
}

namespace {

struct ImageCollectionRegistrar
{
    ImageCollectionRegistrar() { initImageCollection(); }
    ~ImageCollectionRegistrar() { cleanupImageCollection(); }
    ImageCollectionRegistrar(const ImageCollectionRegistrar&) = delete;
    ImageCollectionRegistrar& operator=(const ImageCollectionRegistrar&) = delete;
};

const ImageCollectionRegistrar imageCollectionRegistrar;

} // namespace
