#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/ccountedpayload.h"

namespace SDDI {
class CDeviceCatalogReader;
}

namespace SWCI {

// Asks the sewing controller to make the combination the reader delivers
// the active one. The reader is carried, not serialised: one read back from
// text has none.
class CMsgSWCLoadNewCombination : public MSGI::CTypedMessage<CMsgSWCLoadNewCombination> {
public:
    ZEL_MESSAGE(CMsgSWCLoadNewCombination)

    CMsgSWCLoadNewCombination() = default;
    // R is SDDI::CDeviceCatalogReader, complete where the message is sent.
    template <class R>
    explicit CMsgSWCLoadNewCombination(R* reader)
        : mReader(reader)
    {
    }

    // A new counted reference; empty when the message carries none. R is
    // SDDI::CDeviceCatalogReader, complete where the message is received.
    template <class R = SDDI::CDeviceCatalogReader> MMU::CRcPtr<R> getCombinationReader() const
    {
        return mReader.get<R>();
    }

private:
    CCountedPayload<SDDI::CDeviceCatalogReader> mReader;
};

} // namespace SWCI
