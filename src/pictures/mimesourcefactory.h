#ifndef MIMESOURCEFACTORY_H
#define MIMESOURCEFACTORY_H

#include <QImage>
#include <QPixmap>
#include <QString>

#include <map>
#include <memory>

// Hands out pictures by name. The default factory answers from its own entries
// and then asks each added factory in turn; any other factory answers from its
// own entries and otherwise asks the default factory.
class MimeSourceFactory
{
public:
    MimeSourceFactory() = default;
    MimeSourceFactory(const MimeSourceFactory&) = delete;
    MimeSourceFactory& operator=(const MimeSourceFactory&) = delete;
    virtual ~MimeSourceFactory();

    // Made on first use; lives until after every static object that
    // registered into it during its construction is gone.
    static MimeSourceFactory* defaultFactory();
    static void addFactory(MimeSourceFactory* factory);
    static void removeFactory(MimeSourceFactory* factory);

    // Null when nothing is found. The factory owns what it returns.
    virtual const QImage* data(const QString& name) const;
    // Stores an owned copy under the name, replacing an earlier one.
    virtual void setImage(const QString& name, const QImage& image);

protected:
    const QImage* storedImage(const QString& name) const;

private:
    std::map<QString, std::unique_ptr<QImage>> entries;
};

// The default factory's picture as a pixmap. Should no factory serve the name,
// a file of that name relative to the working directory; failing that, a
// warning naming the picture and a null pixmap.
QPixmap fromMimeSource(const QString& name);

#endif // MIMESOURCEFACTORY_H
