// The command lives in the lifecycle package; its test runs here, beside the
// command framework it needs.
#include "frame/symi/ccmdsymgetsubmodestringtoid.h"

#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/testing/cmditestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;

    // Records the outcomes in order, so a run that reported twice or not at all would fail the
    // ElementsAre check.
    class CExecuterCB : public CMDI::CCmdExecuter::ICmdExecuterCB {
    public:
        void onCmdExecuterFailed() override { reports.push_back("failed"); }
        void onCmdExecuterSuccessful() override { reports.push_back("successful"); }
        std::vector<std::string> reports;
    };

    class CmdiSubModeCommandTest : public CmdiTest {
    protected:
        // The script below names the command by this same string, so the two must stay equal.
        CScopedCommand mCommand { "CCmdSYMGetSubModeStringToId", &SYMI::CCmdSYMGetSubModeStringToId::creator };
    };

    TEST_F(CmdiSubModeCommandTest, AKnownNameGivesItsIdAndAnUnknownOneMinusOne)
    {
        struct Case {
            const char* name;
            double id;
            const char* report;
        };
        // "Idle" and "idle" differ only in case and show that the lookup is case-sensitive;
        // "LAST_SUBMODE" shows that the end marker's name is refused.
        for (const Case c : { Case { "Idle", 1, "successful" }, Case { "Default", 0, "successful" },
                 Case { "StitchOptimizer", 215, "successful" }, Case { "idle", -1, "failed" },
                 Case { "LAST_SUBMODE", -1, "failed" } }) {
            SCOPED_TRACE(c.name);
            CExecuterCB callback;
            // No case expects -99, so a variable that was never read can't pass for a result.
            double value = -99;
            onThread([&] {
                auto* executer = new CMDI::CCmdExecuter();
                // A failed ASSERT leaves only this lambda; the checks after it still run and then
                // fail on the empty reports and the -99.
                ASSERT_TRUE(
                    executer->loadScriptString(std::string("<OBJECT><CCmdComposite><Commands SIZE=\"1\"><Element "
                                                           "TYPE=\"CCmdSYMGetSubModeStringToId\"><SubMode>\"")
                        + c.name + "\"</SubMode><Id>\"m\"</Id></Element></Commands></CCmdComposite></OBJECT>"));
                // A context that outlives nothing: read the variable as the run ends.
                struct CReader : CMDI::ICmdContext {
                    CMDI::CCmdSession* session = nullptr;
                    double* value = nullptr;
                    // The command stores an integer id, but it is read back as a double, which is
                    // why the table holds its ids as doubles.
                    void read() { session->getVariableContext(true)->getVariable("m", *value); }
                    void onScriptFailed() override { read(); }
                    void onScriptSuccessful() override { read(); }
                };
                auto* reader = new CReader;
                reader->session = &executer->getSession();
                reader->value = &value;
                // The reader has to be added before the script starts, or it could miss the end of
                // the run and leave value at -99.
                executer->getSession().addContext(reader);
                executer->executeScript(&callback, true);
            });
            EXPECT_THAT(callback.reports, ElementsAre(c.report));
            EXPECT_EQ(value, c.id);
        }
        // Checked once after the loop: the two failing cases leave one line each, in table order,
        // and the three successful ones leave none.
        EXPECT_THAT(texts("CMDI"),
            ElementsAre("CCmdSYMGetSubModeStringToId: SubMode: idle is not valid SubMode!",
                "CCmdSYMGetSubModeStringToId: SubMode: LAST_SUBMODE is not valid SubMode!"));
    }

} // namespace
} // namespace CMDITest
