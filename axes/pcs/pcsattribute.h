#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace PCS {

// One mandatory simple attribute of a stored configuration.
template <class T> void addAttribute(SERI::ISerContext& sink, const char* name, T* field)
{
    SERI::CSimpleAttribute<T> attribute(name, field);
    sink.addSimpleAttribute(attribute);
}

} // namespace PCS
