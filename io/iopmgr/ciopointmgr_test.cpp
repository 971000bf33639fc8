#include "io/iopmgr/ciopointmgr.h"

#include "io/iopi/ccommunicationchannelabstract.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/istepper.h"

#include <gtest/gtest.h>

namespace {

class CTestOutput : public IOPI::IDigitalOutput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool setValue(std::int32_t v) override
    {
        value = v;
        return true;
    }
    std::int32_t value = 0;
};

class CTestInput : public IOPI::IDigitalInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        v = 1;
        return true;
    }
    bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }
};

TEST(CIOPointMGR, UnknownNameAnswersNull)
{
    IOPMgr::CIOPointMGR mgr;
    EXPECT_EQ(mgr.getIOPoint("nothing"), nullptr);
    EXPECT_FALSE(mgr.hasIOPoint("nothing"));
}

TEST(CIOPointMGR, RegisterTwiceKeepsTheFirst)
{
    IOPMgr::CIOPointMGR mgr;
    CTestOutput first;
    CTestOutput second;
    mgr.registerIOPoint("doX", &first);
    mgr.registerIOPoint("doX", &second);
    EXPECT_EQ(mgr.getIOPoint("doX"), &first);
}

TEST(CIOPointMGR, UnregisterForgetsTheName)
{
    IOPMgr::CIOPointMGR mgr;
    CTestOutput out;
    mgr.registerIOPoint("doX", &out);
    EXPECT_TRUE(mgr.unregisterIOPoint("doX"));
    EXPECT_FALSE(mgr.hasIOPoint("doX"));
    EXPECT_FALSE(mgr.unregisterIOPoint("doX"));
}

TEST(CIOPointMGR, NamesComeSortedAndSkipLegacyAliases)
{
    IOPMgr::CIOPointMGR mgr;
    EXPECT_EQ(mgr.getFirstIOPointName(), "");
    CTestOutput out;
    mgr.registerIOPoint("b", &out);
    mgr.registerIOPoint("a", &out);
    mgr.registerIOPoint("ab", &out, true);
    EXPECT_EQ(mgr.getFirstIOPointName(), "a");
    EXPECT_EQ(mgr.getNextIOPointName(), "b");
    EXPECT_EQ(mgr.getNextIOPointName(), "");
    // Byte-wise order: upper case before lower case.
    mgr.registerIOPoint("Z", &out);
    EXPECT_EQ(mgr.getFirstIOPointName(), "Z");
}

TEST(CIOPointMGR, UnregisterAtTheCursorKeepsTheWalkValid)
{
    IOPMgr::CIOPointMGR mgr;
    CTestOutput out;
    mgr.registerIOPoint("a", &out);
    mgr.registerIOPoint("b", &out);
    mgr.registerIOPoint("c", &out);
    EXPECT_EQ(mgr.getFirstIOPointName(), "a");
    EXPECT_TRUE(mgr.unregisterIOPoint("b"));
    EXPECT_EQ(mgr.getNextIOPointName(), "c");
}

TEST(CIOPointMGR, CastsAnswerNullForOtherKinds)
{
    IOPMgr::CIOPointMGR mgr;
    CTestOutput out;
    CTestInput in;
    mgr.registerIOPoint("out", &out);
    mgr.registerIOPoint("in", &in);
    EXPECT_EQ(IOPI::asDigitalInput(mgr.getIOPoint("out")), nullptr);
    EXPECT_EQ(IOPI::asDigitalOutput(mgr.getIOPoint("out")), &out);
    EXPECT_EQ(IOPI::asDigitalInput(mgr.getIOPoint("in")), &in);
    EXPECT_EQ(IOPI::asTouch(mgr.getIOPoint("in")), nullptr);
    EXPECT_EQ(IOPI::asTouch(mgr.getIOPoint("out")), nullptr);
    EXPECT_EQ(IOPI::asAsyncSerialInputOutput(mgr.getIOPoint("in")), nullptr);
    EXPECT_EQ(IOPI::asCommunicationChannel(mgr.getIOPoint("out")), nullptr);
    EXPECT_EQ(IOPI::asDigitalInput(nullptr), nullptr);
    EXPECT_EQ(out.getText(), "");
}

