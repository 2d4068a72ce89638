#ifndef PICTUREFILE_H
#define PICTUREFILE_H

class QPixmap;
class QString;

// Loads the picture file at path into pixmap, whatever image format its
// contents are in. False when the file is missing, is not a regular file (a
// FIFO would block the read for ever) or does not decode.
bool loadPictureFile(QPixmap& pixmap, const QString& path);

#endif // PICTUREFILE_H
