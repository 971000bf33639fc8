#include "trace/seri/iinputstreamer.h"

#include "trace/seri/icomplextype.h"
#include "trace/seri/ireference.h"

#include <cmath>
#include <limits>

namespace SERI {

void IInputStreamer::streamInPlace(IComplexType& object)
{
    if (getState() == eGood)
        readInPlace(object);
}

void IInputStreamer::streamComplexAttribute(CComplexAttribute& attribute)
{
    if (getState() == eGood)
        readComplexAttribute(attribute);
}

void IInputStreamer::streamCollection(ICollectionAttribute& collection)
{
    if (getState() == eGood)
        readCollection(collection);
}

void IInputStreamer::streamObject(IComplexType& object)
{
    if (getState() == eGood)
        readObject(object);
}

void IInputStreamer::streamSimpleAttribute(ISimpleAttribute& attribute)
{
    if (getState() == eGood)
        readSimpleAttribute(attribute);
}

bool IInputStreamer::resolveDeferred()
{
    TDeferredList* list = getDeferredList();
    if (list == nullptr)
        return getState() == eGood;
    for (std::size_t i = 0; i < list->size() && getState() == eGood; ++i) {
        IReference* reference = (*list)[i];
        if (reference == nullptr)
            continue;
        IComplexType* target = reference->createTarget();
        if (target != nullptr)
            streamObject(*target);
        reference->setTarget(target);
    }
    return getState() == eGood;
}

void IInputStreamer::readFixedPoint(std::int32_t* raw)
{
    if (raw == nullptr)
        return;
    double value = static_cast<double>(*raw) / 2048.0;
    readDouble(&value);
    // The double comes from outside: out-of-range values saturate instead
    // of overflowing the conversion.
    const double scaled = std::trunc(value * 2048.0);
    if (std::isnan(scaled))
        *raw = 0;
    else if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        *raw = std::numeric_limits<std::int32_t>::max();
    else if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        *raw = std::numeric_limits<std::int32_t>::min();
    else
        *raw = static_cast<std::int32_t>(scaled);
}

void IInputStreamer::readInPlace(IComplexType& object) { object.readFrom(*this); }

} // namespace SERI
