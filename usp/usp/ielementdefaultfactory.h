#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamidkeyset.h"
#include "usp/usp/ipropertydescriptiontable.h"

namespace PARI {
class IParameterSet;
}

namespace USP {

// The default properties of the four element levels and the help texts of
// properties.
class IElementDefaultFactory : public IPropertyDescriptionTable {
public:
    ~IElementDefaultFactory() override = default;

    // A new clone of the level's default of the id, the caller's to change;
    // an empty handle when the level has none.
    virtual PARI::CParameterPtr getDefaultActionProperty(PARI::PARAM_ID id) const = 0;
    virtual PARI::CParameterPtr getDefaultCombinationProperty(PARI::PARAM_ID id) const = 0;
    virtual PARI::CParameterPtr getDefaultPatternProperty(PARI::PARAM_ID id) const = 0;
    virtual PARI::CParameterPtr getDefaultSegmentProperty(PARI::PARAM_ID id) const = 0;
    // The ids of the level's defaults.
    virtual PARI::CParamIdKeySet getDefaultActionPropertyIds() const = 0;
    virtual PARI::CParamIdKeySet getDefaultCombinationPropertyIds() const = 0;
    virtual PARI::CParamIdKeySet getDefaultPatternPropertyIds() const = 0;
    virtual PARI::CParamIdKeySet getDefaultSegmentPropertyIds() const = 0;
    // The levels share the given sets' parameters in place of their own;
    // note the order.
    virtual void setDefaultProperties(const PARI::IParameterSet& combination, const PARI::IParameterSet& segment,
        const PARI::IParameterSet& pattern, const PARI::IParameterSet& action)
        = 0;
    // The built-in defaults again.
    virtual void restoreDefaultProperties() = 0;
};

} // namespace USP
