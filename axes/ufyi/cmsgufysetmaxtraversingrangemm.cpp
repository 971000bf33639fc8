/*
 * Keeps the last dispatched range bounds in two file-level floats, beside the bounds that a
 * message carries itself. Dispatching copies a message's own bounds into them, the getters read
 * them under the channel's lock, and describe exposes both sets to a streamer. The stroke is not
 * kept class-wide.
 */
#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"

#include "frame/bti/cscopedlock.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace UFYI {

namespace {

    // Guarded by the channel's lock.
    float gCurrentLowerBound = 0.0F;
    float gCurrentUpperBound = 0.0F;

} // namespace

// The sink gets pointers, so one description serves writing and reading. When reading, the last
// two attributes overwrite the class-wide bounds, hence the lock.
void CMsgUFYSetMaxTraversingRangeMm::describe(SERI::ISerContext& sink)
{
    BTI::CScopedLock guard(channel().getLock());
    SERI::CSimpleAttribute<float> lower("MaxTraversingRangeMmLowerBound", &mLowerBound);
    sink.addSimpleAttribute(lower);
    SERI::CSimpleAttribute<float> upper("MaxTraversingRangeMmUpperBound", &mUpperBound);
    sink.addSimpleAttribute(upper);
    SERI::CSimpleAttribute<float> stroke("MaxStroke", &mMaxStroke);
    sink.addSimpleAttribute(stroke);
    SERI::CSimpleAttribute<float> currentLower("CurrentMaxTraversingRangeMmLowerBound", &gCurrentLowerBound);
    sink.addSimpleAttribute(currentLower);
    SERI::CSimpleAttribute<float> currentUpper("CurrentMaxTraversingRangeMmUpperBound", &gCurrentUpperBound);
    sink.addSimpleAttribute(currentUpper);
}

// Storing comes before delivery, so the class-wide bounds are already this message's when the base
// class hands it on.
bool CMsgUFYSetMaxTraversingRangeMm::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    gCurrentLowerBound = mLowerBound;
    gCurrentUpperBound = mUpperBound;
    return IMessage::dispatchToReceivers(receivers, target);
}

float CMsgUFYSetMaxTraversingRangeMm::getCurrentLowerBound()
{
    BTI::CScopedLock guard(channel().getLock());
    return gCurrentLowerBound;
}

float CMsgUFYSetMaxTraversingRangeMm::getCurrentUpperBound()
{
    BTI::CScopedLock guard(channel().getLock());
    return gCurrentUpperBound;
}

} // namespace UFYI
