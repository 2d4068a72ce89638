#include "picturefile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <utility>

bool loadPictureFile(QPixmap& pixmap, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;

    // The files are PNG: read them as such first. Left to detect the format,
    // the reader would load every image plugin to ask whether it reads PNG.
    QImageReader png(path, "png");
    png.setAutoDetectImageFormat(false);
    // A file with the PNG signature is PNG: detection would only decode it
    // again and print libpng's complaint a second time.
    if (png.canRead()) {
        QImage image = png.read();
        if (image.isNull())
            return false;
        pixmap = QPixmap::fromImage(std::move(image));
        return true;
    }
    // Anything else the toolkit can decode, recognised from its contents.
    return pixmap.load(path);
}
