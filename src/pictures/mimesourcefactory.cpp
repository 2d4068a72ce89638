/*
 * Keeps one default factory that answers from its own images, then from the added factories in the
 * order they were added. The asking flag stops an added factory's request back to the default
 * factory from starting a second round. fromMimeSource turns the answer into a pixmap and falls
 * back to loading a file of that name.
 */
#include "mimesourcefactory.h"

#include "picturefile.h"

#include <algorithm>
#include <vector>

namespace {

class DefaultMimeSourceFactory : public MimeSourceFactory
{
public:
    const QImage* data(const QString& name) const override;

    // Not checked for duplicates: a factory added twice is asked twice, and removeFactory takes
    // out every copy.
    std::vector<MimeSourceFactory*> added;

private:
    // An added factory that asks the default factory back must not start the
    // round over the added factories again.
    mutable bool asking = false;
};

DefaultMimeSourceFactory& defaultInstance()
{
    // A function-local static: a registrar that makes it during its own
    // construction is destroyed before it.
    static DefaultMimeSourceFactory instance;
    return instance;
}

} // namespace

MimeSourceFactory::~MimeSourceFactory() = default;

MimeSourceFactory* MimeSourceFactory::defaultFactory() { return &defaultInstance(); }

void MimeSourceFactory::addFactory(MimeSourceFactory* factory)
{
    defaultInstance().added.push_back(factory);
}

void MimeSourceFactory::removeFactory(MimeSourceFactory* factory)
{
    auto& added = defaultInstance().added;
    added.erase(std::remove(added.begin(), added.end(), factory), added.end());
}

const QImage* MimeSourceFactory::storedImage(const QString& name) const
{
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second.get();
}

const QImage* MimeSourceFactory::data(const QString& name) const
{
    if (const QImage* image = storedImage(name))
        return image;
    // The default factory may pass the request on to each added factory in turn.
    return defaultFactory()->data(name);
}

void MimeSourceFactory::setImage(const QString& name, const QImage& image)
{
    entries[name] = std::make_unique<QImage>(image);
}

const QImage* DefaultMimeSourceFactory::data(const QString& name) const
{
    if (const QImage* image = storedImage(name))
        return image;
    if (asking)
        return nullptr;
    asking = true;
    const QImage* found = nullptr;
    // The first factory that answers wins, so the order of addition decides.
    for (const MimeSourceFactory* factory : added) {
        found = factory->data(name);
        if (found)
            break;
    }
    // Cleared whether or not something was found, so the next request asks the added factories
    // again.
    asking = false;
    return found;
}

QPixmap fromMimeSource(const QString& name)
{
    if (const QImage* image = MimeSourceFactory::defaultFactory()->data(name))
        return QPixmap::fromImage(*image);
    QPixmap file;
    if (loadPictureFile(file, name))
        return file;
    // An empty name gives a null pixmap without a warning.
    if (!name.isEmpty())
        qWarning("fromMimeSource: no picture \"%s\" in the factory nor as a file",
                 qPrintable(name));
    return QPixmap();
}
