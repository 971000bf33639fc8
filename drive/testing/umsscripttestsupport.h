#pragma once

// For the tests of the main-shaft script commands: the main-shaft test
// environment with the command framework's and the main-shaft commands
// registered, scripts run on a session thread "UMSS", and the window
// messages and the virtual clock at hand.

#include "drive/testing/umsitestsupport.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/umsiregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UMS::test {

class CUmsScriptTest : public CUmsTest, public CMDITest::CScriptText {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        UMSI::registerCommands();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("UMSS");
    }
    void TearDown() override
    {
        mSessions.reset();
        CUmsTest::TearDown();
    }

    // The script of the commands, started and settled.
    CMDITest::CScriptRun& start(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = mSessions->start(script(commands));
        oxf::test::settle();
        return run;
    }
    static void window(const std::string& name, bool in, std::int32_t direction = 1)
    {
        UMSI::CMsgUMSPositionWindowReached::Sender windows;
        windows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, name, in, direction, 5000));
        oxf::test::settle();
    }
    static void passMs(std::int32_t ms) { oxf::test::advance(std::chrono::milliseconds(ms)); }

    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
};

} // namespace UMS::test
