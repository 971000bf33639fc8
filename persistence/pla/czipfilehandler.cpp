/*
 * Connects ZIP archives to the container factory. The constructor registers two callbacks for the
 * extension, which find the live handler through a global pointer and open or close a container by
 * name. Opening returns a new proxy around the one container kept for that name, and the proxies
 * share the handler's mutex, so calls on all archives are serialised. Closing drops a loaded
 * directory but keeps the container in the map.
 */
#include "persistence/pla/czipfilehandler.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/czipfilecontainer.h"
#include "trace/seri/cutilities.h"

#include <atomic>

namespace PLA {

namespace {
    constexpr const char* kSource = "czipfilehandler";
} // namespace

namespace {

    // Set by the first handler and cleared by that same handler's destructor; null in between,
    // which the callbacks must expect.
    std::atomic<CZIPFileHandler*> gInstance { nullptr };

    std::string keyOf(const std::string& name)
    {
        // "Plain.ZIP" and "plain.zip" both give the key "plain.zip", so they share one container
        // and one loaded directory.
        std::string key = name;
        SERI::CUtilities::toLower(key);
        return key;
    }

} // namespace

// Holds the container and the handler's lock, so that it stays usable
// after the handler is gone.
class CZIPFileHandler::CZIPFileContainerProxy : public SERI::IFileContainer {
public:
    CZIPFileContainerProxy(std::shared_ptr<CZIPFileContainer> container, std::shared_ptr<std::recursive_mutex> mutex)
        : mContainer(std::move(container))
        , mMutex(std::move(mutex))
    {
    }

    void close() override
    {
        std::lock_guard<std::recursive_mutex> guard(*mMutex);
        mContainer->closeContainer();
    }
    bool hasEntry(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(*mMutex);
        return mContainer->hasEntry(name);
    }
    bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) override
    {
        std::lock_guard<std::recursive_mutex> guard(*mMutex);
        return mContainer->createEnumerator(enumerator, pattern);
    }
    bool openEntry(TReaderPtr& reader, const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(*mMutex);
        return mContainer->openEntry(reader, name);
    }
    bool isValid() override
    {
        std::lock_guard<std::recursive_mutex> guard(*mMutex);
        return mContainer->openContainer();
    }

private:
    std::shared_ptr<CZIPFileContainer> mContainer;
    // Shared with the handler, because a proxy may lock it after the handler has been destroyed.
    std::shared_ptr<std::recursive_mutex> mMutex;
};

CZIPFileHandler::CZIPFileHandler()
    : mMutex(std::make_shared<std::recursive_mutex>())
{
    CZIPFileHandler* expected = nullptr;
    // The exchange succeeds only while no handler is recorded, so a second one trips the assertion
    // and leaves the first in place.
    const bool first = gInstance.compare_exchange_strong(expected, this);
    ZEL_ASSERT_AS(kSource, first);
    SERI::IFileContainer::CFactory::getInstance().registerKind(
        kExtension,
        [](const std::string& name) {
            // The handler is looked up at call time rather than captured, so a late call gets an
            // empty pointer instead of reaching a destroyed object.
            CZIPFileHandler* handler = getInstance();
            return handler != nullptr ? handler->openContainer(name) : SERI::IFileContainer::TContainerPtr();
        },
        [](const std::string& name) {
            if (CZIPFileHandler* handler = getInstance())
                handler->closeContainer(name);
        });
}

CZIPFileHandler::~CZIPFileHandler()
{
    CZIPFileHandler* expected = this;
    // Only the recorded handler removes the registration; another one going away leaves it alone.
    if (gInstance.compare_exchange_strong(expected, nullptr))
        SERI::IFileContainer::CFactory::getInstance().unregisterKind(kExtension);
    std::lock_guard<std::recursive_mutex> guard(*mMutex);
    mContainers.clear();
}

CZIPFileHandler* CZIPFileHandler::getInstance() { return gInstance.load(std::memory_order_acquire); }

SERI::IFileContainer::TContainerPtr CZIPFileHandler::openContainer(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(*mMutex);
    // The reference points into the map: a first open inserts a null entry here and fills it
    // below, using the name as spelled in that call.
    std::shared_ptr<CZIPFileContainer>& container = mContainers[keyOf(name)];
    if (container == nullptr)
        container = std::make_shared<CZIPFileContainer>(name);
    return SERI::IFileContainer::TContainerPtr(new CZIPFileContainerProxy(container, mMutex));
}

void CZIPFileHandler::closeContainer(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(*mMutex);
    if (!name.empty()) {
        // find() is used because operator[] would add a null entry for an unknown name, and the
        // loop below dereferences each entry.
        const auto found = mContainers.find(keyOf(name));
        if (found != mContainers.end())
            found->second->closeContainer();
        return;
    }
    for (auto& entry : mContainers)
        entry.second->closeContainer();
}

} // namespace PLA
