#pragma once

#include "machine/ccvi/cconditionitems.h"
#include "messaging/msgi/ctypedmessage.h"

namespace CCVI {

// What the item messages share: inside the process they carry the item's
// id, outside its name. The class holds mItemId and mConditionItemName; the
// name follows the id on the way out, the id the name on the way in.
template <class Derived> class CConditionItemMessage : public MSGI::CTypedMessage<Derived> {
public:
    void describe(SERI::ISerContext& sink) override
    {
        Derived& self = static_cast<Derived&>(*this);
        self.mConditionItemName = getConditionItemName(self.mItemId);
        MSGI::CTypedMessage<Derived>::describe(sink);
    }

    void readFrom(SERI::IInputStreamer& streamer) override
    {
        MSGI::CTypedMessage<Derived>::readFrom(streamer);
        Derived& self = static_cast<Derived&>(*this);
        self.mItemId = getConditionItemId(self.mConditionItemName);
    }

protected:
    CConditionItemMessage() = default;
};

} // namespace CCVI
