#pragma once

#include "parameters/pari/paramid.h"

namespace USPI {

// Told by the pattern compiler when a control input or a state output of the
// processed combination changes its range, its scope or its value, or when
// the sewing position enters or leaves its scope.
class IUniversalSewingProcessorParameterObserver {
public:
    virtual ~IUniversalSewingProcessorParameterObserver() = default;
    virtual void onChangeRange(PARI::PARAM_ID key) = 0;
    virtual void onChangeScope(PARI::PARAM_ID key) = 0;
    virtual void onChangeValue(PARI::PARAM_ID key) = 0;
    virtual void onEnterScope(PARI::PARAM_ID key) = 0;
    virtual void onExitScope(PARI::PARAM_ID key) = 0;
};

} // namespace USPI
