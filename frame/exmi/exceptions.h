/*
 * Declares one class per kind of exception, so that a handler can react to each kind in an
 * operation of its own and read the extra values it carries. A new object goes to the exception
 * manager, and from there to the registered handlers, whose automatons call accept on their own
 * threads. The extra values are set at construction and have getters only, which matters because
 * several handlers may read the same object at the same time.
 */
#pragma once

#include <cstdint>
#include <string>

#include "frame/exmi/iexception.h"

namespace EXMI {

// The kinds of exception of the system. Each is made with new and given up
// to the exception manager; its code is that of the error-code table.

class CZEL_Abort : public IException {
public:
    // Has to agree with the entry for this kind in kErrorCodeNames, where 1 is ZEL_Abort. The code
    // serves to find the name, while accept chooses the operation by class.
    static constexpr std::int32_t kCode = 1;
    CZEL_Abort(std::int32_t value, std::string origin, std::string text);
    void accept(IExceptionHandler* handler) override;
    std::int32_t getValue() const { return mValue; }
    // Refers to the exception's own string, so copy it if it is needed after the exception has
    // been released.
    const std::string& getOrigin() const { return mOrigin; }

private:
    std::int32_t mValue;
    std::string mOrigin;
};

class CZEL_HwError : public IException {
public:
    static constexpr std::int32_t kCode = 2;
    CZEL_HwError(std::string text, std::int32_t severity);
    void accept(IExceptionHandler* handler) override;
};

class CZEL_DataError : public IException {
public:
    static constexpr std::int32_t kCode = 3;
    CZEL_DataError(std::string text, std::int32_t severity);
    void accept(IExceptionHandler* handler) override;
};

// Takes no arguments, as its text and severity are fixed; the registration server raises it for a
// low-memory event with a nonzero value.
class CZEL_OutOfMemory : public IException {
public:
    static constexpr std::int32_t kCode = 9;
    CZEL_OutOfMemory();
    void accept(IExceptionHandler* handler) override;
};

class CZEL_MemoryPoolEmpty : public IException {
public:
    static constexpr std::int32_t kCode = 10;
    // The name ends up in the text as well as in getPoolName.
    explicit CZEL_MemoryPoolEmpty(std::string poolName);
    void accept(IExceptionHandler* handler) override;
    const std::string& getPoolName() const { return mPoolName; }

private:
    std::string mPoolName;
};

class CZEL_MemoryPoolLow : public IException {
public:
    static constexpr std::int32_t kCode = 11;
    CZEL_MemoryPoolLow(std::string poolName, std::int32_t freeCount);
    void accept(IExceptionHandler* handler) override;
    // The count passed at construction, which does not follow the pool afterwards.
    std::int32_t getFreeCount() const { return mFreeCount; }
    const std::string& getPoolName() const { return mPoolName; }

private:
    std::int32_t mFreeCount;
    std::string mPoolName;
};

class CSWC_UnsuportedFunction : public IException {
public:
    static constexpr std::int32_t kCode = 15;
    CSWC_UnsuportedFunction(std::string text, std::int32_t severity);
    void accept(IExceptionHandler* handler) override;
};

class CZEL_DataNotFound : public IException {
public:
    static constexpr std::int32_t kCode = 23;
    CZEL_DataNotFound(std::string text, std::int32_t severity, std::int32_t value);
    void accept(IExceptionHandler* handler) override;
    // Not part of the text, so a handler that needs it has to ask for it here.
    std::int32_t getValue() const { return mValue; }

private:
    std::int32_t mValue;
};

class CZEL_ThreadWatchdogDeadlineMissed : public IException {
public:
    static constexpr std::int32_t kCode = 26;
    CZEL_ThreadWatchdogDeadlineMissed(std::string text, std::int32_t severity);
    void accept(IExceptionHandler* handler) override;
};

class CZEL_MainDriveBlocked : public IException {
public:
    static constexpr std::int32_t kCode = 28;
    explicit CZEL_MainDriveBlocked(std::string text);
    void accept(IExceptionHandler* handler) override;
};

class CZEL_SerialBufferOverflow : public IException {
public:
    static constexpr std::int32_t kCode = 29;
    CZEL_SerialBufferOverflow(std::string text, std::int32_t severity);
    void accept(IExceptionHandler* handler) override;
};

// A kind of its own with its own handler operation, not a milder form of CZEL_OutOfMemory; the
// registration server raises it for the value 0.
class CZEL_LowMemory : public IException {
public:
    static constexpr std::int32_t kCode = 31;
    CZEL_LowMemory();
    void accept(IExceptionHandler* handler) override;
};

// Any code: what a component or a PC raises by message.
class CZEL_Info : public IException {
public:
    // There is no kCode here because the code comes from the caller. Code and severity are both
    // 32-bit integers, so the compiler does not notice a swap: 4, 1 means code 4 with severity 1.
    CZEL_Info(std::int32_t code, std::int32_t severity, std::string text);
    void accept(IExceptionHandler* handler) override;
};

} // namespace EXMI
