#pragma once

#include "parameters/pari/cparametermessage.h"

#include <cstdint>

namespace PARI {

class CRwParamSet;

// The owner's announcement of a parameter's value. On its way to the
// receivers that listen to the id it becomes the id's latest published
// value.
class CMsgPARParameterChanged : public CParameterMessage<CMsgPARParameterChanged> {
public:
    static constexpr const char* kClassName = "CMsgPARParameterChanged";
    static constexpr std::uint16_t kPoolSize = 512;

    using CParameterMessage::CParameterMessage;

    class CMsgPARParameterChangedSender : public MSGI::CTypedMsgSender<CMsgPARParameterChanged> {
    public:
        // Sends a clone; the message's sequence number.
        std::uint32_t send(const CParameterPtr& parameter);
        // One notification with a clone of every member, in set order.
        void sendAll(const CRwParamSet& set);
    };

    using CMsgPARParameterChangedReceiver = CParameterMsgReceiver<CMsgPARParameterChanged>;

    // Stores the parameter as the id's latest value, then delivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    void traceSend(TCSI::CTraceArea& area) override;
};

// The parameter of the latest delivered notification of the id, shared by
// every reader (read-only); null when none was delivered yet, and for an id
// without a slot (refused with an Error line).
CParameterPtr getParameter(std::int32_t id);

// Empties the latest-value table. The process never calls it; tests do, so
// that each starts from nothing.
void resetLatestValues();

} // namespace PARI
