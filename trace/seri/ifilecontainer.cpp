#include "trace/seri/ifilecontainer.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/cutilities.h"

#include <vector>

namespace SERI {

IFileContainer::CFactory& IFileContainer::CFactory::getInstance()
{
    static CFactory instance;
    return instance;
}

std::string IFileContainer::CFactory::kindOf(const std::string& path)
{
    std::string lower = path;
    CUtilities::toLower(lower);
    std::vector<std::string> pieces;
    if (CUtilities::split(lower, ".", pieces))
        return pieces.back();
    return lower;
}

void IFileContainer::CFactory::registerKind(const std::string& extension, TOpener opener, TCloser closer)
{
    std::string key = extension;
    CUtilities::toLower(key);
    std::lock_guard<std::mutex> guard(mGuard);
    if (mOpeners.count(key) != 0 || mClosers.count(key) != 0) {
        ZEL_ASSERT(false);
        return;
    }
    mOpeners[key] = std::move(opener);
    mClosers[key] = std::move(closer);
}

void IFileContainer::CFactory::unregisterKind(const std::string& extension)
{
    std::string key = extension;
    CUtilities::toLower(key);
    std::lock_guard<std::mutex> guard(mGuard);
    mOpeners.erase(key);
    mClosers.erase(key);
}

IFileContainer::TContainerPtr IFileContainer::CFactory::getContainer(const std::string& path)
{
    TOpener opener;
    {
        std::lock_guard<std::mutex> guard(mGuard);
        const auto found = mOpeners.find(kindOf(path));
        if (found == mOpeners.end() || !found->second)
            return TContainerPtr();
        opener = found->second;
    }
    TContainerPtr container = opener(path);
    if (container.isEmpty() || !container->isValid())
        return TContainerPtr();
    return container;
}

void IFileContainer::CFactory::releaseContainer(const std::string& path)
{
    std::vector<TCloser> closers;
    {
        std::lock_guard<std::mutex> guard(mGuard);
        if (path.empty()) {
            for (const auto& entry : mClosers)
                closers.push_back(entry.second);
        } else {
            const auto found = mClosers.find(kindOf(path));
            if (found != mClosers.end())
                closers.push_back(found->second);
        }
    }
    for (const auto& closer : closers) {
        if (closer)
            closer(path);
    }
}

IFileContainer::TReaderPtr IFileContainer::CFactory::openFile(const std::string& path)
{
    std::vector<std::string> pieces;
    if (!CUtilities::split(path, "|", pieces))
        return TReaderPtr();
    TContainerPtr container = getContainer(pieces.front());
    if (container.isEmpty())
        return TReaderPtr();
    std::string entry;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        entry += pieces[i];
    TReaderPtr reader;
    container->openEntry(reader, entry);
    return reader;
}

} // namespace SERI
