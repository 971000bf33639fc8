#include "trace/seri/ioutputstreamer.h"

#include "trace/seri/icomplextype.h"
#include "trace/seri/ireference.h"

namespace SERI {

void IOutputStreamer::streamInPlace(IComplexType& object)
{
    if (getState() == eGood)
        writeInPlace(object);
}

void IOutputStreamer::streamComplexAttribute(CComplexAttribute& attribute)
{
    if (getState() == eGood)
        writeComplexAttribute(attribute);
}

void IOutputStreamer::streamCollection(ICollectionAttribute& collection)
{
    if (getState() == eGood)
        writeCollection(collection);
}

void IOutputStreamer::streamObject(IComplexType& object)
{
    if (getState() == eGood)
        writeObject(object);
}

void IOutputStreamer::streamSimpleAttribute(ISimpleAttribute& attribute)
{
    if (getState() == eGood)
        writeSimpleAttribute(attribute);
}

bool IOutputStreamer::resolveDeferred()
{
    TDeferredList* list = getDeferredList();
    if (list == nullptr)
        return false;
    // Index walk: streaming a target may append further references.
    for (std::size_t i = 0; i < list->size() && getState() == eGood; ++i) {
        IReference* reference = (*list)[i];
        if (reference != nullptr && reference->getTarget() != nullptr)
            streamObject(*reference->getTarget());
    }
    return getState() == eGood;
}

void IOutputStreamer::writeFixedPoint(std::int32_t raw) { writeDouble(static_cast<double>(raw) / 2048.0); }

void IOutputStreamer::writeInPlace(IComplexType& object) { object.writeTo(*this); }

} // namespace SERI