TEST(CIOPointMGR, IndexAccessorsFindTheirTableNames)
{
    IOPMgr::CIOPointMGR mgr;
    CTestInput in;
    CTestOutput out;
    mgr.registerIOPoint("eDI_AbsoluteMaschinePosition", &in);
    mgr.registerIOPoint("eDI_LowerSwivelSensor", &in);
    mgr.registerIOPoint("eDO_EFControlFEPosition", &out);
    EXPECT_EQ(mgr.getDigitalInput(0), &in);
    EXPECT_EQ(mgr.getDigitalInput(39), &in);
    EXPECT_EQ(mgr.getDigitalOutput(27), &out);
    EXPECT_EQ(mgr.getDigitalInput(40), nullptr);
    EXPECT_EQ(mgr.getStepper(3), nullptr);
    EXPECT_EQ(mgr.getAsyncSerialInputOutput(0), nullptr);
}

TEST(CIOPointMGR, SingletonIsSetOnceAndClearedByItsDestruction)
{
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
    {
        IOPMgr::CIOPointMGR mgr;
        IOPI::IIOPointMGR::setInstance(&mgr);
        EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), &mgr);
        IOPMgr::CIOPointMGR other;
        IOPI::IIOPointMGR::setInstance(&other);
        EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), &mgr);
    }
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
}

TEST(IDigitalInput, UnregisterDefaultLeavesTheRegistration)
{
    CTestInput in;
    EXPECT_FALSE(in.unregisterInterruptCB(nullptr));
}

} // namespace

#include "io/testing/iopitestsupport.h"
#include "trace/tcsi/ctracearea.h"

namespace {

struct TracedRegistry : ::testing::Test {
    IOPI::test::COsServices services;
    TCSI::CTestTraceController traces;
    IOPMgr::CIOPointMGR mgr;

    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(TracedRegistry, UnknownNameTracesOneWarningAndHasIOPointNone)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr.getIOPoint("doMissing"), nullptr);
    EXPECT_FALSE(mgr.hasIOPoint("doMissing"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "IOPMgr/Warning/Default> Unregistred IO-Point 'doMissing' requested!"), 1u) << out;
    EXPECT_EQ(count(out, "\n"), 1u) << out;
}

