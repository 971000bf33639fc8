#include "ui/uicutil/cuiactionexecutecmd.h"

#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuiactionexecutecmd";
    constexpr std::int32_t kNoCommandLine = 12;
    constexpr const char* kPathEnd = ".xml";
    constexpr std::size_t kPathEndLength = 4;

    bool isScriptPath(const std::string& text)
    {
        return text.size() >= kPathEndLength
            && text.compare(text.size() - kPathEndLength, kPathEndLength, kPathEnd) == 0;
    }
} // namespace

// Passes one script's report on, and lets the action forget that script:
// the executer deletes itself when it ends, the relay when it reports.
class CUIActionExecuteCmd::CRelay : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    explicit CRelay(CUIActionExecuteCmd* action)
        : mAction(action)
    {
    }
    void onCmdExecuterFailed() override { report(false); }
    void onCmdExecuterSuccessful() override { report(true); }
    // The action goes (its screen closed): the script is not its to end, it
    // runs on and its report reaches nobody.
    void abandon() { mAction = nullptr; }

private:
    void report(bool successful)
    {
        if (mAction != nullptr) {
            std::erase(mAction->mRelays, this);
            if (successful)
                mAction->onCmdExecuterSuccessful();
            else
                mAction->onCmdExecuterFailed();
        }
        delete this;
    }

    CUIActionExecuteCmd* mAction;
};

CUIActionExecuteCmd::CUIActionExecuteCmd(const char* command, bool exclusive)
    : mCommand(command != nullptr ? command : "")
    , mExclusive(exclusive)
{
    if (command == nullptr)
        TCSI::assertFailed(kSource, kNoCommandLine);
}

CUIActionExecuteCmd::~CUIActionExecuteCmd()
{
    for (CRelay* relay : std::exchange(mRelays, {}))
        relay->abandon();
}

void CUIActionExecuteCmd::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mExclusive && mRunning)
        return;
    mRunning = true;
    auto* executer = new CMDI::CCmdExecuter();
    const bool loaded
        = isScriptPath(mCommand) ? executer->loadScriptFile(mCommand) : executer->loadScriptString(mCommand);
    if (!loaded) {
        // The executer traced why; running stays set until a report comes.
        executer->terminateScript();
        return;
    }
    auto* relay = new CRelay(this);
    mRelays.push_back(relay);
    executer->executeScript(relay, true);
}

void CUIActionExecuteCmd::onCmdExecuterFailed() { mRunning = false; }

void CUIActionExecuteCmd::onCmdExecuterSuccessful() { mRunning = false; }

} // namespace UICUtil
