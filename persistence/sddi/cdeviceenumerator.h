#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace SDDI {

class ILogicDevice;

// A snapshot of the devices that were active when it was made.
class CDeviceEnumerator {
public:
    using TPosition = std::size_t;

    explicit CDeviceEnumerator(std::vector<ILogicDevice*> devices)
        : mDevices(std::move(devices))
    {
    }

    TPosition begin() const { return 0; }
    bool hasMore(TPosition position) const { return position < mDevices.size(); }
    // The device at the position, which moves on; null at the end.
    ILogicDevice* getNext(TPosition& position) const { return hasMore(position) ? mDevices[position++] : nullptr; }
    std::size_t getCount() const { return mDevices.size(); }

private:
    std::vector<ILogicDevice*> mDevices;
};

} // namespace SDDI
