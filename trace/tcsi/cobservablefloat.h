#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableFloat : public CObservableValue<float, 6> {
public:
    using CObservableValue::CObservableValue;
};

} // namespace TCSI
