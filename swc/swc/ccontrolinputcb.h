#pragma once

#include "swc/swc/cswcoperationsobserver.h"

namespace SWC {

// The processor's control-link notices, handed to the operation table.
class CControlInputCB
    : public CSwcOperationsObserver<&ISwcOperations::onCLChangeRange, &ISwcOperations::onCLChangeScope,
          &ISwcOperations::onCLChangeValue, &ISwcOperations::onCLEnterScope, &ISwcOperations::onCLExitScope> {};

} // namespace SWC
