/*
 * Serialises the nullable 32-bit holder's value and makes new holders by class name.
 */
#include "drive/umsi/cnullablelong.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>

namespace UMSI {

void CNullableLong::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> value("Value", &mValue);
    sink.addSimpleAttribute(value);
}

SERI::IComplexType* CNullableLong::CFactory::create(const char* className)
{
    // The null test must come first, since strcmp may not be given a null pointer; an unknown name
    // also yields null.
    if (className == nullptr || std::strcmp(className, kClassName) != 0)
        return nullptr;
    return new CNullableLong();
}

} // namespace UMSI
