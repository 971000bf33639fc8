#pragma once

#include <cstdint>

namespace MSBI {
class IMsgHandler;
}

namespace MSB {

// A subscription of the bus: the handler and its priority.
struct CMsgHandlerItem {
    std::int32_t priority = 0;
    MSBI::IMsgHandler* handler = nullptr;
};

} // namespace MSB
