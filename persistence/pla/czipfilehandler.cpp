#include "persistence/pla/czipfilehandler.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/czipfilecontainer.h"
#include "trace/seri/cutilities.h"

#include <atomic>

namespace PLA {

namespace {

std::atomic<CZIPFileHandler*> gInstance{nullptr};

std::string keyOf(const std::string& name)
{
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
        : m_container(std::move(container)), m_mutex(std::move(mutex))
    {
    }

    void close() override
    {
        std::lock_guard<std::recursive_mutex> guard(*m_mutex);
        m_container->closeContainer();
    }
    bool hasEntry(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(*m_mutex);
        return m_container->hasEntry(name);
    }
    bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) override
    {
        std::lock_guard<std::recursive_mutex> guard(*m_mutex);
        return m_container->createEnumerator(enumerator, pattern);
    }
    bool openEntry(TReaderPtr& reader, const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(*m_mutex);
        return m_container->openEntry(reader, name);
    }
    bool isValid() override
    {
        std::lock_guard<std::recursive_mutex> guard(*m_mutex);
        return m_container->openContainer();
    }

private:
    std::shared_ptr<CZIPFileContainer> m_container;
    std::shared_ptr<std::recursive_mutex> m_mutex;
};

CZIPFileHandler::CZIPFileHandler() : m_mutex(std::make_shared<std::recursive_mutex>())
{
    CZIPFileHandler* expected = nullptr;
    const bool first = gInstance.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
    SERI::IFileContainer::CFactory::getInstance().registerKind(
        kExtension,
        [](const std::string& name) {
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
    if (gInstance.compare_exchange_strong(expected, nullptr))
        SERI::IFileContainer::CFactory::getInstance().unregisterKind(kExtension);
    std::lock_guard<std::recursive_mutex> guard(*m_mutex);
    m_containers.clear();
}

CZIPFileHandler* CZIPFileHandler::getInstance()
{
    return gInstance.load(std::memory_order_acquire);
}

SERI::IFileContainer::TContainerPtr CZIPFileHandler::openContainer(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(*m_mutex);
    std::shared_ptr<CZIPFileContainer>& container = m_containers[keyOf(name)];
    if (container == nullptr)
        container = std::make_shared<CZIPFileContainer>(name);
    return SERI::IFileContainer::TContainerPtr(new CZIPFileContainerProxy(container, m_mutex));
}

void CZIPFileHandler::closeContainer(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(*m_mutex);
    if (!name.empty()) {
        const auto found = m_containers.find(keyOf(name));
        if (found != m_containers.end())
            found->second->closeContainer();
        return;
    }
    for (auto& entry : m_containers)
        entry.second->closeContainer();
}

} // namespace PLA
