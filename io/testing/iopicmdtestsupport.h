#pragma once

// For the tests of the IO script commands: the worker-thread fixture with an
// IO-point registry and a script thread "CSI", and points whose answers the
// test sets and whose calls it counts.

#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/iopiregistration.h"
#include "io/iopi/iopitrace.h"
#include "io/iopi/istepper.h"
#include "io/iopi/istepperrampstrategy.h"
#include "io/iopi/iuartdevice.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopitestsupport.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/testing/cmdiscripttestsupport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace IOPI::test {

// A digital and analog input whose value the test sets.
class CFakeInput : public CCountingPoint, public IDigitalInput, public IAnalogInput {
public:
    std::int32_t getRangeMax() override { return rangeMax; }
    std::int32_t getRangeMin() override { return rangeMin; }
    bool getValue(std::int32_t& v) override
    {
        ++reads;
        v = value;
        return readOk;
    }
    bool getValue(std::int32_t& v, std::uint16_t filterCount) override
    {
        lastFilterCount = filterCount;
        return getValue(v);
    }
    bool registerInterruptCB(IInterruptCB* callback) override
    {
        if (!interruptsOk)
            return false;
        interrupt = callback;
        return true;
    }
    bool unregisterInterruptCB(IInterruptCB* callback) override
    {
        if (interrupt != callback)
            return false;
        interrupt = nullptr;
        return true;
    }
    // A change of the value, told through the registered callback.
    void change(std::int32_t v)
    {
        value = v;
        if (IInterruptCB* callback = interrupt.load())
            callback->onInterrupt();
    }

    std::atomic<std::int32_t> value { 0 };
    std::int32_t rangeMin = 0;
    std::int32_t rangeMax = 4095;
    bool readOk = true;
    bool interruptsOk = true;
    std::atomic<IInterruptCB*> interrupt { nullptr };
    std::uint16_t lastFilterCount = 0;
    std::atomic<int> reads { 0 };
};

// An input that is analog only.
class CFakeAnalogInput : public CCountingPoint, public IAnalogInput {
public:
    std::int32_t getRangeMax() override { return 1023; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v, std::uint16_t filterCount) override
    {
        lastFilterCount = filterCount;
        v = value;
        return true;
    }
    std::int32_t value = 0;
    std::uint16_t lastFilterCount = 0;
};

class CFakePosition : public CCountingPoint, public IMachinePosition {
public:
    bool getPosition(std::int32_t& p) override
    {
        p = position;
        return readOk;
    }
    bool isPositionValid(bool& valid) override
    {
        valid = true;
        return true;
    }
    bool enablePosition(std::int32_t) override { return true; }
    bool setPositionCB(IPositionCB*) override { return true; }
    bool reportPosition(IPositionCB*) override { return true; }
    void resetPositions() override {}
    bool disablePosition(std::int32_t) override { return true; }

    std::int32_t position = 0;
    bool readOk = true;
};

// A digital and analog output keeping every value set.
class CFakeOutput : public CCountingPoint, public IDigitalOutput, public IAnalogOutput {
public:
    std::int32_t getRangeMax() override { return 100; }
    std::int32_t getRangeMin() override { return -100; }
    bool setValue(std::int32_t v) override
    {
        values.push_back(v);
        return setOk;
    }
    std::vector<std::int32_t> values;
    bool setOk = true;
};

// A stepper that reports the end of a motion when the test says so, or at
// once inside the start call.
class CFakeStepper : public CCountingPoint, public IStepper {
public:
    std::int32_t getRangeMax() override { return 1000; }
    std::int32_t getRangeMin() override { return -1000; }
    bool doPrepareMotion(std::int32_t steps, std::int32_t maxTimeUs) override
    {
        log.push_back("prepare " + std::to_string(steps) + " " + std::to_string(maxTimeUs));
        return prepareOk;
    }
    bool doExecuteMotion(IInterruptCB* callback) override
    {
        log.push_back("execute");
        interrupt = callback;
        if (executeOk && atOnce)
            finish();
        return executeOk;
    }
    bool doMoveToSensor(std::int32_t edgeKind, IDigitalInput* input, IStepperMotionDoneCB* callback) override
    {
        log.push_back("move " + std::to_string(edgeKind) + (input != nullptr ? " input" : " none"));
        motionDone = callback;
        if (executeOk && atOnce)
            finish();
        return executeOk;
    }
    void setMotionStrategy(const CStepperRampStrategyRef& s) override
    {
        strategy = s;
        log.push_back("strategy " + (s ? s->getStrategyName() : std::string("none")));
    }
    void setReferenceSensor(std::int32_t mode, IDigitalInput* input) override
    {
        log.push_back("reference " + std::to_string(mode) + (input != nullptr ? " input" : " none"));
    }
    // Tells the last callbacks given, as a stepper does at the motion's end.
    void finish()
    {
        if (interrupt != nullptr)
            interrupt->onInterrupt();
        if (motionDone != nullptr)
            motionDone->onMotionDone(true, stepsCounted);
    }

    std::vector<std::string> log;
    bool prepareOk = true;
    bool executeOk = true;
    bool atOnce = true;
    std::int32_t stepsCounted = 0;
    IInterruptCB* interrupt = nullptr;
    IStepperMotionDoneCB* motionDone = nullptr;
    CStepperRampStrategyRef strategy;
};

