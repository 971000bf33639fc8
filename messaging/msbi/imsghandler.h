#pragma once

#include <cstdint>
#include <string>

namespace MSBI {

class IMsg;
class CMsgAppModeStarted;
class CMsgEbyRecalculateStitchData;
class CMsgEbyRecalculateStitchDataAbort;
class CMsgEbyRecalculateStitchDataProgress;
class CMsgEbyRecalculateStitchDataResult;
class CMsgPTUserConfirmed;
class CMsgSrcCommand;
class CMsgSrcResponse;
class CMsgUIMessageBoxResult;

// A receiver of bus messages: one slot per message class (each doing
// nothing by default) and the numbers it accepts.
class IMsgHandler {
public:
    virtual ~IMsgHandler() = default;

    // Called by the bus, on the bus thread, for every accepted message.
    virtual void onBusMessage(IMsg& message) = 0;
    virtual std::string getName() const = 0;
    // isSubscribed of the message's number.
    virtual bool accepts(const IMsg& message) const;
    // Its number or 40 is set. Numbers above 40 are outside the set.
    virtual bool isSubscribed(std::int32_t msgId) const = 0;

    virtual void onMsgAppModeStarted(CMsgAppModeStarted&) {}
    virtual void onMsgEbyRecalculateStitchData(CMsgEbyRecalculateStitchData&) {}
    virtual void onMsgEbyRecalculateStitchDataAbort(CMsgEbyRecalculateStitchDataAbort&) {}
    virtual void onMsgEbyRecalculateStitchDataProgress(CMsgEbyRecalculateStitchDataProgress&) {}
    virtual void onMsgEbyRecalculateStitchDataResult(CMsgEbyRecalculateStitchDataResult&) {}
    virtual void onSubscribed(bool /*added*/) {}
    virtual void onUnsubscribed(bool /*removed*/) {}
    virtual void onMsgPTUserConfirmed(CMsgPTUserConfirmed&) {}
    virtual void onMsgSrcCommand(CMsgSrcCommand&) {}
    virtual void onMsgSrcResponse(CMsgSrcResponse&) {}
    virtual void onMsgUIMessageBoxResult(CMsgUIMessageBoxResult&) {}

    virtual void setSubscribed(std::int32_t msgId, bool on) = 0;
};

} // namespace MSBI
