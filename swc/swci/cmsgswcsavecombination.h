#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/ccountedpayload.h"

namespace SDDI {
class CDeviceCatalogWriter;
}

namespace SWCI {

// Asks the sewing controller to save the active combination through the
// destination, a catalogue writer of a storage device.
class CMsgSWCSaveCombination : public MSGI::CTypedMessage<CMsgSWCSaveCombination> {
public:
    ZEL_MESSAGE(CMsgSWCSaveCombination)

    CMsgSWCSaveCombination() = default;
    // W is SDDI::CDeviceCatalogWriter, complete where the message is sent.
    template <class W>
    explicit CMsgSWCSaveCombination(W* destination)
        : mDestination(destination)
    {
    }

    // A new counted reference; empty when the message carries none.
    template <class W = SDDI::CDeviceCatalogWriter> MMU::CRcPtr<W> getDestination() const
    {
        return mDestination.get<W>();
    }

private:
    CCountedPayload<SDDI::CDeviceCatalogWriter> mDestination;
};

} // namespace SWCI
