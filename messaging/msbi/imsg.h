#pragma once

#include <cstdint>
#include <string>

namespace MSBI {

class IMsgHandler;

// Highest number of the bus; 40 also stands for every message in a
// subscription.
inline constexpr std::int32_t kMaxMsgId = 40;
inline constexpr std::int32_t kAllMessages = 40;

// A message of the numbered bus. Counted: made on the heap with a count of
// 0, handed to the bus, and destroyed by the last release.
class IMsg {
public:
    IMsg() = default;
    virtual ~IMsg() = default;
    IMsg(const IMsg&) = delete;
    IMsg& operator=(const IMsg&) = delete;

    virtual void addRef() const = 0;
    // Deletes the message.
    virtual void destroy() { delete this; }
    virtual const char* getName() const = 0;
    virtual std::int32_t getMsgId() const = 0;
    // Calls the handler's slot for this class.
    virtual void dispatchTo(IMsgHandler& handler) = 0;
    // The last release destroys the message.
    virtual void release() const = 0;
    // Appends the details of the message; nothing by default.
    virtual void traceDetails(std::string& text) const;
    // Appends the name.
    virtual void trace(std::string& text) const;

    // The name, two blanks and the details.
    void describeTo(std::string& text) const;
    std::string describe() const;

    IMsgHandler* getOrigin() const { return mOrigin; }
    void setOrigin(IMsgHandler* origin) { mOrigin = origin; }

private:
    IMsgHandler* mOrigin = nullptr;
};

} // namespace MSBI
