#pragma once

#include "parameters/pari/cblockpool.h"

#include <cstdint>

namespace PARI {

class IParamObserver;

// One observer of one parameter id in an observer registry, from the pool
// "CLinkNode" that all registries share.
class CLinkNode final : public CPooledBlocks<CLinkNode> {
public:
    static constexpr std::uint32_t kPoolSize = 500;
    static constexpr const char* kPoolName = "CLinkNode";
    static constexpr const char* kPoolFile = "clinknode";
    static constexpr std::int32_t kPoolLine = 36;

    // The observer must be given.
    explicit CLinkNode(IParamObserver* observer);

    CLinkNode* next = nullptr;
    IParamObserver* const observer;
};

} // namespace PARI
