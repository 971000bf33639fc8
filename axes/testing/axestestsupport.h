#pragma once

// For the tests of the feed and needle handlers: the IO worker-thread
// fixture on the owner's thread, a stand-in stepper and probe output under
// the handler's point names, a fake persistence manager, the main shaft's
// window messages, parameter announcements and the ramp trees of the
// stored configurations.

#include "axes/testing/cloggedreceiver.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "io/iopi/iopiregistration.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/uhdtestsupport.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pdu/pduregistration.h"
#include "persistence/testing/plaitestsupport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AXES::test {

using CLog = UHD::test::CLog;

template <class M> using CLogged = CLoggedReceiver<M, CLog>;

class CAxisTest : public IOPI::test::CWorkerThreadTest {
public:
    // One ramp of the tree, any length.
    static std::string ramp(const std::string& name, std::int32_t minStepUs = 100)
    {
        return "<Element TYPE=\"CStepperRampStrategyCalculatedRamp\"><StrategyName>\"" + name
            + "\"</StrategyName><MinStepUs>" + std::to_string(minStepUs)
            + " </MinStepUs><MaxStepUs>400 </MaxStepUs><StrategyNameAfterAcceleration>\"\""
              "</StrategyNameAfterAcceleration><StrategyNameBeforeDecceleration>\"\""
              "</StrategyNameBeforeDecceleration></Element>";
    }
    // The tree "StepperRampStrategies" of the ramps; "Fast" steps faster.
    static std::string ramps(const std::vector<std::string>& names)
    {
        std::string body;
        for (const std::string& name : names)
            body += ramp(name, name == "Fast" ? 50 : 100);
        return "<StepperRampStrategies TYPE=\"CStepperRampStrategyRoot\"><StrategyName>\"Root\"</StrategyName>"
               "<Strategies SIZE=\""
            + std::to_string(names.size()) + " \">" + body + "</Strategies></StepperRampStrategies>";
    }

protected:
    CAxisTest(const char* threadName, const char* areaName, TCSI::CTraceArea& area, const char* stepperName,
        const char* probeName)
        : CWorkerThreadTest(threadName, areaName, area)
        , mStepperName(stepperName)
        , mProbeName(probeName)
    {
    }

    void setUpServices() override
    {
        IOPI::registerClasses();
        PDU::registerClasses();
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
        mPoints->registerIOPoint(mStepperName, &mStepper);
        mPoints->registerIOPoint(mProbeName, &mProbe);
    }
    void tearDownServices() override
    {
        mPoints->unregisterIOPoint(mStepperName);
        mPoints->unregisterIOPoint(mProbeName);
        mPersistence.reset();
        PARI::resetLatestValues();
    }

    // The stepper's motions so far ("strategy <name>", "prepare <steps>
    // within <µs>", "move"), taken away.
    std::vector<std::string> takeMotions()
    {
        oxf::test::settle();
        std::vector<std::string> out;
        for (std::string& entry : mLog.take())
            if (entry.rfind("strategy", 0) == 0 || entry.rfind("prepare", 0) == 0 || entry == "move")
                out.push_back(entry);
        return out;
    }
    // Everything logged so far, taken away.
    std::vector<std::string> takeLog()
    {
        oxf::test::settle();
        return mLog.take();
    }

    static void window(const std::string& name, bool in)
    {
        UMSI::CMsgUMSPositionWindowReached::Sender windows;
        windows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, name, in, 1, 5000));
        oxf::test::settle();
    }
    static void passMs(std::int32_t ms)
    {
        oxf::test::advance(std::chrono::milliseconds(ms));
        oxf::test::settle();
    }
    static void announce(PARI::CParameter* parameter)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(parameter));
        oxf::test::settle();
    }
    template <class M> static void publish(M* message)
    {
        typename M::Sender sender;
        sender.sendMessage(message);
        oxf::test::settle();
    }

    const char* mStepperName;
    const char* mProbeName;
    CLog mLog;
    UHD::test::CTestStepper mStepper { mLog };
    UHD::test::CTestDigitalOutput mProbe;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

} // namespace AXES::test
