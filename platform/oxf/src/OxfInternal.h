#pragma once

// Links between the framework's translation units.

#include <cstddef>

class OMThread;

namespace oxf::detail {

// Live framework threads in creation order.
bool isLiveThread(OMThread* t);
void liveThreadsSnapshot(OMThread** out, std::size_t& n, std::size_t max);

// The OMTimeout block pool.
void prefillTimeoutPool(std::size_t blocks);
void releaseTimeoutPool();

} // namespace oxf::detail
