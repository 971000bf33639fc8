/*
 * Binds the observable value to bool with type code 0; a report sends the value through writeBool.
 */
#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableBool final : public CObservableValue<bool, 0> {
public:
    CObservableBool(const std::string& name, const CTraceArea& area, bool initial)
        : CObservableValue(name, area, initial)
    {
        enlist();
    }
    ~CObservableBool() override { withdraw(); }
};

} // namespace TCSI
