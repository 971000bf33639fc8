#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

namespace SDDI {
class CDeviceCatalogReader;
}

namespace SWCI {

// Asks the sewing controller to make the combination the reader delivers
// the active one. The reader is carried, not serialised: one read back from
// text has none. Its type belongs to the storage layer above this package,
// so the message keeps one reference through the release its sender gave.
class CMsgSWCLoadNewCombination : public MSGI::CTypedMessage<CMsgSWCLoadNewCombination> {
public:
    ZEL_MESSAGE(CMsgSWCLoadNewCombination)

    CMsgSWCLoadNewCombination() = default;
    // R is SDDI::CDeviceCatalogReader, complete where the message is sent.
    template <class R> explicit CMsgSWCLoadNewCombination(R* reader)
    {
        static_assert(std::is_base_of_v<SDDI::CDeviceCatalogReader, R>);
        if (reader == nullptr)
            return;
        reader->addRef();
        mReader = reader;
        mRelease = [](SDDI::CDeviceCatalogReader* held) { static_cast<R*>(held)->release(); };
    }
    ~CMsgSWCLoadNewCombination() override
    {
        if (mReader != nullptr)
            mRelease(mReader);
    }
    CMsgSWCLoadNewCombination(const CMsgSWCLoadNewCombination&) = delete;
    CMsgSWCLoadNewCombination& operator=(const CMsgSWCLoadNewCombination&) = delete;

    // A new counted reference; empty when the message carries none. R is
    // SDDI::CDeviceCatalogReader, complete where the message is received.
    template <class R = SDDI::CDeviceCatalogReader> MMU::CRcPtr<R> getCombinationReader() const
    {
        return MMU::CRcPtr<R>(static_cast<R*>(mReader));
    }

private:
    SDDI::CDeviceCatalogReader* mReader = nullptr;
    void (*mRelease)(SDDI::CDeviceCatalogReader*) = nullptr;
};

} // namespace SWCI
