#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace EXMI {

class IExceptionHandler;

// A recoverable condition that the exception manager traces and hands to
// every registered handler. Nothing is thrown: an exception is an ordinary
// counted object. It starts with no reference; whoever raises it gives it
// up to the exception manager, and the last release deletes it.
class IException {
public:
    IException(std::int32_t code, std::string text, std::int32_t severity);
    // Asserts when references are left.
    virtual ~IException();
    IException(const IException&) = delete;
    IException& operator=(const IException&) = delete;

    // Calls the handler's operation for this kind, passing the exception.
    virtual void accept(IExceptionHandler* handler) = 0;

    std::int32_t getCode() const { return mCode; }
    const std::string& getText() const { return mText; }
    // 0 warning, 1 error, 2 fatal; other values are traced as information.
    std::int32_t getSeverity() const { return mSeverity; }
    void setText(const std::string& text) { mText = text; }

    void addRef() const;
    // The last release deletes the exception.
    void release() const;
    std::int32_t getRefCount() const { return mRefCount.load(std::memory_order_acquire); }

private:
    std::int32_t mCode;
    std::string mText;
    // 32 bits: however many events and handlers hold it, the count never wraps.
    mutable std::atomic<std::int32_t> mRefCount { 0 };
    std::int32_t mSeverity;
};

// Holds one reference for a scope.
class CExceptionRef {
public:
    explicit CExceptionRef(IException* exception)
        : mException(exception)
    {
        if (mException != nullptr)
            mException->addRef();
    }
    ~CExceptionRef()
    {
        if (mException != nullptr)
            mException->release();
    }
    CExceptionRef(const CExceptionRef&) = delete;
    CExceptionRef& operator=(const CExceptionRef&) = delete;
    IException* get() const { return mException; }

private:
    IException* mException;
};

} // namespace EXMI
