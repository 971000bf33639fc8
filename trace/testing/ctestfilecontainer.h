#pragma once

// For tests only: ZIP containers in memory ("name.zip|member").

#include "persistence/fsai/cfileinfo.h"
#include "persistence/fsai/ifileenumerator.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/seri/ifilecontainer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SERI {

// While it lives, the ZIP kind opens the containers of its map.
class CTestContainers {
public:
    using TEntries = std::map<std::string, std::string>;

    class CContainer : public IFileContainer {
    public:
        explicit CContainer(TEntries entries)
            : mEntries(std::move(entries))
        {
        }
        void close() override {}
        bool hasEntry(const std::string& name) override { return mEntries.count(name) != 0; }
        // The pattern "*<suffix>" only.
        bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) override
        {
            const std::string suffix = pattern.substr(pattern.find('*') + 1);
            std::vector<FSAI::CFileInfo> found;
            for (const auto& [name, data] : mEntries)
                if (name.size() > suffix.size()
                    && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    found.push_back({ 0, name, static_cast<std::uint32_t>(data.size()) });
            enumerator = FSAI::CFileEnumeratorPtr(new CTestListing(found));
            return !found.empty();
        }
        bool openEntry(TReaderPtr& reader, const std::string& name) override
        {
            const auto found = mEntries.find(name);
            if (found == mEntries.end())
                return false;
            reader = TReaderPtr(new CTestFileAccess::COwnedReader(found->second));
            return true;
        }
        bool isValid() override { return true; }

    private:
        TEntries mEntries;
    };

    CTestContainers()
    {
        IFileContainer::CFactory::getInstance().registerKind(
            "zip",
            [this](const std::string& path) -> IFileContainer::TContainerPtr {
                const auto found = containers.find(path);
                if (found == containers.end())
                    return {};
                return IFileContainer::TContainerPtr(new CContainer(found->second));
            },
            [](const std::string&) {});
    }
    ~CTestContainers() { IFileContainer::CFactory::getInstance().unregisterKind("zip"); }
    CTestContainers(const CTestContainers&) = delete;
    CTestContainers& operator=(const CTestContainers&) = delete;

    // Container path -> its members.
    std::map<std::string, TEntries> containers;
};

} // namespace SERI
