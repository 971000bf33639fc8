#pragma once

#include "trace/seri/ifilecontainer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace PLA {

class CZIPFileContainer;

// The ZIP kind of file container: registers the extension "zip" with the
// container factory while it lives, keeps one container per archive name
// and hands out proxies that lock the handler for each call (and only for
// the call: member readers share nothing and need no lock).
class CZIPFileHandler {
public:
    static constexpr const char* kExtension = "zip";

    CZIPFileHandler();
    ~CZIPFileHandler();
    CZIPFileHandler(const CZIPFileHandler&) = delete;
    CZIPFileHandler& operator=(const CZIPFileHandler&) = delete;

    // Null when no handler exists.
    static CZIPFileHandler* getInstance();

    // A proxy of the container of the name, made at its first open.
    SERI::IFileContainer::TContainerPtr openContainer(const std::string& name);
    // Closes the named container; with an empty name every container.
    void closeContainer(const std::string& name);

    class CZIPFileContainerProxy;

private:
    std::shared_ptr<std::recursive_mutex> mMutex;
    std::map<std::string, std::shared_ptr<CZIPFileContainer>> mContainers;
};

} // namespace PLA
