#pragma once

#include "trace/tcsi/tcsiassert.h"

#include <cstdint>

namespace UICUtil {

// The one instance of a shared model T (a counted model of the UI thread):
// made on first use with one reference of its own, which the end of the UI
// drops; the instance pointer goes with the object.
template <class T> class CUIModelSingleton {
public:
    static T* getInstance()
    {
        if (sInstance == nullptr)
            (new T())->addRef();
        return sInstance;
    }
    static T* findInstance() { return sInstance; }
    static bool exists() { return sInstance != nullptr; }
    // Drops the instance's own reference.
    static void releaseInstance()
    {
        if (sInstance != nullptr)
            sInstance->release();
    }

protected:
    CUIModelSingleton() = default;
    ~CUIModelSingleton()
    {
        if (mClaimed)
            sInstance = nullptr;
    }
    CUIModelSingleton(const CUIModelSingleton&) = delete;
    CUIModelSingleton& operator=(const CUIModelSingleton&) = delete;

    // Makes self the instance; a second one is a fault of its maker, fatal
    // and reported at source and line, and false.
    bool claimInstance(T* self, const char* source, std::int32_t line)
    {
        if (sInstance != nullptr) {
            TCSI::assertFailed(source, line);
            return false;
        }
        sInstance = self;
        mClaimed = true;
        return true;
    }

private:
    static inline T* sInstance = nullptr;
    bool mClaimed = false;
};

} // namespace UICUtil
