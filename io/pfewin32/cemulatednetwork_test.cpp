#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/iuartdevice.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/istepper.h"
#include "frame/symi/imanagercb.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/cmsgpfetick.h"
#include "io/testing/pfetestsupport.h"
#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "persistence/fsawin32/cfileaccessfactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace PFE::test {
namespace {

    // The emulated machine as the build lays it, from data/pfe.
    class MachineNetworkTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&mFiles);
            const std::string command = std::string(ZEL_PYTHON) + " " + ZEL_PFE_NETWORK_GENERATOR + " "
                + ZEL_PFE_CLASSES + " " + ZEL_PFE_SOURCES + " '" + (mData.path() / "PFE" / "Net1.xml").string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
            onThread([this] {
                mNames = std::make_unique<CExpressionNamespace>();
                mLoaded = mNames->load("Net1.xml", "V:\\PFE");
                mNames->link();
            });
            ASSERT_TRUE(mLoaded);
        }
        void TearDown() override
        {
            onThread([this] { mNames.reset(); });
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            PfeTest::TearDown();
        }
        void initialize()
        {
            struct CDone : SYMI::IManagerCB {
                void onDone() override {}
                void onFatalError() override {}
            } callback;
            mNames->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&callback)));
            oxf::test::settle();
        }
        static void tick() { CMsgPFETick::channel().publish(CMsgPFETick::create(true)); }
        std::int32_t encoderPosition()
        {
            std::int32_t position = -1;
            IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"))->getPosition(position);
            return position;
        }

        FSAWin32::CFileAccessFactory mFiles { mData.path() };
        std::unique_ptr<CExpressionNamespace> mNames;
        bool mLoaded = false;
    };

    class CPassed : public IOPI::IMachinePosition::IPositionCB {
    public:
        void onPosition(std::int32_t, bool forward) override { forward ? ++forwards : ++backwards; }
        int forwards = 0;
        int backwards = 0;
    };

    TEST_F(MachineNetworkTest, EveryPointIsThereAsItsKind)
    {
        for (const char* name : { "aiMainMotorCurrent", "aiSsuSlider" })
            EXPECT_NE(IOPI::asAnalogInput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "aoMainMotor", "aoLmsChannelA", "aoLmsChannelB" })
            EXPECT_NE(IOPI::asAnalogOutput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "diSpeed2", "diSyncState", "diUmsAbDirection", "diScActivationMainMotor",
                 "diLtoAbCounter", "diRtcHour", "eDI_AbsoluteMachinePosition", "diUFUABCountFPGA1" })
            EXPECT_NE(IOPI::asDigitalInput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "doMainMotorBrake", "doApparatusSetpoint", "doScFlipflopClock", "doRtcMinute",
                 "doUFUABCountFPGAFreeze", "doPWMHammerWeightL" })
            EXPECT_NE(IOPI::asDigitalOutput(mPoints->getIOPoint(name)), nullptr) << name;
        for (const char* name : { "stFabricFeedY", "stNeedlePositionX", "stPresserFoot", "stThreadTension" })
            EXPECT_NE(IOPI::asStepper(mPoints->getIOPoint(name)), nullptr) << name;
        EXPECT_NE(IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition")), nullptr);
        for (const char* name : { "uartVsr", "uartEmbroidery", "uartApparatus" })
            EXPECT_NE(IOPI::asUartDevice(mPoints->getIOPoint(name)), nullptr) << name;
        EXPECT_NE(IOPI::asIicDevice(mPoints->getIOPoint("iicLowerThreadController")), nullptr);
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_EQ(mNames->getFaultCount(), 0u) << "the shipped network must let the boot go on";
    }

    TEST_F(MachineNetworkTest, TheMotorItemTurnsTheShaftAndTheEncoderFollows)
    {
        initialize();
        IOPI::IMachinePosition* encoder = IOPI::asMachinePosition(mPoints->getIOPoint("IO_MachinePosition"));
        encoder->startup();
        CPassed passed;
        encoder->setPositionCB(&passed);
        for (std::int32_t p = 0; p < 144; ++p)
            encoder->enablePosition(p);
        tick();
        EXPECT_EQ(encoderPosition(), 0);

        // 600 rpm from the panel: a tenth of a revolution a tick.
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
        panel.send(std::string("MainMotor"), 600.0);
        oxf::test::settle();
        tick();
        EXPECT_EQ(encoderPosition(), 14);
        tick();
        EXPECT_EQ(encoderPosition(), 28);
        EXPECT_EQ(passed.forwards, 28);
        std::int32_t speed = 0;
        IOPI::asDigitalInput(mPoints->getIOPoint("diSpeed2"))->getValue(speed);
        EXPECT_EQ(speed, 600);

        // The control software's command adds to it; backwards the encoder
        // counts back.
        IOPI::asAnalogOutput(mPoints->getIOPoint("aoMainMotor"))->setValue(0);
        panel.send(std::string("MainMotor"), -300.0);
        oxf::test::settle();
        tick();
        EXPECT_EQ(encoderPosition(), 21);
        EXPECT_EQ(passed.backwards, 7);
        std::int32_t direction = -1;
        IOPI::asDigitalInput(mPoints->getIOPoint("diUmsAbDirection"))->getValue(direction);
        EXPECT_EQ(direction, 0);
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace PFE::test
