#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "messaging/cmdi/icmdcb.h"
#include "messaging/cmdi/icmdsessioncb.h"
#include "oxf/OMReactive.h"
#include "trace/tcsi/iobservable.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace TCSI {
class CTraceArea;
}

namespace CMDI {

class CCmdComposite;
class CCmdSession;

// Runs one command script on a session of its own: loads it from a file, a
// container member ("scripts.zip|enter.xml") or a text, runs its root
// command, lets its variables be set from outside and reports the end to its
// user. Made with new; after terminateScript the framework deletes it.
// One per script: its block, its chart's and its session's come from paged
// pools.
class CCmdExecuter : public OMReactive,
                     public ICmdCB,
                     public TCSI::IObservable,
                     public ICmdSessionCB,
                     public MMU::CPagedAllocation<CCmdExecuter> {
public:
    // Told on the executer's thread.
    class ICmdExecuterCB {
    public:
        virtual ~ICmdExecuterCB() = default;
        virtual void onCmdExecuterFailed() = 0;
        virtual void onCmdExecuterSuccessful() = 0;
    };

    // None: the thread the thread manager knows for the calling OS thread.
    // Asserts when that is none or the framework's main thread.
    explicit CCmdExecuter(OMThread* thread = nullptr);
    ~CCmdExecuter() override;

    // A plain name is read in the folder "V:"; otherwise the path is split
    // at its first backslash into folder and name. The first successful
    // load gives the script its trace area (named by the path, level Error).
    bool loadScriptFile(const std::string& path);
    // The compact-XML (or XML object) form of a script; it traces on "CMDI".
    bool loadScriptString(const std::string& text);
    // Binds, prepares and starts the root command; answers the session id.
    std::int32_t executeScript(ICmdExecuterCB* callback, bool deleteAtEnd);
    // Any thread: sets an existing variable; "$abort" aborts a script that
    // has no variable of that name.
    void setVariable(const std::string& name, double value);
    // Any thread: forgets the callback and ends the executer.
    void terminateScript();

    CCmdSession& getSession() { return *mSession; }
    CCmdComposite& getRootCommand() { return *mRoot; }
    const std::string& getScriptPath() const { return mScriptPath; }
    TCSI::CTraceArea* getScriptTraceArea() const { return mTraceArea.get(); }

    // Runs every ".xml" entry of the container whose name does not begin
    // with "_", each on an executer of its own on the calling thread. The
    // scripts run as they are found: whoever can write the data folder
    // decides what runs at start-up.
    static void runContainerScripts(const std::string& containerName);

    // Root command's callback.
    OMThread* getThread() const override { return OMReactive::getThread(); }
    void onFailed() override;
    void onSuccessful() override;
    // The session's owner.
    void abortSession() override;
    // OS id of the session's thread, script path, the running command.
    void report(BTI::ITypedWriter& writer) override;

private:
    struct Chart;

    void end(bool successful);
    void onSetVariable(const std::string& name, double value);

    std::string mScriptPath;
    bool mDeleteAtEnd = false;
    std::unique_ptr<CCmdComposite> mRoot;
    std::unique_ptr<CCmdSession> mSession;
    // The area keeps a pointer to its name.
    std::string mTraceAreaName;
    std::unique_ptr<TCSI::CTraceArea> mTraceArea;
    ICmdExecuterCB* mCallback = nullptr;
    // Set once the run has ended, so that a late report or abort is ignored.
    bool mEnded = false;

    OMChartPtr<Chart> mChart;
};

} // namespace CMDI
