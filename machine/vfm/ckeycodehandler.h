#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace VFM {

class IVirtualFunctionCB;

// A component's own registry of virtual-function callbacks by function
// code. A fired function calls the callback registered last for it; the
// key-code map that fires functions from keys comes with the key input.
class CKeyCodeHandler {
public:
    CKeyCodeHandler() = default;
    CKeyCodeHandler(const CKeyCodeHandler&) = delete;
    CKeyCodeHandler& operator=(const CKeyCodeHandler&) = delete;

    // The callback must be given; registering it again moves it on top.
    void registerVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback);
    // Only the callback on top leaves; the one before it fires again.
    void unregisterVirtualFunctionCB(IVirtualFunctionCB* callback);
    // Calls the top callback of the function; false when none is registered.
    bool fire(std::uint16_t functionCode);

    bool isRegistered(std::uint16_t functionCode) const;

private:
    std::map<std::uint16_t, std::vector<IVirtualFunctionCB*>> mCallbacks;
};

} // namespace VFM
