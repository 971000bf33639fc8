#pragma once

#include "embroidery/ebyi/iebystitchcatalog.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace UICEby {

// Loads a design by its path ("device/folder/file") through the embroidery
// stitch catalogue, which sends the design to the embroidery control as
// CMsgEBYLoadStitchData. It never waits: a device that never answers would
// hold the UI thread for ever, and the design reaches the control as that
// message either way. loadDesign answers whether the catalogue took the
// request, and the catalogue's answer sets loaded later, on the storage
// threads. A loader deleted while its request runs leaves
// the catalogue behind until the request has ended; the answer then reaches
// nobody.
class CUICEbyDesignLoader : public EBYI::IEBYStitchCatalog {
public:
    CUICEbyDesignLoader();
    virtual ~CUICEbyDesignLoader();
    CUICEbyDesignLoader(const CUICEbyDesignLoader&) = delete;
    CUICEbyDesignLoader& operator=(const CUICEbyDesignLoader&) = delete;

    // False for a path without "/", while a request runs, or without a
    // storage-device manager; loaded is false from here on until the
    // catalogue finds the design.
    bool loadDesign(const std::string& path);

    // The catalogue found the design and sent its stitch data.
    void onStitchDataLoaded() override;
    // The catalogue cannot provide the design (its reason).
    void onStitchDataLoadFailed(std::int32_t reason) override;

    bool isLoaded() const { return mLoaded.load(); }
    // A request was taken and has not ended.
    bool isBusy() const;

private:
    class CRelay;

    std::atomic<bool> mLoaded { false };
    // Owns the catalogue; goes with the loader or, while busy, after the
    // request's end.
    CRelay* mRelay;
};

} // namespace UICEby
