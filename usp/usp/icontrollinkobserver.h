#pragma once

#include "parameters/pari/paramid.h"

namespace USP {

// Told by a control link when the processor has changed its parameter's
// value or range; the elements and the processor re-read what depends on it.
class IControlLinkObserver {
public:
    virtual ~IControlLinkObserver() = default;
    virtual void onControlLinkChanged(PARI::PARAM_ID id) = 0;
};

} // namespace USP
