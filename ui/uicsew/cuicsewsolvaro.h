#pragma once

namespace UICSew {

// The fabric and technique advice model; the advice window shows it.
class CUICSewSolvaro;

} // namespace UICSew
