/*
 * Holds the registered hoop in one atomic pointer, which goes from null to a hoop and back.
 */
#include "embroidery/ebyi/iebyhoop.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace EBYI {

namespace {
    constinit std::atomic<IEbyHoop*> gHoop { nullptr };
} // namespace

void IEbyHoop::setInstance(IEbyHoop* hoop)
{
    IEbyHoop* expected = nullptr;
    // The exchange succeeds only from null, so a second hoop asserts and the first stays
    // registered.
    if (hoop == nullptr || !gHoop.compare_exchange_strong(expected, hoop))
        ZEL_ASSERT_AT("ebyi\\defaultconfig\\iebyhoop", 76, false);
}

IEbyHoop* IEbyHoop::getInstance() { return gHoop.load(); }

void IEbyHoop::clearInstance(IEbyHoop* hoop)
{
    IEbyHoop* expected = hoop;
    gHoop.compare_exchange_strong(expected, nullptr);
}

} // namespace EBYI
