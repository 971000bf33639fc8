#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableLong : public CObservableValue<std::int32_t, 7> {
public:
    using CObservableValue::CObservableValue;
};

} // namespace TCSI
