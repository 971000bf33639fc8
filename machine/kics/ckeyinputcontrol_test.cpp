/*
 * Runs panel key messages through the key input control to a subscribed log, and checks how the
 * manager's slot treats a second manager and null. Control and log live on the fixture's thread,
 * while the test's own thread sends and compares.
 */
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/kics/ckeyinputcontrol.h"
#include "machine/kics/ckeyinputcontrolmgr.h"
#include "machine/testing/cmachinefixture.h"
#include "ui/uicsim/cmsguicsimkeystatechanged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class CKeyLog : public KICI::CMsgKICKeyStateChanged::Receiver {
public:
    explicit CKeyLog(MachineTest::CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const KICI::CMsgKICKeyStateChanged& m) override
    {
        mLog.add(std::to_string(m.mKeyCode) + (m.mKeyPressed ? " down" : " up"));
    }

private:
    MachineTest::CLog& mLog;
};

using KeyInputControlTest = MachineTest::CMachineFixture;

TEST_F(KeyInputControlTest, APanelKeyBecomesAKeyState)
{
    KICI::CMsgKICKeyStateChanged::resetKeyStates();
    std::unique_ptr<KICS::CKeyInputControl> control;
    std::unique_ptr<CKeyLog> log;
    onThread([&] {
        control = std::make_unique<KICS::CKeyInputControl>();
        log = std::make_unique<CKeyLog>(mLog);
    });
    KICI::CMsgKICKeyStateChanged::subscribe(log.get(), 520, true, false);
    UICSim::CMsgUICSimKeyStateChanged::Sender panel;
    panel.send(std::uint16_t { 520 }, true);
    panel.send(std::uint16_t { 520 }, true);
    panel.send(std::uint16_t { 9 }, true);
    panel.send(std::uint16_t { 520 }, false);
    oxf::test::settle();
    // The repeated press arrives twice, as nothing filters it. Key 9 is missing because the log
    // subscribed to 520 alone, but its state is kept.
    EXPECT_THAT(mLog.take(), ElementsAre("520 down", "520 down", "520 up"));
    EXPECT_TRUE(KICI::CMsgKICKeyStateChanged::isKeyPressed(9));
    onThread([&] {
        log.reset();
        control.reset();
    });
}

TEST_F(KeyInputControlTest, ASecondOrAMissingManagerIsRefusedWithItsOwnSourceLines)
{
    KICS::CKeyInputControlMGR manager;
    THM::registerThreadOwner(&manager);
    KICI::IKeyInputControlMGR::registerInstance(&manager);
    // Shows that the first registration is accepted, and empties the list for the comparison
    // below.
    EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
    KICS::CKeyInputControlMGR second;
    THM::registerThreadOwner(&second);
    KICI::IKeyInputControlMGR::registerInstance(&second);
    KICI::IKeyInputControlMGR::registerInstance(nullptr);
    // The refused calls leave the first manager stored; the second manager is reported with 56,
    // null with 57.
    EXPECT_EQ(KICI::IKeyInputControlMGR::getInstance(), &manager);
    EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "ikeyinputcontrolmgr:56", "ikeyinputcontrolmgr:57" }));
}

} // namespace
