#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <type_traits>

namespace PCC {
class CCatalogNode;
}

namespace SDDI {
class CDeviceCatalogReader;
}

namespace EBYI {

// Hands a design to the embroidery control: the reader of its bytes and the
// catalogue node that describes it; either may be empty. Carried, not
// serialised, and not made by name. Both types belong to the storage layer
// above this package, so the message keeps one reference to each through
// the releases its sender gave.
class CMsgEBYLoadStitchData : public MSGI::CTypedMessage<CMsgEBYLoadStitchData> {
public:
    ZEL_MESSAGE(CMsgEBYLoadStitchData)

    CMsgEBYLoadStitchData() = default;
    // R derives from SDDI::CDeviceCatalogReader, N is PCC::CCatalogNode;
    // both complete where the message is sent.
    template <class R, class N> CMsgEBYLoadStitchData(R* reader, N* node)
    {
        static_assert(std::is_base_of_v<SDDI::CDeviceCatalogReader, R>);
        static_assert(std::is_base_of_v<PCC::CCatalogNode, N>);
        if (reader != nullptr) {
            reader->addRef();
            mReader = reader;
            mReleaseReader = [](SDDI::CDeviceCatalogReader* held) { static_cast<R*>(held)->release(); };
        }
        if (node != nullptr) {
            node->addRef();
            mNode = node;
            mReleaseNode = [](PCC::CCatalogNode* held) { static_cast<N*>(held)->release(); };
        }
    }
    ~CMsgEBYLoadStitchData() override
    {
        if (mReader != nullptr)
            mReleaseReader(mReader);
        if (mNode != nullptr)
            mReleaseNode(mNode);
    }
    CMsgEBYLoadStitchData(const CMsgEBYLoadStitchData&) = delete;
    CMsgEBYLoadStitchData& operator=(const CMsgEBYLoadStitchData&) = delete;

    // New counted references, complete types where they are received.
    template <class R = SDDI::CDeviceCatalogReader> MMU::CRcPtr<R> getReader() const
    {
        return MMU::CRcPtr<R>(static_cast<R*>(mReader));
    }
    template <class N = PCC::CCatalogNode> MMU::CRcPtr<N> getNode() const
    {
        return MMU::CRcPtr<N>(static_cast<N*>(mNode));
    }

private:
    SDDI::CDeviceCatalogReader* mReader = nullptr;
    void (*mReleaseReader)(SDDI::CDeviceCatalogReader*) = nullptr;
    PCC::CCatalogNode* mNode = nullptr;
    void (*mReleaseNode)(PCC::CCatalogNode*) = nullptr;
};

} // namespace EBYI
