#pragma once

#include "parameters/pari/cparameter.h"

namespace PARI {

// What a component outside the parameter model implements for the
// parameters it watches.
class IParamObserver {
public:
    virtual ~IParamObserver() = default;
    virtual void onParameterChanged(CParameterPtr parameter) = 0;
    // The parameter carries a numeric step that the receiver adds to its
    // value (CRwParamSet::addToValue).
    virtual void onParameterIncrement(CParameterPtr parameter) = 0;
};

} // namespace PARI
