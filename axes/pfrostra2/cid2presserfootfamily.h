#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI {
class CParamSetPacker;
}

namespace PFROstra2 {

class CFootSetPublisher;

// One row of the loader's family table: the foot id the detection
// publishes and the name of the family's parameter set. The family set is
// loaded at the first need and held; foot sets are loaded afresh each time.
class CId2PresserFootFamily : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                              public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CId2PresserFootFamily";
    static constexpr const char* kFootPrefix = "ZEL_PFT_";
    // A loaded set of this name stands for a family, not for one foot.
    static constexpr const char* kFamilyPrefix = "ZEL_PFT_FAMILY";

    CId2PresserFootFamily();
    CId2PresserFootFamily(std::int32_t id, std::string family);
    ~CId2PresserFootFamily() override;
    CId2PresserFootFamily(const CId2PresserFootFamily&) = delete;
    CId2PresserFootFamily& operator=(const CId2PresserFootFamily&) = delete;

    const char* getClassName() const override { return kClassName; }
    // "Id", "Family".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Loads the named set and publishes it completed, with
    // ZEL_PRESSER_FOOT_RECOGNIZED false for a family set and true for a
    // foot; false (nothing published) when it does not load.
    bool loadFootSet(const std::string& setName, CFootSetPublisher& publisher);
    // The family's own set, with ZEL_PRESSER_FOOT_RECOGNIZED false.
    void loadFamilyDefault(CFootSetPublisher& publisher);
    // The set loaded last again.
    bool loadFamilyFoot(CFootSetPublisher& publisher);
    // The foot's set "ZEL_PFT_<name>", remembered as the one loaded last.
    bool loadFoot(const std::string& footName, CFootSetPublisher& publisher);
    // The family set is the foot's, or names it among its possible names;
    // false when the family set does not load.
    bool containsFoot(const std::string& footName);
    // ZEL_PRESSER_FOOT_POSSIBLE_NAMES of the family set; none when it does
    // not load.
    std::vector<std::string> getPossibleNames();

    const std::string& getLastLoaded() const { return mLastLoaded; }

    std::int32_t mId = 0;
    std::string mFamily;

private:
    // The family set, loaded when it is not yet; null when it does not load.
    PARI::CParamSetPacker* familySet();
    void publishRecognized(bool recognized);

    std::uint16_t mObjectId = 1;
    std::string mLastLoaded;
    std::unique_ptr<PARI::CParamSetPacker> mFamilySet;
};

} // namespace PFROstra2
