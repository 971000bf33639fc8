#pragma once

namespace PFEI {

// The serial texts of the emulated embroidery module's identification
// answer. The module control tells the two module types apart by the first
// two; the third is neither.
inline constexpr const char* kEmbroideryModuleSerialType1 = "0117000301";
inline constexpr const char* kEmbroideryModuleSerialType2 = "0217000302";
inline constexpr const char* kEmbroideryModuleSerialOther = "0000000000";

} // namespace PFEI
