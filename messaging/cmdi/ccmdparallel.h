#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace CMDI {

// Runs Command1 and Command2 side by side on the session's thread and
// reports when both have ended: successful only when both were.
class CCmdParallel : public CTypedCmdHolder<CCmdParallel> {
public:
    ZEL_COMMAND(CCmdParallel)

    static auto attributes()
    {
        return std::make_tuple(
            attribute("Command1", &CCmdParallel::mCommand1), attribute("Command2", &CCmdParallel::mCommand2));
    }

    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    COwned<ICmd> mCommand1;
    COwned<ICmd> mCommand2;

private:
    void childEnded(bool successful, int assertLine);

    std::int32_t mPending = 0;
    bool mAllSucceeded = true;
};

// Runs CommandRepeat RepeatCount times (0 or less: without end) and reports
// the last run's result; with AbortOnFailure the first failed run ends it.
class CCmdRepeat : public CTypedCmdHolder<CCmdRepeat> {
public:
    ZEL_COMMAND(CCmdRepeat)

    static auto attributes()
    {
        return std::make_tuple(attribute("RepeatCount", &CCmdRepeat::mRepeatCount),
            attribute("AbortOnFailure", &CCmdRepeat::mAbortOnFailure),
            attribute("CommandRepeat", &CCmdRepeat::mCommandRepeat));
    }

    bool tracesNestedCommands() const override { return false; }
    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    std::int32_t mRepeatCount = 0;
    bool mAbortOnFailure = false;
    COwned<ICmd> mCommandRepeat;

private:
    std::int32_t mRunsLeft = 0;
};

// Runs CommandTry; when it fails, CommandCatch decides the result.
class CCmdTryCatch : public CTypedCmdHolder<CCmdTryCatch> {
public:
    ZEL_COMMAND(CCmdTryCatch)

    static auto attributes()
    {
        return std::make_tuple(attribute("CommandTry", &CCmdTryCatch::mCommandTry),
            attribute("CommandCatch", &CCmdTryCatch::mCommandCatch));
    }

    bool tracesNestedCommands() const override { return false; }
    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    COwned<ICmd> mCommandTry;
    COwned<ICmd> mCommandCatch;

private:
    ICmd* mCurrent = nullptr;
};

// Runs CommandCheck, then CommandSuccessful or CommandFailed after its
// result; a missing branch is a success.
class CCmdConditional : public CTypedCmdHolder<CCmdConditional> {
public:
    ZEL_COMMAND(CCmdConditional)

    static auto attributes()
    {
        return std::make_tuple(attribute("CommandCheck", &CCmdConditional::mCommandCheck),
            attribute("CommandSuccessful", &CCmdConditional::mCommandSuccessful),
            attribute("CommandFailed", &CCmdConditional::mCommandFailed));
    }

    bool tracesNestedCommands() const override { return false; }
    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    COwned<ICmd> mCommandCheck;
    COwned<ICmd> mCommandSuccessful;
    COwned<ICmd> mCommandFailed;

private:
    void run(ICmd* command);

    ICmd* mCurrent = nullptr;
};

} // namespace CMDI
