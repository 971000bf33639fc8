#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/iparamobserver.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace ADX {

class CService;

// The data exchange's bridge to the parameter messages: sends the PC's
// change requests and hands the changes of subscribed ids to the observer.
class CADXParamHandler : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    CADXParamHandler() = default;
    CADXParamHandler(const CADXParamHandler&) = delete;
    CADXParamHandler& operator=(const CADXParamHandler&) = delete;

    void setObserver(PARI::IParamObserver* observer) { mObserver = observer; }
    void setOwner(CService* owner) { mOwner = owner; }

    void subscribe(std::int32_t id);
    void unsubscribe(std::int32_t id);
    bool isSubscribed(std::int32_t id) const;
    // What a change request came to.
    enum class EChange { eSent, eUnknownId, eBadValue };
    // Converts the text by the id's declared type and sends the request. A
    // type that takes no text (no definition, vectors, bytes) is an unknown
    // id; a text that is not wholly a value of the type, is not finite, or
    // lies outside the limits last published for the id sends nothing.
    EChange changeParameter(std::int32_t id, const std::string& text);

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    // The service's thread subscribes while the receiving thread reads.
    mutable std::mutex mSubscribedLock;
    PARI::CParamIdKeySet mSubscribed;
    PARI::IParamObserver* mObserver = nullptr;
    CService* mOwner = nullptr;
};

} // namespace ADX