TEST_F(TracedRegistry, DeprecatedAccessorsAndLegacyAliasesAreTraced)
{
    CTestInput in;
    mgr.registerIOPoint("eDI_AbsoluteMaschinePosition", &in);
    mgr.registerIOPoint("diOld", &in, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr.getDigitalInput(0), &in);
    EXPECT_EQ(mgr.getIOPoint("diOld"), &in);
    EXPECT_EQ(mgr.getMachinePosition(), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("IOPMgr/Error/Default> Deprecated Method getDigitalInput: eDI_AbsoluteMaschinePosition"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("IOPMgr/Error/Default> Use of Legacy IO-Point 'diOld'"), std::string::npos) << out;
    // A fixed-name accessor looks up first, so the warning comes first.
    const std::size_t warning = out.find("Unregistred IO-Point 'IO_MachinePosition' requested!");
    const std::size_t deprecated = out.find("Deprecated Method getMachinePosition: IO_MachinePosition");
    ASSERT_NE(warning, std::string::npos);
    ASSERT_NE(deprecated, std::string::npos);
    EXPECT_LT(warning, deprecated);
}

TEST_F(TracedRegistry, MisuseIsReportedAsAssertion)
{
    CTestOutput out;
    mgr.registerIOPoint("doX", &out);
    mgr.registerIOPoint("doX", &out);
    EXPECT_EQ(mgr.getUartDevice(4), nullptr);
    EXPECT_EQ(mgr.getStepper(3), nullptr);
    EXPECT_EQ(mgr.getAnalogInput(8), nullptr);
    EXPECT_EQ(mgr.getAnalogOutput(-1), nullptr);
    EXPECT_EQ(mgr.getAsyncSerialInputOutput(2), nullptr);
    EXPECT_EQ(mgr.getDigitalInput(40), nullptr);
    EXPECT_EQ(mgr.getDigitalOutput(28), nullptr);
    EXPECT_EQ(mgr.getHardwareTimer(2), nullptr);
    IOPI::IIOPointMGR::setInstance(nullptr);
    using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;
    const std::string own = "iopmgr/ciopointmgr";
    EXPECT_EQ(traces.takeAssertions(),
        (TAssertions { { own, 286 }, { own, 237 }, { own, 218 }, { own, 75 }, { own, 85 }, { own, 95 }, { own, 104 },
            { own, 114 }, { own, 140 }, { "iopi/iiopointmgr", 261 } }));
}

struct CBareRegistry : IOPI::IIOPointMGR {
    IOPI::IAnalogInput* getAnalogInput(std::int32_t) override { return nullptr; }
    IOPI::IAnalogOutput* getAnalogOutput(std::int32_t) override { return nullptr; }
    IOPI::IDigitalInput* getDigitalInput(std::int32_t) override { return nullptr; }
    IOPI::IDigitalOutput* getDigitalOutput(std::int32_t) override { return nullptr; }
    IOPI::IHardwareTimer* getHardwareTimer(std::int32_t) override { return nullptr; }
    IOPI::IIicDevice* getIicDevice() override { return nullptr; }
    IOPI::IMachinePosition* getMachinePosition() override { return nullptr; }
    IOPI::IStepper* getStepper(std::int32_t) override { return nullptr; }
    IOPI::ITouch* getTouch() override { return nullptr; }
    IOPI::IUartDevice* getUartDevice(std::int32_t) override { return nullptr; }
    IOPI::IWatchDog* getWatchDog() override { return nullptr; }
    bool hasIOPoint(const std::string&) override { return false; }
    IOPI::IGraphicScreen* getGraphicScreen() override { return nullptr; }
};

TEST_F(TracedRegistry, InterfaceDefaultsAndASecondInstanceReportTheirLines)
{
    CBareRegistry bare;
    CTestOutput out;
    EXPECT_EQ(bare.getIOPoint("x"), nullptr);
    bare.registerIOPoint("x", &out, true);
    bare.registerIOPoint("x", &out);
    EXPECT_FALSE(bare.unregisterIOPoint("x"));
    EXPECT_EQ(bare.getFirstIOPointName(), "");
    EXPECT_EQ(bare.getSpeedMeasuring(), nullptr);
    IOPI::IIOPointMGR::setInstance(&mgr);
    IOPI::IIOPointMGR::setInstance(&bare);
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), &mgr);
    using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;
    const std::string own = "iopi/iiopointmgr";
    EXPECT_EQ(traces.takeAssertions(), (TAssertions { { own, 212 }, { own, 255 }, { own, 249 }, { own, 269 }, { own, 262 } }));
}

} // namespace

#include "io/iop/cstandardiopointloader.h"

namespace {

TEST_F(TracedRegistry, StandardLoaderReportsASecondCreateAndADestroyWithoutList)
{
    IOP::CStandardIOPointLoader::create();
    ASSERT_TRUE(IOP::CStandardIOPointLoader::exists());
    EXPECT_TRUE(IOP::CStandardIOPointLoader::getPoints()->empty());
    IOP::CStandardIOPointLoader::create();
    IOP::CStandardIOPointLoader::destroy();
    EXPECT_FALSE(IOP::CStandardIOPointLoader::exists());
    IOP::CStandardIOPointLoader::destroy();
    using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;
    EXPECT_EQ(traces.takeAssertions(),
        (TAssertions { { "iop/cstandardiopointloader", 76 }, { "iop/cstandardiopointloader", 85 } }));
}

} // namespace
