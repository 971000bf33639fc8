#pragma once

#include "frame/bti/itypedwriter.h"
#include "frame/mmu/cgenericrcptr.h"

namespace TCSI {

// One trace line: the line ends when the last reference is released.
using TTraceLine = MMU::CGenericRCPtr<BTI::ITypedWriter>;

} // namespace TCSI
