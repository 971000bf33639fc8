#pragma once

#include "parameters/pari/cparametermessage.h"

#include <cstdint>

namespace PARI {

class CRwParamSet;

// The request to give a parameter a value. It reaches the receivers that
// listen to the parameter's id, which is its owner.
class CMsgPARChangeParameter : public CParameterMessage<CMsgPARChangeParameter> {
public:
    static constexpr const char* kClassName = "CMsgPARChangeParameter";
    static constexpr std::uint16_t kPoolSize = 256;

    using CParameterMessage::CParameterMessage;

    // Sends a clone of the parameter it is given; the requests whose result
    // is a bool answer whether an owner took the request.
    class CMsgPARChangeParameterSender : public MSGI::CTypedMsgSender<CMsgPARChangeParameter> {
    public:
        bool send(const CParameterPtr& parameter);
        // Every member in set order; true only when each was taken (true
        // for an empty set).
        bool sendAll(const CRwParamSet& set);
        // A new parameter of the id whose Default holds the value, without
        // limits.
        bool sendInt(std::int32_t id, std::int32_t value);
        bool sendFloat(std::int32_t id, float value);
        bool sendBool(std::int32_t id, bool value);
        // Asks for the latest published value plus the delta as the Temp
        // value, kept within the parameter's limits; nothing when the id has
        // no latest value or its value is neither an integer nor a float.
        void sendIncrement(std::int32_t id, std::int32_t delta);
        void sendIncrement(std::int32_t id, float delta);

    private:
        // Sends a message holding the parameter, which it adopts.
        bool sendNew(CParameter* parameter);
        bool sendDefault(std::int32_t id, CVariant* value);
        template <class T> void increment(std::int32_t id, T delta);
    };

    using CMsgPARChangeParameterReceiver = CParameterMsgReceiver<CMsgPARChangeParameter>;

    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    void traceSend(TCSI::CTraceArea& area) override;
};

} // namespace PARI
