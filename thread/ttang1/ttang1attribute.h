#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace TTANG1 {

// One simple attribute of a stored configuration, which the stored text may
// leave out (optional) or must hold (mandatory).
template <class T> void addOptional(SERI::ISerContext& sink, const char* name, T* field)
{
    SERI::CSimpleAttribute<T> attribute(name, field, false);
    sink.addSimpleAttribute(attribute);
}

template <class T> void addMandatory(SERI::ISerContext& sink, const char* name, T* field)
{
    SERI::CSimpleAttribute<T> attribute(name, field, true);
    sink.addSimpleAttribute(attribute);
}

} // namespace TTANG1
