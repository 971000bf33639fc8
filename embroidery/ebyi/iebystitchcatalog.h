#pragma once

#include <cstdint>

namespace EBYI {

// Told how a request of the stitch catalogue ended. Not deleted through
// the interface.
class IEBYStitchCatalog {
public:
    // The file was found and CMsgEBYLoadStitchData was published.
    virtual void onStitchDataLoaded() = 0;
    // 0 device not available, 1 the device failed a request, 2 a folder of
    // the path is missing, 3 the file is not in the folder.
    virtual void onStitchDataLoadFailed(std::int32_t reason) = 0;

protected:
    ~IEBYStitchCatalog() = default;
};

} // namespace EBYI
