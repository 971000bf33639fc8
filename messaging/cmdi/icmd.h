#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TCSI {
class CTraceArea;
}

namespace CMDI {

class CCmdSession;
class ICmdCB;

// Base of every command: a serialisable object whose attributes are its
// parameters. A command runs on its session's thread, never blocks, and
// reports its end exactly once to the callback it was started with. It is
// running exactly while that callback is set.
class ICmd : public SERI::IComplexType {
public:
    class CAsyncRunner;
    class CTracer;

    // Clones of bound attributes, each carrying the name of a session variable.
    using TBinding = MMU::CGenericRCPtr<SERI::ISimpleAttribute>;
    using TBindings = std::vector<TBinding>;

    ICmd();
    ~ICmd() override;
    ICmd(const ICmd&) = delete;
    ICmd& operator=(const ICmd&) = delete;

    // Reads the attributes and takes the aliases read meanwhile as bindings
    // (its own and those of everything nested in it).
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override = 0;
    // Attributes in describe order; aliases are not written back.
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override = 0;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // False leaves the held commands out of trace texts.
    virtual bool tracesNestedCommands() const { return true; }
    // The command's own work, on the session's thread.
    virtual void doExecute() = 0;
    // Commands that hold commands pass these on to them.
    virtual void prepare() {}
    virtual void onCancel() {}
    virtual void onSessionSet() {}
    // The timeout expired while the command runs.
    virtual void onTimeout() {}
    // Copies the bound session variables into the bound attributes; false
    // fails the command before doExecute.
    virtual bool applyVariables();

    // Starts the command; setSession first.
    void execute(ICmdCB* callback);
    void notifySuccessful();
    void notifyFailed();
    // At the first call the runner is made on the session's thread.
    void setSession(CCmdSession* session);
    // Stops the command without a report.
    void cancel();
    void startTimeout(std::int32_t milliseconds);
    // "<class name>: <text>" at the level on the session's area ("CMDI" when
    // it has none); nothing without a session.
    void trace(const std::string& text, std::int32_t level);

    CCmdSession* getSession() const { return mSession; }
    ICmdCB* getCallback() const { return mCallback; }
    bool isRunning() const { return mCallback != nullptr; }
    const TBindings& getBindings() const { return mBindings; }
    CAsyncRunner* getRunner() const { return mRunner.get(); }

    // The area this command traces on: its session's, else "CMDI".
    TCSI::CTraceArea& getTraceArea() const;

protected:
    void releaseBindings() { mBindings.clear(); }

private:
    void report(bool successful);
    void traceProgress(const char* what, std::int32_t level);

    TBindings mBindings;
    std::uint16_t mObjectId = 0;
    std::unique_ptr<CAsyncRunner> mRunner;
    CCmdSession* mSession = nullptr;
    ICmdCB* mCallback = nullptr;
};

} // namespace CMDI
