#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/ccountedpayload.h"

#include <atomic>
#include <cstdint>

namespace SDDI {
class CDeviceCatalogReader;
}

namespace SWCI {

// What the heap gives a combination while it is read, for each byte of its
// file: the text, the parsed document and the element tree built from it.
inline constexpr std::uint64_t kCombinationHeapPerFileByte = 8;

// Asks the sewing controller to make the combination the reader delivers
// the active one. The reader is carried, not serialised: one read back from
// text has none. The controller notes on the message how the load ended, for
// a sender that keeps a reference to it.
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

    enum class ELoad : std::uint8_t { ePending, eLoaded, eNotLoaded };
    // Any thread.
    void setLoadResult(bool loaded) const
    {
        mLoad.store(loaded ? ELoad::eLoaded : ELoad::eNotLoaded, std::memory_order_release);
    }
    ELoad getLoadResult() const { return mLoad.load(std::memory_order_acquire); }

private:
    CCountedPayload<SDDI::CDeviceCatalogReader> mReader;
    mutable std::atomic<ELoad> mLoad { ELoad::ePending };
};

} // namespace SWCI
