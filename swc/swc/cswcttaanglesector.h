#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swc/cswcttcorrection.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

namespace SWC {

class CSwcLogicalAxis;

// Degrees into [0, 360); not a number stays as it is.
double normaliseAngle(double degrees);

// The thread-tension factor of stitches sewn in one of eight directions.
class ISwcTTAAngleSector {
public:
    virtual ~ISwcTTAAngleSector() = default;
    // The interface has no table: a fault of the caller.
    virtual bool getValue(double key, double& value);
    virtual const CSwcTTCorrection* getTable() const { return nullptr; }
};

// One sector, its correction table named by its class name; sectors 0 to 7
// differ only in their names. Not serialised: it declares nothing.
template <int N> class CSwcTTAAngleSector final : public SERI::IComplexType, public ISwcTTAAngleSector {
public:
    static_assert(N >= 0 && N < 8);
    // Bounded, so that the element read below is a constant every compiler takes.
    static constexpr const char* kClassNames[8]
        = { "SWC_TTA_0_AngleSector", "SWC_TTA_1_AngleSector", "SWC_TTA_2_AngleSector", "SWC_TTA_3_AngleSector",
              "SWC_TTA_4_AngleSector", "SWC_TTA_5_AngleSector", "SWC_TTA_6_AngleSector", "SWC_TTA_7_AngleSector" };
    static constexpr const char* kClassName = kClassNames[N];

    CSwcTTAAngleSector() = default;
    // Without its table a fault of the owner.
    ~CSwcTTAAngleSector() override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    bool initialize()
    {
        mCorrection = std::make_unique<CSwcTTCorrection>(kClassName);
        return true;
    }
    // Sets the correction of the parameter's value as the tension axis'
    // emphasis; false without a value.
    bool notifyParameter(const PARI::CParameterPtr& parameter, CSwcLogicalAxis* tension);
    bool getValue(double key, double& value) override;
    const CSwcTTCorrection* getTable() const override { return mCorrection.get(); }

private:
    std::uint16_t mEnable = 1;
    std::unique_ptr<CSwcTTCorrection> mCorrection;
};

using CSwcTTA_0_AngleSector = CSwcTTAAngleSector<0>;
using CSwcTTA_1_AngleSector = CSwcTTAAngleSector<1>;
using CSwcTTA_2_AngleSector = CSwcTTAAngleSector<2>;
using CSwcTTA_3_AngleSector = CSwcTTAAngleSector<3>;
using CSwcTTA_4_AngleSector = CSwcTTAAngleSector<4>;
using CSwcTTA_5_AngleSector = CSwcTTAAngleSector<5>;
using CSwcTTA_6_AngleSector = CSwcTTAAngleSector<6>;
using CSwcTTA_7_AngleSector = CSwcTTAAngleSector<7>;

extern template class CSwcTTAAngleSector<0>;
extern template class CSwcTTAAngleSector<1>;
extern template class CSwcTTAAngleSector<2>;
extern template class CSwcTTAAngleSector<3>;
extern template class CSwcTTAAngleSector<4>;
extern template class CSwcTTAAngleSector<5>;
extern template class CSwcTTAAngleSector<6>;
extern template class CSwcTTAAngleSector<7>;

} // namespace SWC
