/*
 * Simulates the EEPROM's transfer path inside the test process. The fixture publishes the memory
 * device as an IO point and installs the managers, then runs an operation on a second thread while
 * the test thread drives the clock. Each transfer passes through one function that fails it, parks
 * it or completes it, and the outcome reaches the caller through its stream callback. A parked
 * transfer stays open until the test releases it.
 */
#pragma once

// For tests only: the EEPROM's 4096 bytes in memory behind the I2C IO
// point, with switches that make transfers fail or never answer; stand-ins
// for the exception manager and the power-down observer; and a fixture on
// the framework's virtual clock that calls the device from a thread of its
// own, so that the waits between attempts pass in virtual time.

#include "frame/exmi/exceptions.h"
#include "frame/testing/exmitestsupport.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "oxf/OXFTest.h"
#include "persistence/pla/ceepromdevice.h"
#include "platform/os/Activity.h"
#include "platform/os/Thread.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PLA::test {

class CMemoryIicDevice : public IOPI::IIicDevice {
public:
    enum class EMode { eAnswer, eFail, eSilent };

    // Unwritten bytes read as 0xFF, so word(0) is 0xFFFFFFFF on a fresh device.
    CMemoryIicDevice() { image.fill(0xFF); }

    bool disable() override { return true; }
    bool enable() override
    {
        ++enables;
        return true;
    }
    bool startup() override
    {
        ++startups;
        return true;
    }
    std::int32_t getSize() override { return static_cast<std::int32_t>(image.size()); }
    void read(
        std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback) override
    {
        start({ true, address, buffer, nullptr, length, callback });
    }
    void write(std::uint32_t address, const std::uint8_t* data, std::int32_t length,
        IOPI::IStreamerClientCB* callback) override
    {
        start({ false, address, nullptr, data, length, callback });
    }

    // Completes the transfers that got no answer, in order, as done.
    void answerLate()
    {
        std::vector<CTransfer> late;
        {
            // The list is emptied under the lock but answered after its release: a callback that
            // starts another silent transfer takes the same non-recursive mutex and would deadlock
            // if it were still held. Such a transfer waits for the next call.
            std::lock_guard<std::mutex> lock(mutex);
            late.swap(pending);
        }
        for (const CTransfer& transfer : late)
            finish(transfer, true);
    }

    std::uint32_t word(std::int32_t index) const
    {
        // Words start after the first 8 bytes of the image, in the machine's own byte order: index
        // 2 covers bytes 16 to 19. The index must keep all four bytes inside the image.
        std::uint32_t value = 0;
        std::memcpy(&value, image.data() + 8 + 4 * index, 4);
        return value;
    }
    void setWord(std::int32_t index, std::uint32_t value) { std::memcpy(image.data() + 8 + 4 * index, &value, 4); }
    std::string bytes(std::size_t at, std::size_t count) const
    {
        return std::string(reinterpret_cast<const char*>(image.data() + at), count);
    }

    std::array<std::uint8_t, 4096> image;
    EMode mode = EMode::eAnswer;
    // Transfers that fail before the mode applies again.
    int failNext = 0;
    // Fails the transfers it answers true for (read or write, address).
    std::function<bool(bool, std::uint32_t)> failWhen;
    // Atomic because the operation's thread counts while the test thread may read; failed and
    // parked transfers count too.
    std::atomic<int> transfers { 0 };
    int startups = 0;
    int enables = 0;

private:
    // Holds the caller's pointers, not copies of the data, so buffer, source and callback must
    // outlive a parked transfer.
    struct CTransfer {
        bool read;
        std::uint32_t address;
        std::uint8_t* target;
        const std::uint8_t* source;
        std::int32_t length;
        IOPI::IStreamerClientCB* callback;
    };

