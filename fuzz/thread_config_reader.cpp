// The thread configuration file, read by the thread manager as it starts;
// an owner named in the file then gets its thread from its entry.

#include "frame/thm/cconfigurationloader.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/ithreadowner.h"
#include "fuzz/cfuzzenvironment.h"

namespace {

class CFuzzOwner : public THMI::IThreadOwner {
public:
    std::string getName() const override { return "Fuzz"; }
    int getDefaultPriority() const override { return 20; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    const std::string content = FUZZ::text(data, size);
    FUZZ::serveFiles(&content);
    THM::CThreadMGR::setConfigurationReader(&THM::CConfigurationLoader::readConfigurationFile);
    THM::CThreadMGR::createInstance();
    FUZZ::serveFiles(nullptr);
    THM::CThreadMGR* manager = THM::CThreadMGR::getInstance();
    {
        CFuzzOwner owner;
        manager->registerThreadOwner(&owner);
        FUZZ::settle();
        manager->unregisterThreadOwner(&owner);
    }
    std::string missing;
    manager->describeMissingConfiguration(missing);
    THM::CThreadMGR::destroyInstance();
    FUZZ::settle();
    return 0;
}
