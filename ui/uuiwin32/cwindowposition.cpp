/*
 * Chooses where the screen window opens and saves where it was moved, with both directions going
 * through two DWORD values under one registry key. The opening position starts centred, is
 * overwritten coordinate by coordinate from the registry, and is clamped last, so the clamp covers
 * computed and stored values alike. Negative coordinates are saved unchanged and become 0 only
 * when read for the next opening.
 */
#include "ui/uuiwin32/cwindowposition.h"

#include "platform/os/Registry.h"
#include "trace/tcsi/tcsiassert.h"

#include <cstdint>
#include <optional>

namespace UUIWin32 {

namespace reg = platform::os::reg;

namespace {

    // The coordinate when the value is a DWORD of 4 bytes.
    void read(const reg::Key& key, const char* name, int& coordinate)
    {
        std::uint32_t value = 0;
        std::uint32_t size = sizeof value;
        reg::Type type = reg::Type::None;
        const reg::Status status = key.query(name, type, &value, size);
        // A value that was never written is normal on a first start, so the caller's coordinate
        // stays and nothing is asserted.
        if (status == reg::Status::NotFound)
            return;
        const bool dword = status == reg::Status::Ok && type == reg::Type::Dword && size == sizeof value;
        ZEL_ASSERT(dword);
        // The signed cast undoes the one in store: -30 is kept as 4294967266 and reads as -30
        // again.
        if (dword)
            coordinate = static_cast<std::int32_t>(value);
    }

} // namespace

PegPoint CWindowPosition::initial(const PegRect& desktop, int width, int height)
{
    PegPoint position { 20, 20 };
    if (desktop.width() > 0 && desktop.height() > 0) {
        position.x = (desktop.width() - width) / 2;
        position.y = (desktop.height() - height) / 2;
        const std::optional<reg::Key> key = reg::Key::createOrOpen(kKeyPath);
        ZEL_ASSERT(key.has_value());
        if (key) {
            int x = position.x;
            int y = position.y;
            read(*key, "xTopLeft", x);
            read(*key, "yTopLeft", y);
            position.x = x;
            position.y = y;
        }
    }
    // A window larger than the desktop also ends here: width 2000 on 1920 centres at -40 and opens
    // at 0.
    if (position.x < 0)
        position.x = 0;
    if (position.y < 0)
        position.y = 0;
    return position;
}

void CWindowPosition::store(int x, int y)
{
    std::optional<reg::Key> key = reg::Key::createOrOpen(kKeyPath);
    ZEL_ASSERT(key.has_value());
    if (!key)
        return;
    const std::uint32_t left = static_cast<std::uint32_t>(x);
    const std::uint32_t top = static_cast<std::uint32_t>(y);
    // A failed write of x skips y, which then keeps its earlier value.
    const bool stored = key->set("xTopLeft", reg::Type::Dword, &left, sizeof left) == reg::Status::Ok
        && key->set("yTopLeft", reg::Type::Dword, &top, sizeof top) == reg::Status::Ok;
    ZEL_ASSERT(stored);
}

} // namespace UUIWin32
