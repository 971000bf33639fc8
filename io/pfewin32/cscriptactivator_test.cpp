#include "io/pfe/cscriptactivator.h"

#include "io/iopi/idigitalinput.h"
#include "io/testing/pfetestsupport.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "persistence/fsawin32/cfileaccessfactory.h"

#include <gtest/gtest.h>

#include <atomic>

namespace PFE::test {
namespace {

    using namespace std::chrono_literals;
    using Lines = std::vector<std::string>;

    class CCmdPFETestRun : public CMDI::CTypedCmd<CCmdPFETestRun> {
    public:
        ZEL_COMMAND(CCmdPFETestRun)
        void doExecute() override
        {
            ++sRuns;
            notifySuccessful();
        }
        static std::atomic<int> sRuns;
    };
    std::atomic<int> CCmdPFETestRun::sRuns { 0 };

    class ScriptActivatorTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&mFiles);
            CMDI::registerCommands();
            CCmdPFETestRun::registerCreator();
            CCmdPFETestRun::sRuns = 0;
            mData.folder().write("run.xml",
                "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                "<Element TYPE=\"CCmdPFETestRun\"></Element></Commands></CCmdComposite></OBJECT>");
            mPoints->registerIOPoint("diFoot", &mFoot, false);
        }
        void TearDown() override
        {
            onThread([this] { mActivation.reset(); });
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            PfeTest::TearDown();
        }
        void start(const std::string& pointId, const std::string& script, std::uint32_t value = 1)
        {
            onThread([&] {
                mActivation = std::make_unique<CScriptActivator::CScriptActivation>();
                mActivation->setPointId(pointId);
                mActivation->setScriptName(script);
                mActivation->setValue(value);
                mActivation->start();
            });
        }
        void set(std::int32_t value)
        {
            mFoot.value = value;
            oxf::test::advance(200ms);
        }

        FSAWin32::CFileAccessFactory mFiles { mData.path() };
        UHD::test::CTestInput mFoot { mLog };
        std::unique_ptr<CScriptActivator::CScriptActivation> mActivation;
    };

    TEST_F(ScriptActivatorTest, APointAlreadyAtValueStartsTheScriptOnlyAfterLeavingAndComingBack)
    {
        mFoot.value = 1;
        start("diFoot", "run.xml");
        EXPECT_TRUE(mActivation->isObserving());
        set(1);
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 0);
        set(0);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 0);
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 1);
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 1);

        // Stopped: no more polls; a new start keeps point and script and reads
        // the value afresh.
        mActivation->stop();
        oxf::test::settle();
        EXPECT_FALSE(mActivation->isObserving());
        set(0);
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 1);
        mActivation->start();
        oxf::test::settle();
        EXPECT_TRUE(mActivation->hasExecuter());
        set(0);
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 2);
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ScriptActivatorTest, AnUnknownPointOrAScriptThatDoesNotLoadIsWarnedAndNothingRuns)
    {
        start("diKnee", "run.xml");
        EXPECT_EQ(takeLines(), (Lines { "3 pointId 'diKnee' could not be resolved as IDigitalInput!" }));
        EXPECT_FALSE(mActivation->hasPoint());
        set(1);
        EXPECT_TRUE(mActivation->isObserving());

        onThread([this] { mActivation.reset(); });
        start("diFoot", "missing.xml");
        EXPECT_EQ(takeLines(), (Lines { "3 Script 'missing.xml' could not be loaded" }));
        set(1);
        EXPECT_EQ(CCmdPFETestRun::sRuns.load(), 0);
        takeAssertions();
    }

    TEST_F(ScriptActivatorTest, TheActivatorMakesOnlyActivations)
    {
        CScriptActivator activator;
        EXPECT_STREQ(activator.getClassName(), "PFE_ScriptActivator");
        std::unique_ptr<SERI::IComplexType> made;
        onThread([&] { made.reset(activator.create("PFE_ScriptActivation")); });
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), "PFE_ScriptActivation");
        onThread([&] { made.reset(); });
        EXPECT_EQ(activator.create("Other"), nullptr);
        EXPECT_EQ(takeAssertions().size(), 1u);
    }

} // namespace
} // namespace PFE::test
