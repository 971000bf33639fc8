/*
 * Binds the observable value to a signed 32-bit integer with type code 7; a report uses writeLong.
 */
#pragma once

#include "trace/tcsi/cobservablevalue.h"

namespace TCSI {

class CObservableLong final : public CObservableValue<std::int32_t, 7> {
public:
    CObservableLong(const std::string& name, const CTraceArea& area, std::int32_t initial)
        : CObservableValue(name, area, initial)
    {
        enlist();
    }
    ~CObservableLong() override { withdraw(); }
};

} // namespace TCSI
