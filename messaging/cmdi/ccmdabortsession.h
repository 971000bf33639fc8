#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace CMDI {

// Ends the whole script as failed through its session's owner; it never
// reports itself.
class CCmdAbortSession : public CTypedCmd<CCmdAbortSession> {
public:
    ZEL_COMMAND(CCmdAbortSession)
    void doExecute() override;
};

// Fails.
class CCmdFail : public CTypedCmd<CCmdFail> {
public:
    ZEL_COMMAND(CCmdFail)
    void doExecute() override { notifyFailed(); }
};

// Shows the progress lines of the script's commands: its trace area goes to
// Info. Fails for a script without an area of its own.
class CCmdEchoOn : public CTypedCmd<CCmdEchoOn> {
public:
    ZEL_COMMAND(CCmdEchoOn)
    void doExecute() override;

private:
    std::int32_t mLevel = 4;
};

// Puts the script's trace area back to the level it was made with.
class CCmdEchoOff : public CTypedCmd<CCmdEchoOff> {
public:
    ZEL_COMMAND(CCmdEchoOff)
    void doExecute() override;
};

} // namespace CMDI
