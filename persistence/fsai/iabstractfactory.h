#pragma once

#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/fsai/ireader.h"
#include "persistence/fsai/iwriter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace FSAI {

// The process-wide access to files and folders. Every operation reports
// failure by its result (false, null, 0); nothing throws.
class IAbstractFactory {
public:
    virtual ~IAbstractFactory() = default;

    // False when it exists or the parent is missing; not recursive.
    virtual bool createDirectory(const std::string& path) = 0;
    // The folder must be empty.
    virtual bool removeDirectory(const std::string& path) = 0;
    // File or folder; wildcards in the last component match.
    virtual bool exists(const std::string& path) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // False when the target exists.
    virtual bool moveFile(const std::string& from, const std::string& to) = 0;
    virtual std::int32_t getReservedQuery6() { return 0; }
    virtual std::string getBootloaderVersion() { return "Undefined Bootloader Version"; }
    virtual std::uint64_t getFreeSpace(const std::string& path) = 0;
    virtual std::string getBootloaderId() { return "No Id"; }
    virtual std::uint64_t getTotalSpace(const std::string& path) = 0;
    virtual std::int32_t getReservedQuery11() = 0;
    virtual bool getReservedQuery12() { return true; }
    virtual std::int32_t getReservedQuery13() { return 0; }
    virtual CFileEnumeratorPtr createEnumerator(const std::string& path) = 0;
    // Always an object, also for a missing file (isGood false then).
    virtual std::unique_ptr<IReader> createReader(void* reserved, const std::string& path) = 0;
    // truncate false: opens an existing file at its start, else creates it;
    // truncate true: creates or truncates. Always an object.
    virtual std::unique_ptr<IWriter> createWriter(void* reserved, const std::string& path, bool truncate) = 0;
    // Creates or replaces a file that only its owner may read and write
    // (it holds secrets). Always an object.
    virtual std::unique_ptr<IWriter> createPrivateWriter(const std::string& path)
    {
        return createWriter(nullptr, path, true);
    }

    // A second registration is a program error and keeps the first.
    static void registerInstance(IAbstractFactory* factory)
    {
        ZEL_ASSERT_AS("iabstractfactory", factory != nullptr);
        IAbstractFactory* expected = nullptr;
        if (!slot().compare_exchange_strong(expected, factory))
            OSSI::assertFailed("fsai\\defaultconfig\\iabstractfactory", 108);
    }
    // Null when none is registered.
    static IAbstractFactory* getInstance() { return slot().load(std::memory_order_acquire); }
    // Shutdown: deletes the registered factory.
    static void releaseInstance() { delete slot().exchange(nullptr); }
    // Forgets the registered factory without deleting it (its owner does).
    static void unregisterInstance(IAbstractFactory* factory)
    {
        IAbstractFactory* expected = factory;
        slot().compare_exchange_strong(expected, nullptr);
    }

private:
    static std::atomic<IAbstractFactory*>& slot()
    {
        static std::atomic<IAbstractFactory*> instance { nullptr };
        return instance;
    }
};

} // namespace FSAI
