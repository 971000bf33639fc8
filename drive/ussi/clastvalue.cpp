/*
 * Stores the last value and mirrors it into a trace observable, created by the first store.
 */
#include "drive/ussi/clastvalue.h"

#include "drive/ussi/ussitrace.h"
#include "trace/tcsi/cobservablebool.h"

namespace USSI {

CLastValue::CLastValue(const char* observableName)
    : mName(observableName)
{
}

// Defined here, where CObservableBool is complete for the unique_ptr.
CLastValue::~CLastValue() = default;

void CLastValue::store(bool value)
{
    mValue = value;
    if (mObservable == nullptr)
        mObservable = std::make_unique<TCSI::CObservableBool>(mName, getTraceArea(), value);
    else
        mObservable->value = value;
}

} // namespace USSI
