#pragma once

#include "parameters/pari/cparameter.h"

#include <cstdint>

namespace USP {

// What a command generator may ask of the command supplier that holds it:
// each goes on to the processor's user callback. The answers (0 without a
// user callback) belong to the sewing controller and the generators.
class CSwcCoordDistributorCB {
public:
    virtual ~CSwcCoordDistributorCB() = default;
    // The end of a generator's sequence.
    virtual std::int32_t askUserCallbackFirst() = 0;
    virtual std::int32_t askUserCallbackSecond() = 0;
    virtual std::int32_t askUserCallbackThird() = 0;
    virtual std::int32_t passPairToUserCallback(PARI::PARAM_ID id, bool value) = 0;
    // The callee takes the parameter.
    virtual void notifyUserParameter(PARI::CParameterPtr parameter) = 0;
};

} // namespace USP
