#pragma once

#include "embroidery/emmcmd/idrivespeedstrategy.h"

namespace EMMCmdNG {

// The module's ramps, one per movement profile; they differ only in the
// configuration stored under their class names.
template <const char* const& Name> class CRampStrategy : public EMMCmd::IDriveSpeedStrategy {
public:
    static constexpr const char* const& kClassName = Name;

    const char* getClassName() const override { return Name; }
    void describe(SERI::ISerContext& sink) override;
};

inline constexpr const char* kFastRampName = "EMM_FastRampConfig";
inline constexpr const char* kSlowRampName = "EMM_SlowRampConfig";
inline constexpr const char* kExtMediumRampName = "EMM_MediumRampExtCmdConfig";
inline constexpr const char* kExtSlowRampName = "EMM_SlowRampExtCmdConfig";

// Moves above 2.5 mm of a normal hoop.
using CFastRampStrategy = CRampStrategy<kFastRampName>;
// Moves of at most 2.5 mm of a normal hoop.
using CSlowRampStrategy = CRampStrategy<kSlowRampName>;
// Moves of an extended hoop up to its ramp switch position (ramp set 3).
using CExtMediumRampStrategy = CRampStrategy<kExtMediumRampName>;
// Moves of an extended hoop beyond it (ramp set 4).
using CExtSlowRampStrategy = CRampStrategy<kExtSlowRampName>;

extern template class CRampStrategy<kFastRampName>;
extern template class CRampStrategy<kSlowRampName>;
extern template class CRampStrategy<kExtMediumRampName>;
extern template class CRampStrategy<kExtSlowRampName>;

} // namespace EMMCmdNG
