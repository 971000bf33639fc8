#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/thm/cconfigurationitem.h"
#include "oxf/OMProtected.h"

class OMThread;

namespace BTI {
class ITypedWriter;
}

namespace THMI {
class IThreadOwner;
class IWorkingThread;
} // namespace THMI

namespace THM {

class CWorkingThread;

// Gives every thread owner its thread and knows every framework thread of
// the process by OS thread id and name. One per process; every operation
// takes the one recursive lock.
class CThreadMGR {
public:
    // Fills the configuration map from the thread configuration file; answers
    // whether the file could be opened.
    using ConfigurationReader = bool (*)(CConfigurationMap& configurations);

    static constexpr const char* kConfigurationFileName = "ThreadOwnerData.xml";

    // A failed assertion when the instance exists (createInstance) or is
    // missing (getInstance, destroyInstance).
    static void createInstance();
    static CThreadMGR* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // The reader the next createInstance uses; none: the configuration
    // counts as not loaded.
    static void setConfigurationReader(ConfigurationReader reader);

    void registerThreadOwner(THMI::IThreadOwner* owner);
    void unregisterThreadOwner(THMI::IThreadOwner* owner);
    // For threads that belong to no owner ("SYM", "WinThread", ...).
    void registerNamedThread(OMThread* thread, const char* name);
    // Before a named thread is destroyed: nothing here reaches it afterwards.
    void unregisterNamedThread(OMThread* thread);

    OMThread* findThread(std::uint32_t osThreadId);
    // The framework thread of the calling OS thread; a failed assertion for
    // a thread not recorded and for the framework's main thread.
    OMThread* getCurrentThread();
    // "???" for an unknown id.
    std::string getThreadName(std::uint32_t osThreadId);
    std::int32_t getPriorityOfThread(std::uint32_t osThreadId);
    // The working threads whose OS priority is at most the given one.
    std::vector<THMI::IWorkingThread*> getWorkingThreads(std::int32_t highestOsPriority);
    // The events waiting in the queues of every thread recorded here but the
    // one given, timeouts not counted (OMThread::pendingPostedCount).
    std::size_t getPendingEventCount(const OMThread* except);

    // The owner's item; a default one from the owner's defaults is added
    // when there is none.
    CConfigurationItem* getConfiguration(THMI::IThreadOwner* owner);
    // Null when there is none; nothing is added.
    CConfigurationItem* getConfigurationByName(const std::string& name);

    // True when there is something to report.
    bool describeMissingConfiguration(std::string& text);
    // Per working thread, then per named thread: OS id (unsigned long), name.
    void writeThreadTable(BTI::ITypedWriter& writer);

    CThreadMGR(const CThreadMGR&) = delete;
    CThreadMGR& operator=(const CThreadMGR&) = delete;

private:
    CThreadMGR();
    ~CThreadMGR();

    CConfigurationItem* namedThreadConfiguration(const std::string& name);
    void nameOsThread(std::uint32_t osThreadId, const char* name);

    OMProtected mLock;
    bool mConfigurationLoaded = false;
    std::map<std::uint32_t, std::string> mThreadNames;
    std::map<std::uint32_t, OMThread*> mThreads;
    CConfigurationMap mConfigurations;
    std::map<std::uint32_t, std::unique_ptr<CWorkingThread>> mWorkingThreads;
};

// The front door the composition root calls.
void registerThreadOwner(THMI::IThreadOwner* owner);

} // namespace THM
