#include "trace/seri/ccomplexattribute.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

namespace SERI {

CComplexAttribute::CComplexAttribute(const char* name, IComplexType* object)
    : mObject(object)
    , m_name(name != nullptr ? name : "")
    , mOwning(false)
{
    ZEL_ASSERT(object != nullptr);
}

IComplexType* CComplexAttribute::getObject() const
{
    if (mOwning)
        return mGet(mSlot);
    return mObject;
}

void CComplexAttribute::readContent(IInputStreamer& streamer)
{
    if (IComplexType* object = getObject())
        object->readFrom(streamer);
}

void CComplexAttribute::writeContent(IOutputStreamer& streamer)
{
    if (IComplexType* object = getObject())
        object->writeTo(streamer);
}

void CComplexAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamComplexAttribute(*this);
}

bool CComplexAttribute::isNull() const { return mOwning && mGet(mSlot) == nullptr; }

const char* CComplexAttribute::getObjectClassName() const
{
    IComplexType* object = getObject();
    return object != nullptr ? object->getClassName() : "";
}

IComplexType* CComplexAttribute::createObject(const char* className)
{
    if (!mOwning)
        return mObject;
    delete mGet(mSlot);
    mSet(mSlot, nullptr);
    IComplexType* object = mFactory != nullptr ? mFactory->create(className) : nullptr;
    if (object != nullptr && !mSet(mSlot, object)) {
        // Created, but of a class the member cannot hold.
        delete object;
        object = nullptr;
    }
    return object;
}

void CComplexAttribute::setNull()
{
    ZEL_ASSERT(mOwning);
    if (!mOwning)
        return;
    delete mGet(mSlot);
    mSet(mSlot, nullptr);
}

} // namespace SERI
