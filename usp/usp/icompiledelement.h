#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamidkeyset.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace USP {

class IParameterNotifier;
class IRepeatCondition;

// The element tree as the pattern compiler reads it: combination (1),
// pattern (2), segment (3) and action (4). The compiler holds the
// combination counted; the elements below it belong to the tree. The
// element levels answer these operations; a level that has no such
// operation answers 0, false or null.
class ICompiledElement {
public:
    using TLinkMap = std::map<std::int32_t, RcOperandPtr>;

    virtual ~ICompiledElement() = default;
    virtual void addRef() = 0;
    virtual void release() = 0;

    // --- the tree ---------------------------------------------------------
    virtual std::int32_t getType() const = 0;
    virtual std::int32_t getChildCount() const = 0;
    virtual ICompiledElement* getChildByNumber(std::int32_t index) const = 0;
    virtual ICompiledElement* getParent() const = 0;
    // The index among the parent's children; -1 without a parent.
    virtual std::int32_t getIndexInParent() const = 0;
    virtual void getTitle(std::string& out) const = 0;

    // --- properties and links ---------------------------------------------
    // The element's own parameter, or null.
    virtual PARI::CParameterPtr getProperty(PARI::PARAM_ID id) const = 0;
    // The own parameter, else the parent's, up to the root.
    virtual PARI::CParameterPtr findProperty(PARI::PARAM_ID id) const = 0;
    // Sets the own property's Temp value and reports it through the
    // parameter notifier.
    virtual void switchProperty(PARI::PARAM_ID id, bool on) = 0;
    virtual RcOperandPtr getControlLink(PARI::PARAM_ID id) const = 0;
    virtual RcOperandPtr getStateOutput(PARI::PARAM_ID id) const = 0;
    // The ids of the element's own links.
    virtual void collectControlLinkIds(PARI::CParamIdKeySet& ids) const = 0;
    virtual void collectStateOutputIds(PARI::CParamIdKeySet& ids) const = 0;
    // Clears the layer of the own parameters (every one for key -1); the ids
    // cleared go to cleared.
    virtual void clearParameterLayer(std::int32_t layer, std::int32_t key, std::vector<PARI::PARAM_ID>& cleared) = 0;
    virtual void copyTempToUser() = 0;

    // --- geometry ---------------------------------------------------------
    // An action's step in X, its feed Y and its cross feed.
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual double getFFX() const = 0;
    virtual RcOperandPtr getScalerX() const = 0;
    virtual RcOperandPtr getScalerY() const = 0;
    virtual RcOperandPtr getTranslatorX() const = 0;
    // A pattern's lowest and highest X; false when unknown.
    virtual bool getExtremaX(double& minX, double& maxX) const = 0;
    // A pattern that runs backwards (mirrored vertically).
    virtual bool runsBackwards() const = 0;
    virtual void setPatternStartX(double x) = 0;
    virtual void setFirstLastAbsoluteX(double first, double last) = 0;

    // --- repetition -------------------------------------------------------
    virtual IRepeatCondition* getRepeatCondition() const = 0;
    virtual void stepRepeatCondition() = 0;
    virtual void onSegmentDone() = 0;
    virtual bool needsRepeat() = 0;

    // --- the combination --------------------------------------------------
    virtual void setMachineLinks(const TLinkMap& controlInputs, const TLinkMap& stateOutputs) = 0;
    virtual void setParameterNotifier(IParameterNotifier* notifier) = 0;
    // The control-input and state-output keys of the whole tree.
    virtual void collectControlInputKeys(PARI::CParamIdKeySet& keys) = 0;
    virtual void collectStateOutputKeys(PARI::CParamIdKeySet& keys) = 0;
    virtual bool hasLmsMode() = 0;
    virtual bool hasManualMode() = 0;
    virtual bool hasStitchCounterMode() = 0;
    virtual bool prepareCombination(std::int32_t arg) = 0;
    virtual bool resetTree(std::int32_t arg) = 0;
    virtual bool rewindTree(std::int32_t arg) = 0;
    virtual bool hasUserSettings() = 0;
    virtual void resetRepeatCounters() = 0;
};

using RcCompiledElementPtr = MMU::CRcPtr<ICompiledElement>;

} // namespace USP
