#pragma once

#include "swc/swc/cswcttaanglesector.h"
#include "swc/swc/cswcthreadtensiontable.h"
#include "swc/swc/iswcthreadtensionstrategy.h"
#include "trace/seri/icomplextype.h"

#include <array>
#include <cstdint>
#include <memory>

namespace SWC {

// The table shifters: a two-key look-up by offset X (or width) and stitch
// length in their table of the same name.
class CSwcTTShifterTableStrategy : public ISwcThreadTensionShifter, public SERI::IComplexType {
public:
    CSwcTTShifterTableStrategy(CSwcConfiguration* configuration, CSwcAxisServer* axes, const char* className);

    const char* getClassName() const override { return mClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    // Loads the look-up table under the class name.
    bool prepare() override { return mLookUp.load(mClassName); }
    bool getCorrespondingThreadTensionValue(double key1, double key2, double& value)
    {
        return mLookUp.getCorrespondingThreadTensionValue(key1, key2, value);
    }
    CSwcThreadTensionTable& getThreadTensionTable() { return mTable; }

private:
    const char* mClassName;
    CSwcThreadTensionTable mTable;
    CSwcFakedTwoDimensionTable mLookUp;
};

// The offset across the needle range decides the emphasis.
class CSwcTTShifterStrategyDependingOnOffsetX : public CSwcTTShifterTableStrategy {
public:
    static constexpr const char* kClassName = "SWC_TTAOffsetXFactor";
    CSwcTTShifterStrategyDependingOnOffsetX(CSwcConfiguration* configuration, CSwcAxisServer* axes)
        : CSwcTTShifterTableStrategy(configuration, axes, kClassName)
    {
    }

    bool calculateThreadTensionValue(double& value) override;
    // The emphasis to the tension axis; the parameter's Default becomes the
    // emphasis times the tension's Default.
    bool notifyTableScaleChanged(PARI::CParameterPtr parameter) override;
    void applyCurrentScale() override;
};

// Width and length decide the tension of practical stitches; a temporary
// tension the user set moves with them.
class CSwcTTShifterStrategyRegularPracticalStitchPattern : public CSwcTTShifterTableStrategy {
public:
    static constexpr const char* kClassName = "SWC_TTARegPractical";
    CSwcTTShifterStrategyRegularPracticalStitchPattern(CSwcConfiguration* configuration, CSwcAxisServer* axes)
        : CSwcTTShifterTableStrategy(configuration, axes, kClassName)
    {
    }

    // The table's value / 10.
    bool calculateThreadTensionValue(double& value) override;
    // The table gives the tension itself.
    bool computeTension(double& tension, double& emphasis) override;
    bool notifyTableScaleChanged(PARI::CParameterPtr parameter) override;
    void applyCurrentScale() override;
    // Keeps the present width and length; the next scale notice then leaves
    // the temporary tension alone.
    void cacheScales();

private:
    double width() const;
    double length() const;

    double mCachedWidth = 0.0;
    double mCachedLength = 0.0;
    bool mCachedValid = false;
};

// The direction factor of the sewing direction.
class CSwcTTShifterStrategyDependingOnDirectionOnly : public ISwcTTShifterStrategyDirectionalSewing,
                                                      public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "SWC_TTADirectionFactor";
    using ISwcTTShifterStrategyDirectionalSewing::ISwcTTShifterStrategyDirectionalSewing;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    bool prepare() override;
    bool getValue(double key, double& value) override;
    bool calculateThreadTensionValue(double& value) override;

private:
    std::unique_ptr<CSwcTTCorrection> mTable;
};

// Eight angle sectors, the two around the direction blended by the weight,
// each looked up by width and length.
class CSwcTTShifterStrategyDependingOnDirectionAndScalings : public ISwcTTShifterStrategyDirectionalSewing,
                                                             public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CSwcTTShifterStrategyDependingOnDirectionAndScalings";
    static constexpr std::int32_t kNone = -1;
    using ISwcTTShifterStrategyDirectionalSewing::ISwcTTShifterStrategyDirectionalSewing;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    bool prepare() override { return createAngleSectors(); }
    // Sectors 0 to 7, both selected at sector 0; true when every one
    // initialised.
    bool createAngleSectors();
    // Negative angles count from 360 down.
    void selectAngleSectors(double angle);
    void notifyDirection(PARI::CParameterPtr parameter) override;
    bool calculateThreadTensionValue(double& value) override;
    bool notifyScaleChanged(PARI::CParameterPtr parameter) override;

    std::int32_t getFirstSector() const { return mFirst; }
    std::int32_t getSecondSector() const { return mSecond; }
    double getWeight() const { return mWeight; }

private:
    double sectorValue(std::int32_t sector, double width, double length) const;

    std::array<std::unique_ptr<ISwcTTAAngleSector>, 8> mSectors;
    std::int32_t mFirst = kNone;
    std::int32_t mSecond = kNone;
    double mWeight = 0.5;
};

} // namespace SWC
