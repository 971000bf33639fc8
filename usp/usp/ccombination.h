#pragma once

// CCombination: level 1 of the element tree, the root: the patterns sewn
// one after the other and the combination-wide properties. It streams its
// title and properties (its patterns are stored by the tree packer),
// checks itself and its patterns when it is prepared, binds its properties
// to the machine's parameters and keeps the remainder of its repeat count.
//
// | thing                      | replaced name                 | name used                            |
// |----------------------------|-------------------------------|--------------------------------------|
// | geometry summary           | prepareGeometry               | computeExtents                       |
// | processing and its release | process, unprocess            | doPrepare, doUnprepare               |
// | counter step of the tree   | the last pure step            | resetCounters: true                  |
// | key lists                  | partitionKeys,                | registerParameterKeys, clearKeyLists |
// |                            | clearKeyPartitions            |                                      |
// | the machine's maps         | setControlLinkMap,            | the same                             |
// |                            | setStateOutputMap             |                                      |
//
// The release takes the ZEL_PRESSER_FOOT_RECOMMENDATION state output away
// where the preparation put it, so that no second preparation doubles it.
// A version read from a stored file is ignored without a report.

#include "frame/mmu/cpooledclass.h"
#include "usp/usp/aadvancedelement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace USP {

class CCombination : public AAdvancedElement, public MMU::CPooledClass<CCombination, 32> {
public:
    static constexpr const char* kClassName = "CCombination";

    // Title "(combination)".
    explicit CCombination(IElementFactory* factory);
    // Forgets the links it observes and releases the snapshot before the
    // advanced element.
    ~CCombination() override;

    // --- the stored form and identity ------------------------------------
    // "Combination".
    const char* getClassName() const override;
    // "Title", then "Property".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override;
    // Always 0.
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;
    std::int32_t getType() const override;
    // A copy with the id, the properties, the title and a deep copy of every
    // pattern.
    RcElementPtr makeDeepCopy() const override;

    // --- the machine's links ------------------------------------------------
    // The own link first, then the entry of the machine's map.
    RcOperandPtr getControlLink(PARI::PARAM_ID id) const override;
    RcOperandPtr getStateOutput(PARI::PARAM_ID id) const override;
    // The keys of the machine's maps, in map order.
    void getControlLinkIds(PARI::CParamIdKeySet& ids) const override;
    void getStateOutputIds(PARI::CParamIdKeySet& ids) const override;
    void setControlLinkMap(const AElement::TLinkMap& links) override;
    void setStateOutputMap(const AElement::TLinkMap& links) override;

    // --- queries --------------------------------------------------------------
    // The effective SEW_COMBINATION_MIRROR_VERTICAL; askParent is not used.
    bool isMirroredVertically(bool askParent) const override;
    bool hasSidewayMotion() const override;
    bool refreshUserSettingsFlag() override;
    bool publishStateOutputs() override;
    void publishRemainder() override;

    // --- changes ----------------------------------------------------------------
    // Every pattern, then the combination's X offset changes its sign.
    void mirrorHorizontally() override;
    // Every pattern in turn; a pattern toggles its own order.
    void reverseDirection(float nextX, float nextFFX, float nextY, bool finalise, bool reversed) override;
    // With toDefault the combination's number, its SAP id and the design
    // author go before the base commits.
    void commitTemporaryValues(bool toDefault) override;
    void onControlLinkChanged(PARI::PARAM_ID id) override;
    void onRepeatCountChanged();

    // --- checks and geometry -------------------------------------------------
    bool checkValues() override;
    bool checkProcessed() override;
    bool computeExtents(double& startX) override;
    bool resetCounters(std::int32_t arg) override;

    // --- links ------------------------------------------------------------------
    bool linkThreadTension() override;
    virtual bool linkSelectedPatternIndex();
    virtual bool linkBaseline();
    virtual bool linkTransformParameters();
    virtual bool linkReleaseInfo();
    virtual bool linkRecommendations();
    virtual bool linkLengthControlMode();
    virtual bool linkRepeat();
    virtual bool unlinkSelection();
    virtual bool unlinkBaseline();
    virtual bool unlinkTransformParameters();
    virtual bool unlinkUserSettingsFlag();
    virtual bool unlinkRecommendations();
    virtual bool unlinkLengthControlMode();
    virtual bool unlinkRepeat();
    virtual void createRemainderCondition();

    // --- what the compiler asks of the level --------------------------------
    // Whether a pattern holds the mode (its own property).
    bool hasLmsMode() override;
    bool hasManualMode() override;
    bool hasStitchCounterMode() override;
    // Its own orientation angle is positive, or its own distortion Y differs
    // from 0 by more than 0.0001.
    bool hasOrientationOrDistortionY() const override;

protected:
    bool doPrepare() override;
    bool doUnprepare() override;

private:
    bool anyPatternHas(PARI::PARAM_ID id) const;
    // The length-control findings of checkValues, put in front of report.
    void checkLengthControl(std::string& report);
    // The link of the id on the parameter, replacing one of the same id.
    void controlLinkOf(PARI::PARAM_ID id, const PARI::CParameterPtr& parameter, bool observe = false);
    void stateOutputOf(PARI::PARAM_ID id, const PARI::CParameterPtr& parameter);
    // Stops observing the links it registered with.
    void forgetObservedLinks();

    std::vector<PARI::PARAM_ID> mControlLinkIds;
    AElement::TLinkMap mControlLinkMap;
    std::vector<PARI::PARAM_ID> mStateOutputIds;
    AElement::TLinkMap mStateOutputMap;
    std::uint16_t mObjectId = 0;
    std::int32_t mVersion = 0;
    std::string mReferenceText = "__invalid__";
    PARI::CParameterPtr mRepeatCountSnapshot;
};

} // namespace USP
