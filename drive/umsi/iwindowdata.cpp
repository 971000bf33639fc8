/*
 * Keeps one process-wide pointer to the live window data and answers with 0 or false while none is
 * registered.
 */
#include "drive/umsi/iwindowdata.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace UMSI {

namespace {

    std::atomic<IWindowData*> gInstance { nullptr };

} // namespace

IWindowData::IWindowData()
{
    IWindowData* expected = nullptr;
    const bool first = gInstance.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
}

IWindowData::~IWindowData()
{
    // Clears the pointer only if it is this object: when B was made while A is registered, B's end
    // leaves A in place.
    IWindowData* expected = this;
    gInstance.compare_exchange_strong(expected, nullptr);
}

IWindowData* IWindowData::getInstance() { return gInstance.load(); }

std::int32_t getWindowResolution()
{
    IWindowData* data = IWindowData::getInstance();
    return data != nullptr ? data->getResolution() : 0;
}

bool getWindowData(const std::string& name, std::int16_t& start, std::int16_t& stop)
{
    IWindowData* data = IWindowData::getInstance();
    return data != nullptr && data->getWindow(name, start, stop);
}

} // namespace UMSI