// A UART point whose reads wait for the test's bytes and whose writes are
// accepted at once, or later when the test says so.
class CFakeUart : public CCountingPoint, public IUartDevice, public IStreamReader, public IStreamWriter {
public:
    std::int32_t getRangeMax() override { return 0; }
    std::int32_t getRangeMin() override { return 0; }
    IStreamReader* getReader() override { return this; }
    IStreamWriter* getWriter() override { return this; }
    // Every binding of a test may claim it, unless the test refuses.
    bool lock() override
    {
        if (refuseLock)
            return false;
        locked = true;
        return true;
    }
    bool unlock() override
    {
        locked = false;
        return true;
    }
    bool setCallback(IUartDeviceCB* cb) override
    {
        callback = cb;
        return true;
    }
    // As the device does: a pending read is dropped.
    bool disable() override
    {
        target = nullptr;
        return CCountingPoint::disable();
    }
    bool setProperties(const SUartSettings& s) override
    {
        settings.push_back(s);
        return propertiesOk;
    }
    std::int32_t getPosition() override { return 0; }
    bool open() override { return true; }
    // Pending until bytes come; what is queued completes it at once.
    std::int32_t read(std::uint8_t* buffer, std::int32_t length) override
    {
        target = buffer;
        wanted = length;
        if (!queued.empty())
            deliverQueued();
        return -1;
    }
    std::int32_t write(const std::uint8_t* data, std::int32_t length) override
    {
        written.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        if (loopback)
            queued.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        if (acceptWrites && callback != nullptr)
            callback->onDataSent();
        if (loopback && target != nullptr)
            deliverQueued();
        return length;
    }
    // Bytes that arrive, one read at a time.
    void send(const std::string& bytes)
    {
        queued += bytes;
        if (target != nullptr)
            deliverQueued();
    }

    IUartDeviceCB* callback = nullptr;
    std::vector<SUartSettings> settings;
    std::string written;
    std::string queued;
    bool propertiesOk = true;
    bool acceptWrites = true;
    bool loopback = false;
    bool locked = false;
    bool refuseLock = false;

private:
    void deliverQueued()
    {
        const std::size_t n = std::min(queued.size(), static_cast<std::size_t>(wanted));
        for (std::size_t i = 0; i < n; ++i)
            target[i] = static_cast<std::uint8_t>(queued[i]);
        queued.erase(0, n);
        target = nullptr;
        if (callback != nullptr)
            callback->onDataReceived();
    }

    std::uint8_t* target = nullptr;
    std::int32_t wanted = 0;
};

// An I2C device that answers when the test says so.
class CFakeIic : public IIicDevice {
public:
    bool disable() override { return true; }
    bool enable() override
    {
        ++enables;
        return true;
    }
    bool startup() override { return true; }
    std::int32_t getSize() override { return 256; }
    void read(std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IStreamerClientCB* callback) override
    {
        log.push_back("read " + std::to_string(address) + " " + std::to_string(length));
        target = buffer;
        client = callback;
    }
    void write(
        std::uint32_t address, const std::uint8_t* data, std::int32_t length, IStreamerClientCB* callback) override
    {
        log.push_back("write " + std::to_string(address) + " "
            + std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)));
        client = callback;
    }
    void answerRead(std::uint8_t byte)
    {
        if (target != nullptr)
            *target = byte;
        client->onReadDone();
    }

    std::vector<std::string> log;
    std::uint8_t* target = nullptr;
    IStreamerClientCB* client = nullptr;
    int enables = 0;
};

// Scripts on "CSI", points registered by the test; the lines of every area
// are kept.
class IopCmdTest : public CWorkerThreadTest, public CMDITest::CScriptText {
protected:
    IopCmdTest()
        : CWorkerThreadTest("Points", "IOPI", IOPI::getTraceArea())
    {
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        IOPI::registerCommands();
        IOPI::registerClasses();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("CSI");
        TCSI::setAllTraceLevels(TCSI::eTraceInfo);
        // The commands of scripts from text trace on "CMDI", made at its
        // first use.
        CMDI::getTraceArea().setLevel(TCSI::eTraceInfo);
    }
    void TearDown() override
    {
        mSessions.reset();
        CWorkerThreadTest::TearDown();
    }

    // The point is the test's; the registry only names it.
    void add(const std::string& name, IIOPoint* point) { mPoints->registerIOPoint(name, point); }

    CMDITest::CScriptRun& start(const std::vector<std::string>& commands)
    {
        mScripts.push_back(script(commands));
        return mSessions->start(mScripts.back());
    }
    // The result of a script of the one command.
    std::string run(const std::string& command) { return start({ command }).result(); }
    static void advance(std::int32_t ms)
    {
        oxf::test::advance(std::chrono::milliseconds(ms));
        oxf::test::settle();
    }
    // The lines of every area that hold the text, as "<level> <text>".
    std::vector<std::string> linesWith(const std::string& part)
    {
        std::vector<std::string> found;
        for (const CLine& line : lines())
            if (line.text.find(part) != std::string::npos)
                found.push_back(std::to_string(line.type) + " " + line.text);
        return found;
    }

    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
    // CScriptSessions reads the text when the script starts; they stay.
    std::vector<std::string> mScripts;
};

} // namespace IOPI::test
