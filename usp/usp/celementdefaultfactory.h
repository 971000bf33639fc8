/*
 * Declares the store behind the default-property lookups: the level getters read one parameter set
 * each, and the two methods that change the sets both empty them first.
 */
#pragma once

#include "parameters/pari/creadparamset.h"
#include "usp/usp/ielementdefaultfactory.h"

#include <memory>

namespace USP {

// Declared only, which is enough for the unique_ptr member as long as the destructor is defined
// where the type is complete.
class CDefaultPropertyDescriptionTable;

// The built-in default properties of the element levels (full from
// construction on) and the built-in property help texts.
class CElementDefaultFactory : public IElementDefaultFactory {
public:
    CElementDefaultFactory();
    ~CElementDefaultFactory() override;
    CElementDefaultFactory(const CElementDefaultFactory&) = delete;
    CElementDefaultFactory& operator=(const CElementDefaultFactory&) = delete;

    const std::string& getDescription(PARI::PARAM_ID id) const override;
    // Returns a copy the caller may change, or null when the level has no such default.
    PARI::CParameterPtr getDefaultActionProperty(PARI::PARAM_ID id) const override;
    PARI::CParameterPtr getDefaultCombinationProperty(PARI::PARAM_ID id) const override;
    PARI::CParameterPtr getDefaultPatternProperty(PARI::PARAM_ID id) const override;
    PARI::CParameterPtr getDefaultSegmentProperty(PARI::PARAM_ID id) const override;
    PARI::CParamIdKeySet getDefaultActionPropertyIds() const override;
    PARI::CParamIdKeySet getDefaultCombinationPropertyIds() const override;
    PARI::CParamIdKeySet getDefaultPatternPropertyIds() const override;
    PARI::CParamIdKeySet getDefaultSegmentPropertyIds() const override;
    // All four parameters have the same type, so a mixed-up order still compiles; segment comes
    // before pattern.
    void setDefaultProperties(const PARI::IParameterSet& combination, const PARI::IParameterSet& segment,
        const PARI::IParameterSet& pattern, const PARI::IParameterSet& action) override;
    void restoreDefaultProperties() override;

private:
    void removeAllDefaults();

    // Separate sets let one id have a different default on each level, or none on some.
    PARI::CReadParamSet mAction;
    PARI::CReadParamSet mCombination;
    PARI::CReadParamSet mPattern;
    PARI::CReadParamSet mSegment;
    std::unique_ptr<CDefaultPropertyDescriptionTable> mDescriptions;
};

} // namespace USP
