#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableBool : public CObservableValue<bool, 0> {
public:
    using CObservableValue::CObservableValue;
};

} // namespace TCSI
