#pragma once

namespace BTI {

class CMutex;

// Locks the mutex for the scope, unless the OS services' lock hook is
// installed and takes the lock over (answers true).
class CScopedLock {
public:
    explicit CScopedLock(CMutex& mutex);
    ~CScopedLock();
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

    CMutex& getMutex() { return mMutex; }

private:
    CMutex& mMutex;
    bool mLocked = false;
};

} // namespace BTI
