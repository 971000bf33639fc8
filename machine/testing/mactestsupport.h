#pragma once

// For the machine controller's tests: the virtual-clock framework with the
// recording trace controller, messaging switched on, a working thread "MAC"
// and a fake persistence manager.

#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/testing/plaitestsupport.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace MAC::test {

class CMacFixture : public THM::CThmTestEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the work on the thread "MAC" and waits until everything is quiet.
    void runOnMac(std::function<void()> work);
    // Lets the virtual clock run.
    void advance(unsigned ms);
    // The assertions so far as "file:line", taken away.
    std::vector<std::string> takeAssertions();

    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

// Keeps a text of every message it gets, on the thread that built it.
template <class Base, class M> class CMessageLog : public Base {
public:
    explicit CMessageLog(std::function<std::string(const M&)> text)
        : mText(std::move(text))
    {
    }
    void onMessage(const M& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(mText(message));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mLog, {});
    }

private:
    std::function<std::string(const M&)> mText;
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

// An EEPROM with only its counter record: registered while it lives, it
// keeps what is written and each write's flag.
class CCounterEeprom : public FSAI::IEepromDevice {
public:
    CCounterEeprom() { registerInstance(this); }
    bool readHeaderWord(std::int32_t, std::uint32_t&) override { return false; }
    bool readParamData(std::string&) override { return false; }
    bool readSerialNumber(std::uint32_t&) override { return false; }
    bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
    bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime& out) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        out = record;
        return true;
    }
    bool writeHeaderWord(std::int32_t, std::uint32_t) override { return false; }
    bool writeParamData(const std::string&) override { return false; }
    bool writeSerialNumber(std::uint32_t) override { return false; }
    bool writeServiceData(std::int32_t, const std::string&) override { return false; }
    bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime& in, bool normal) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        record = in;
        writes.push_back(normal);
        return true;
    }
    std::vector<bool> takeWrites()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(writes, {});
    }

    FSAI::CStitchCounterAndOperatingTime record;

private:
    std::mutex mMutex;
    std::vector<bool> writes;
};

} // namespace MAC::test
