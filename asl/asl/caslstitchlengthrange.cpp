/*
 * Describes a range to the serialiser as three named attributes.
 */
#include "asl/asl/caslstitchlengthrange.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace ASL {

void CASLStitchLengthRange::describe(SERI::ISerContext& sink)
{
    // The attributes point at the members, so the same description serves for writing and for
    // reading back.
    SERI::CSimpleAttribute<std::int32_t> mode("Mode", &mMode);
    sink.addSimpleAttribute(mode);
    SERI::CSimpleAttribute<std::uint32_t> minLength("MinLength", &mMinLength);
    sink.addSimpleAttribute(minLength);
    SERI::CSimpleAttribute<std::uint32_t> maxLength("MaxLength", &mMaxLength);
    sink.addSimpleAttribute(maxLength);
}

} // namespace ASL
