/*
 * Binds the observable value to float with type code 6; a report sends the value through
 * writeFloat.
 */
#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableFloat final : public CObservableValue<float, 6> {
public:
    CObservableFloat(const std::string& name, const CTraceArea& area, float initial)
        : CObservableValue(name, area, initial)
    {
        enlist();
    }
    ~CObservableFloat() override { withdraw(); }
};

} // namespace TCSI
