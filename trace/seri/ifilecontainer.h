#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/fsai/ireader.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace SERI {

// A file that holds other files (a ZIP archive). A member is named by the
// container, a bar and the member: "scripts.zip|enter.xml".
class IFileContainer {
public:
    using TReaderPtr = MMU::CGenericRCPtr<FSAI::IReader>;
    using TContainerPtr = MMU::CGenericRCPtr<IFileContainer>;

    virtual ~IFileContainer() = default;
    // Releases what the container has loaded.
    virtual void close() = 0;
    virtual bool hasEntry(const std::string& name) = 0;
    // The entries matching the pattern (such as "*.xml"); false when none.
    virtual bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) = 0;
    // A reader over the entry; empty when there is no such entry.
    virtual bool openEntry(TReaderPtr& reader, const std::string& name) = 0;
    virtual bool isValid() = 0;

    // The container kinds, by file-name extension.
    class CFactory {
    public:
        using TOpener = std::function<TContainerPtr(const std::string& path)>;
        using TCloser = std::function<void(const std::string& path)>;

        static CFactory& getInstance();
        virtual ~CFactory() = default;

        // The extension is lower-cased; a second registration of one asserts
        // and keeps the first.
        void registerKind(const std::string& extension, TOpener opener, TCloser closer);
        // Forgets a kind (tests).
        void unregisterKind(const std::string& extension);
        // Empty for an unknown kind and for a container that is not valid.
        // The opener gets the path as written.
        virtual TContainerPtr getContainer(const std::string& path);
        // With an empty path every container of every kind is closed.
        virtual void releaseContainer(const std::string& path);
        // "container|entry": a reader over the entry, or empty.
        TReaderPtr openFile(const std::string& path);

    private:
        CFactory() = default;
        static std::string kindOf(const std::string& path);

        std::mutex mGuard;
        std::map<std::string, TCloser> mClosers;
        std::map<std::string, TOpener> mOpeners;
    };
};

} // namespace SERI
