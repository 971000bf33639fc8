#pragma once

#include <cstdint>

namespace ESPI {

// One recalculation task of the stitch processor, as its service sees it.
class IEmbroideryStitchProcessor {
public:
    virtual std::int32_t getRequestKey() const = 0;
    // Asks the running task to stop: it drains its input and posts nothing.
    virtual void abort() = 0;
    // 0 idle, 1 running, 2 done.
    virtual std::int32_t getRunState() const = 0;

protected:
    ~IEmbroideryStitchProcessor() = default;
};

} // namespace ESPI
