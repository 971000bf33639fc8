#pragma once

// For the drive's tests: the main-shaft fixture with an IO-point registry of
// stand-in points that log what is written to them (with the virtual time),
// an exception manager that keeps what is raised, and a token owner.

#include "drive/testing/umsitestsupport.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/testing/ctokenowner.h"
#include "frame/testing/exmitestsupport.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/imachineposition.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace UMS {
class CDrive;
}

namespace UMS::test {

// The simulator's calibration: the set-point is the speed in rpm.
void useRpmCalibration(CDrive& drive);

// An output that logs "<ms> <name> <value>" for each write.
class COutputPoint : public IOPI::IDigitalOutput, public IOPI::IAnalogOutput {
public:
    COutputPoint(CLog& log, std::string name, std::int32_t rangeMax)
        : mLog(log)
        , mName(std::move(name))
        , mRangeMax(rangeMax)
    {
    }
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return mRangeMax; }
    std::int32_t getRangeMin() override { return 0; }
    bool setValue(std::int32_t value) override
    {
        mValue = value;
        mLog.add(std::to_string(oxf::test::now().count()) + " " + mName + " " + std::to_string(value));
        return true;
    }
    std::int32_t value() const { return mValue; }

private:
    CLog& mLog;
    std::string mName;
    std::int32_t mRangeMax;
    std::atomic<std::int32_t> mValue { -1 };
};

// An input whose value the test sets.
class CInputPoint : public IOPI::IDigitalInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1200; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        if (!readable)
            return false;
        v = value;
        return true;
    }
    bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }
    std::atomic<std::int32_t> value { 0 };
    std::atomic<bool> readable { true };
};

// The encoder at a step the test sets. It keeps the armed steps and the
// callback; the sync edge is reported at once when asked for (syncAtOnce).
class CPositionPoint : public IOPI::IMachinePosition {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    bool getPosition(std::int32_t& position) override
    {
        position = step;
        return true;
    }
    bool isPositionValid(bool& valid) override
    {
        valid = true;
        return true;
    }
    bool enablePosition(std::int32_t position) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        armed.insert(position);
        return true;
    }
    bool setPositionCB(IPositionCB* callback) override
    {
        mCallback = callback;
        return true;
    }
    bool reportPosition(IPositionCB* callback) override
    {
        mSync = callback;
        if (syncAtOnce && callback != nullptr)
            callback->onPosition(step, true);
        return true;
    }
    bool reportSyncLost(IPositionCB* callback) override
    {
        mSyncLost = callback;
        return true;
    }
    void resetPositions() override {}
    bool disablePosition(std::int32_t position) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        armed.erase(position);
        return true;
    }
    // The shaft moves to the step; an armed one raises the interrupt, on the
    // caller's thread.
    void pass(std::int32_t to, bool forward)
    {
        step = to;
        bool isArmed = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            isArmed = armed.count(to) != 0;
        }
        if (isArmed && mCallback != nullptr)
            mCallback->onPosition(to, forward);
    }
    // The sync edge now.
    void sync()
    {
        if (mSync != nullptr)
            mSync->onPosition(step, true);
    }
    // The mark is lost now; false when nobody listens for that.
    bool loseSync()
    {
        if (mSyncLost == nullptr)
            return false;
        mSyncLost->onPosition(step, true);
        return true;
    }
    bool isArmed(std::int32_t at)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return armed.count(at) != 0;
    }

    std::atomic<std::int32_t> step { 0 };
    bool syncAtOnce = true;
    std::set<std::int32_t> armed;

private:
    std::mutex mMutex;
    IPositionCB* mCallback = nullptr;
    IPositionCB* mSync = nullptr;
    IPositionCB* mSyncLost = nullptr;
};

using SYMI::test::CTokenOwner;

// The power-down observer with its manager, which the drive registers with
// at initialise; powerDown() tells its callbacks as the observer does.
class CPowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver {
public:
    std::string getName() const override { return "PDO"; }
    int getDefaultPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
    void registerPowerDownCB(PDOI::IPowerDownCB* callback) override { callbacks.push_back(callback); }
    void unregisterPowerDownCB(PDOI::IPowerDownCB* callback) override { std::erase(callbacks, callback); }

    void powerDown()
    {
        for (PDOI::IPowerDownCB* callback : callbacks)
            callback->onPowerDown();
    }

    std::vector<PDOI::IPowerDownCB*> callbacks;
};

class CDriveTest : public CUmsTest {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        mPoints = std::make_unique<IOPMgr::CIOPointMGR>();
        IOPI::IIOPointMGR::setInstance(mPoints.get());
        EXMI::IExmMGR::registerInstance(&mExceptions);
        PDOI::IPowerDownObserverMGR::setInstance(&mPowerDown);
    }
    void TearDown() override
    {
        oxf::test::settle();
        EXMI::IExmMGR::clearInstance(&mExceptions);
        PDOI::IPowerDownObserverMGR::clearInstance(&mPowerDown);
        CUmsTest::TearDown();
        IOPI::IIOPointMGR::clearInstance(mPoints.get());
        mPoints.reset();
        mOutputs.clear();
    }

    COutputPoint& addOutput(const std::string& name, std::int32_t rangeMax = 1)
    {
        auto point = std::make_unique<COutputPoint>(mLog, name, rangeMax);
        COutputPoint& result = *point;
        mPoints->registerIOPoint(name, point.get());
        mOutputs[name] = std::move(point);
        return result;
    }
    void addPoint(const std::string& name, IOPI::IIOPoint* point) { mPoints->registerIOPoint(name, point); }

    EXMI::test::CRecordingExmMGR mExceptions;
    CPowerDown mPowerDown;
    std::unique_ptr<IOPMgr::CIOPointMGR> mPoints;
    std::map<std::string, std::unique_ptr<COutputPoint>> mOutputs;
};

} // namespace UMS::test
