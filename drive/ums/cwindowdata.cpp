/*
 * Answers questions about encoder size, window edges and window length from the manager's map. The
 * map is searched directly and not through lookUpWindow, so an unknown name leaves no error trace.
 */
#include "drive/ums/cwindowdata.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"

namespace UMS {

CWindowData::CWindowData(CWindowEncoderManager* manager)
    : mManager(manager)
{
}

CWindowData::~CWindowData() = default;

std::int32_t CWindowData::getResolution()
{
    return mManager != nullptr ? static_cast<std::int32_t>(mManager->getEncoderSize()) : 0;
}

namespace {

    CManager2Encoder* windowOf(CWindowEncoderManager* manager, const std::string& name)
    {
        if (manager == nullptr)
            return nullptr;
        const auto found = manager->getWindows().find(name);
        return found != manager->getWindows().end() ? found->second : nullptr;
    }

} // namespace

// Gives the edges of the record, where getWindow gives those in force: 100 against 95 after an
// offset of -5. Both leave start and stop untouched when they answer false.
bool CWindowData::getWindowDefault(const std::string& name, std::int16_t& start, std::int16_t& stop)
{
    CManager2Encoder* window = windowOf(mManager, name);
    if (window == nullptr)
        return false;
    start = static_cast<std::int16_t>(window->getStart());
    stop = static_cast<std::int16_t>(window->getStop());
    return true;
}

bool CWindowData::getWindow(const std::string& name, std::int16_t& start, std::int16_t& stop)
{
    CManager2Encoder* window = windowOf(mManager, name);
    if (window == nullptr)
        return false;
    start = static_cast<std::int16_t>(window->getCurrentStart());
    stop = static_cast<std::int16_t>(window->getCurrentStop());
    return true;
}

std::int16_t CWindowData::getWindowValue(const std::string& name)
{
    CManager2Encoder* window = windowOf(mManager, name);
    // Both edges count: 350 to 10 on 360 steps is 21 long. An unknown name gives -1, which no
    // length can be.
    return window != nullptr ? static_cast<std::int16_t>(window->getLength()) : -1;
}

} // namespace UMS
