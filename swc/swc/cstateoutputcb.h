#pragma once

#include "swc/swc/cswcoperationsobserver.h"

namespace SWC {

// The processor's state-output notices, handed to the operation table.
class CStateOutputCB
    : public CSwcOperationsObserver<&ISwcOperations::onSOChangeRange, &ISwcOperations::onSOChangeScope,
          &ISwcOperations::onSOChangeValue, &ISwcOperations::onSOEnterScope, &ISwcOperations::onSOExitScope> {};

} // namespace SWC
