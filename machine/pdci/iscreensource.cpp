/*
 * Keeps one registered screen source and forwards calls to it. Setting, clearing and forwarding
 * hold the same lock, so clearInstance waits for a running call, and a source must be cleared
 * before it is destroyed.
 */
#include "machine/pdci/iscreensource.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "frame/ossi/ossiassert.h"

namespace PDCI {

namespace {

    BTI::CMutex& registrationLock()
    {
        // Built on first use, so it is ready whenever the first caller comes.
        static BTI::CMutex lock;
        return lock;
    }

    // Guarded by the registration's lock.
    IScreenSource* gSource = nullptr;

} // namespace

IScreenSource::~IScreenSource() = default;

void IScreenSource::setInstance(IScreenSource* source)
{
    BTI::CScopedLock guard(registrationLock());
    const bool first = source != nullptr && gSource == nullptr;
    ZEL_ASSERT(first);
    if (first)
        gSource = source;
}

void IScreenSource::clearInstance(IScreenSource* source)
{
    BTI::CScopedLock guard(registrationLock());
    // A source that was refused at registration cannot remove the registered one.
    if (gSource == source)
        gSource = nullptr;
}

bool IScreenSource::hasInstance()
{
    BTI::CScopedLock guard(registrationLock());
    return gSource != nullptr;
}

bool IScreenSource::getRegisteredScreenOrigin(std::int16_t& left, std::int16_t& top)
{
    BTI::CScopedLock guard(registrationLock());
    // Without a source left and top keep their values.
    return gSource != nullptr && gSource->getScreenOrigin(left, top);
}

bool IScreenSource::captureRegistered(CScreenCapture& capture)
{
    BTI::CScopedLock guard(registrationLock());
    return gSource != nullptr && gSource->capture(capture);
}

} // namespace PDCI
