/*
 * Holds the process-wide screen size in two atomics behind static functions, and gives the
 * window-created hook an empty body so that implementations may leave it out.
 */
#include "ui/uuii/iuuiwindowmanager.h"

#include <atomic>

namespace UUII {

namespace {
    std::atomic<std::int32_t> gWidth { 320 };
    std::atomic<std::int32_t> gHeight { 240 };
} // namespace

IUUIWindowManager::~IUUIWindowManager() = default;

void IUUIWindowManager::onWindowCreated() {}

void IUUIWindowManager::getProcessScreenSize(std::int32_t& width, std::int32_t& height)
{
    width = gWidth.load();
    height = gHeight.load();
}

void IUUIWindowManager::setProcessScreenSize(std::int32_t width, std::int32_t height)
{
    gWidth.store(width);
    gHeight.store(height);
}

} // namespace UUII
