#pragma once

#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/cstitchcounterandoperatingtime.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace FSAI {

// The machine's EEPROM as the other components reach it. Callers outside
// the device hold a CAcquire around each sequence of operations.
class IEepromDevice {
public:
    IEepromDevice() = default;
    IEepromDevice(const IEepromDevice&) = delete;
    IEepromDevice& operator=(const IEepromDevice&) = delete;
    // Must be the registered instance, if any; clears the registration.
    virtual ~IEepromDevice()
    {
        IEepromDevice* expected = this;
        if (!slot().compare_exchange_strong(expected, nullptr))
            ZEL_ASSERT_AS("ieepromdevice", expected == nullptr);
    }

    virtual bool format() { return false; }
    virtual std::int32_t getSize() { return 0; }
    virtual bool readHeaderWord(std::int32_t index, std::uint32_t& value) = 0;
    virtual bool readParamData(std::string& data) = 0;
    virtual bool readRaw(std::int32_t /*address*/, void* /*buffer*/, std::int32_t /*count*/) { return false; }
    virtual bool readSerialNumber(std::uint32_t& value) = 0;
    virtual bool readServiceData(std::int32_t offset, std::string& data, std::int32_t count) = 0;
    virtual bool readStitchCounterAndOperatingTime(CStitchCounterAndOperatingTime& record) = 0;
    virtual bool readTrailer(std::string& /*data*/) { return false; }
    virtual bool writeHeaderWord(std::int32_t index, std::uint32_t value) = 0;
    virtual bool writeParamData(const std::string& data) = 0;
    virtual bool writeRaw(std::int32_t /*address*/, const void* /*data*/, std::int32_t /*count*/) { return false; }
    virtual bool writeSerialNumber(std::uint32_t value) = 0;
    virtual bool writeServiceData(std::int32_t offset, const std::string& data) = 0;
    virtual bool writeStitchCounterAndOperatingTime(const CStitchCounterAndOperatingTime& record, bool withBackup) = 0;

    // A second registration is a program error and keeps the first.
    static void registerInstance(IEepromDevice* device)
    {
        ZEL_ASSERT_AS("ieepromdevice", device != nullptr);
        IEepromDevice* expected = nullptr;
        if (!slot().compare_exchange_strong(expected, device))
            OSSI::assertFailed("fsai\\defaultconfig\\ieepromdevice", 187);
    }
    // Asking when none is registered is a program error.
    static IEepromDevice* getInstance()
    {
        IEepromDevice* device = slot().load(std::memory_order_acquire);
        if (device == nullptr)
            OSSI::assertFailed("fsai\\defaultconfig\\ieepromdevice", 54);
        return device;
    }
    static bool exists() { return slot().load(std::memory_order_acquire) != nullptr; }
    // Shutdown: deletes the registered device.
    static void releaseInstance() { delete slot().load(std::memory_order_acquire); }

    // Scoped hold of the process-wide EEPROM lock; takes it only while a
    // device is registered.
    class CAcquire {
    public:
        CAcquire()
            : mLocked(exists())
        {
            if (mLocked)
                lock().lock();
        }
        ~CAcquire()
        {
            if (mLocked)
                lock().unlock();
        }
        CAcquire(const CAcquire&) = delete;
        CAcquire& operator=(const CAcquire&) = delete;

    private:
        static std::recursive_mutex& lock()
        {
            static std::recursive_mutex mutex;
            return mutex;
        }
        bool mLocked;
    };

private:
    static std::atomic<IEepromDevice*>& slot()
    {
        static std::atomic<IEepromDevice*> instance { nullptr };
        return instance;
    }
};

} // namespace FSAI