    void start(const CTransfer& transfer)
    {
        ++transfers;
        // Forced failures come before the mode, so they report an error even in silent mode. With
        // failNext at 2 the first two transfers fail and the third goes on to the mode; failWhen
        // is not asked while failNext is above zero.
        if (failNext > 0 || (failWhen && failWhen(transfer.read, transfer.address))) {
            if (failNext > 0)
                --failNext;
            transfer.callback->onStreamError(1);
            return;
        }
        if (mode == EMode::eSilent) {
            std::lock_guard<std::mutex> lock(mutex);
            pending.push_back(transfer);
            return;
        }
        finish(transfer, mode == EMode::eAnswer);
    }

    // Copies before calling back, so the callback already sees the data. Address plus length must
    // stay within the 4096 bytes; a failed transfer changes neither the image nor the target.
    void finish(const CTransfer& transfer, bool succeeded)
    {
        if (!succeeded) {
            transfer.callback->onStreamError(1);
            return;
        }
        if (transfer.read) {
            std::memcpy(transfer.target, image.data() + transfer.address, static_cast<std::size_t>(transfer.length));
            transfer.callback->onReadDone();
        } else {
            std::memcpy(image.data() + transfer.address, transfer.source, static_cast<std::size_t>(transfer.length));
            transfer.callback->onWriteDone();
        }
    }

    std::mutex mutex;
    std::vector<CTransfer> pending;
};

// The power-down observer with its manager: calls its callbacks as the
// observer does at power-down.
class CFakePowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver {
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

    // The priorities and whether a thread was named, in order.
    std::vector<std::string> powerDown()
    {
        std::vector<std::string> told;
        // Goes in registration order, not by the reported priorities, on the calling thread.
        // Callbacks must not register or unregister from onPowerDown, because the loop walks the
        // live vector. Priority 5 with a thread is logged as "5 thread".
        for (PDOI::IPowerDownCB* callback : callbacks) {
            told.push_back(std::to_string(callback->getPriority()) + (callback->getThread() ? " thread" : " none"));
            callback->onPowerDown();
        }
        return told;
    }

    std::vector<PDOI::IPowerDownCB*> callbacks;
};

class CEepromTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        trace.connected = true;
        points.registerIOPoint(CEepromDevice::kIoPointName, &iic);
        IOPI::IIOPointMGR::setInstance(&points);
        EXMI::IExmMGR::registerInstance(&exceptions);
    }
    void TearDown() override
    {
        // Withdraws the instances while the members they point to still exist; the framework's own
        // teardown comes last.
        EXMI::IExmMGR::clearInstance(&exceptions);
        IOPI::IIOPointMGR::clearInstance(&points);
        oxf::test::Fixture::TearDown();
    }

    bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
    std::size_t tracedCount(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(trace.records.begin(), trace.records.end(),
            [&](const std::string& r) { return r.find(text) != std::string::npos; }));
    }

    // The operation on a caller thread of its own while the virtual clock
    // runs: what it answered.
    bool call(const std::function<bool()>& operation)
    {
        std::atomic<bool> finished { false };
        bool answer = false;
        platform::os::Thread caller;
        // The record is made before the caller starts, and the caller adopts it before the
        // operation runs. The answer can be a plain bool because it is written before finished is
        // stored and read only after the join.
        platform::os::Activity::Record* record = platform::os::Activity::prepareThread("EepromCaller");
        caller.start([&, record] {
            platform::os::Activity::adoptThread(record);
            answer = operation();
            finished.store(true);
            platform::os::Activity::retireThread();
        });
        // Driving the clock here lets timed waits inside the operation expire; joining straight
        // away would leave the clock standing and the operation stuck in its first wait.
        const bool done = oxf::test::runUntil([&] { return finished.load(); }, std::chrono::seconds(60));
        EXPECT_TRUE(done) << "the operation never returned";
        if (!done) {
            caller.detach();
            return false;
        }
        caller.join();
        return answer;
    }

    TCSI::CTestTraceController trace;
    CMemoryIicDevice iic;
    IOPMgr::CIOPointMGR points;
    EXMI::test::CRecordingExmMGR exceptions;
};

} // namespace PLA::test
