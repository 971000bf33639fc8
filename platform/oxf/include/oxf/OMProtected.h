#pragma once

#include <mutex>

// A recursive lock an object offers to guard its state.
class OMProtected {
public:
    void lock() const { mMutex.lock(); }
    void unlock() const { mMutex.unlock(); }
    std::recursive_mutex& mutex() const { return mMutex; }

private:
    mutable std::recursive_mutex mMutex;
};

// Holds an OMProtected locked for a scope.
class OMGuard {
public:
    explicit OMGuard(const OMProtected& p)
        : mP(p)
    {
        mP.lock();
    }
    ~OMGuard() { mP.unlock(); }
    OMGuard(const OMGuard&) = delete;
    OMGuard& operator=(const OMGuard&) = delete;

private:
    const OMProtected& mP;
};
