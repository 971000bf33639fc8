#include "ui/uiceby/cuicebydesignloader.h"

#include "embroidery/ebyi/cebystitchcatalog.h"

#include <memory>
#include <mutex>

namespace UICEby {

// Stands between the catalogue and the loader, so that the catalogue's
// answer never reaches a loader that is gone: the answer is the catalogue's
// last act, so an orphaned relay can delete itself and the catalogue there.
class CUICEbyDesignLoader::CRelay final : public EBYI::IEBYStitchCatalog {
public:
    explicit CRelay(CUICEbyDesignLoader* loader)
        : mLoader(loader)
    {
    }

    bool load(const std::string& path)
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            if (mPending)
                return false;
            mPending = true;
        }
        // Unlocked: the catalogue may answer at once, on this thread.
        if (mCatalog.load(path, this))
            return true;
        std::lock_guard<std::mutex> guard(mLock);
        mPending = false;
        return false;
    }

    bool isPending()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mPending;
    }

    // The loader goes: true when the relay goes with it, false when it waits
    // for the request's end.
    bool detach()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mLoader = nullptr;
        return !mPending;
    }

    void onStitchDataLoaded() override { answer(true, 0); }
    void onStitchDataLoadFailed(std::int32_t reason) override { answer(false, reason); }

private:
    void answer(bool found, std::int32_t reason)
    {
        std::unique_lock<std::mutex> guard(mLock);
        mPending = false;
        if (mLoader == nullptr) {
            guard.unlock();
            delete this;
            return;
        }
        if (found)
            mLoader->onStitchDataLoaded();
        else
            mLoader->onStitchDataLoadFailed(reason);
    }

    std::mutex mLock;
    CUICEbyDesignLoader* mLoader;
    bool mPending = false;
    EBYI::CEBYStitchCatalog mCatalog;
};

CUICEbyDesignLoader::CUICEbyDesignLoader()
    : mRelay(new CRelay(this))
{
}

CUICEbyDesignLoader::~CUICEbyDesignLoader()
{
    if (mRelay->detach())
        delete mRelay;
}

bool CUICEbyDesignLoader::loadDesign(const std::string& path)
{
    mLoaded.store(false);
    return mRelay->load(path);
}

bool CUICEbyDesignLoader::isBusy() const { return mRelay->isPending(); }

void CUICEbyDesignLoader::onStitchDataLoaded() { mLoaded.store(true); }

void CUICEbyDesignLoader::onStitchDataLoadFailed(std::int32_t /*reason*/) { mLoaded.store(false); }

} // namespace UICEby
