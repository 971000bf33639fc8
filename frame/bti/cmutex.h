#pragma once

class OMOSMutex;

namespace BTI {

// A recursive OS mutex made through the execution framework's OS factory.
// The lock of plain classes; state charts use the framework's guards.
class CMutex {
public:
    CMutex();
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void lock();
    void unlock();

private:
    OMOSMutex* mMutex;
};

} // namespace BTI
