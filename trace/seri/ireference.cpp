/*
 * Implements a reference that is streamed in two steps: its own alias and target id go with the
 * object holding it, while the target follows later through the streamer's deferred list.
 */
#include "trace/seri/ireference.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

namespace SERI {

IReference::IReference(const char* className, const std::string& alias)
    : mClassName(className != nullptr ? className : "")
    , mAlias(alias)
{
}

void IReference::readFrom(IInputStreamer& streamer)
{
    // Only the raw pointer is queued, so this reference has to stay alive until the deferred list
    // is worked off.
    streamer.addDeferred(this);
    streamAttributes(streamer);
}

void IReference::writeTo(IOutputStreamer& streamer)
{
    streamer.addDeferred(this);
    streamAttributes(streamer);
}

void IReference::describe(ISerContext& sink)
{
    CSimpleAttribute<std::string> alias("Alias", &mAlias, true);
    sink.addSimpleAttribute(alias);
    CSimpleAttribute<std::uint16_t> objectId("ObjectId", &mTargetId, true);
    sink.addSimpleAttribute(objectId);
}

void IReference::setTarget(IComplexType* target)
{
    mTarget = target;
    // A null target leaves mTargetId at its last value.
    if (target != nullptr)
        mTargetId = target->getObjectId();
}

void IReference::deleteTarget()
{
    delete mTarget;
    mTarget = nullptr;
}

} // namespace SERI
