#pragma once

#include "frame/ossi/ossiassert.h"
#include "frame/sym/subsystemregistration.h"

#include <atomic>

namespace SYM {

// The process-wide instance of a subsystem manager behind its interface:
// stored once and registered with the system manager as a subsystem;
// handing it out records a resolved relation.
template <class T> class CSubSystemInstance {
public:
    // A second manager or none is a program error and keeps what is stored.
    void set(T* manager) { set(manager, ZEL_SOURCE_NAME, __LINE__, __LINE__); }
    // The same, reported with the manager's own source and lines.
    void set(T* manager, const char* source, std::int32_t secondLine, std::int32_t noneLine)
    {
        if (manager == nullptr) {
            ::OSSI::assertFailed(source, noneLine);
            return;
        }
        T* expected = nullptr;
        if (!mInstance.compare_exchange_strong(expected, manager)) {
            ::OSSI::assertFailed(source, secondLine);
            return;
        }
        SYM::registerSubSystem(manager);
    }

    // The manager, or null.
    T* get()
    {
        T* manager = mInstance.load();
        if (manager != nullptr)
            SYM::resolveRelation(manager);
        return manager;
    }

    // Forgets the manager when it is the one stored (its destruction).
    void clear(T* manager)
    {
        T* expected = manager;
        mInstance.compare_exchange_strong(expected, nullptr);
    }

private:
    std::atomic<T*> mInstance { nullptr };
};

} // namespace SYM
