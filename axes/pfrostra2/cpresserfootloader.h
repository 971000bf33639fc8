#pragma once

#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI {
class CPublicParamSetPacker;
}

namespace PFROstra2 {

class CFootSetPublisher;
class CId2PresserFootFamily;

// Turns the recognised foot id into a foot family, loads and publishes the
// foot's set (or the family's while no single foot is known), offers the
// foot names the operator may choose from, answers that choice, and holds
// back one start of the main motor while the attached foot is not of the
// recognised family. Stored as "PFROstra2_CPresserFootLoader", with its
// own parameter set "PFR"; runs on "PFROstra2".
class CPresserFootLoader : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public SERI::IComplexType,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
                           public CCVI::CMsgCCVConditionItemStateChanged::Sender,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kClassName = "PFROstra2_CPresserFootLoader";
    static constexpr const char* kParameterSet = "PFR";

    CPresserFootLoader();
    ~CPresserFootLoader() override;
    CPresserFootLoader(const CPresserFootLoader&) = delete;
    CPresserFootLoader& operator=(const CPresserFootLoader&) = delete;

    // The stored object, then the set "PFR" (which publishes it); whether
    // both loaded.
    bool readConfiguration();
    bool resolveRelations();
    // Enters the before-start handshake; the token is released.
    void initialize(SYMI::CConfirmationTokenPtr token);
    void start() { mStarted = true; }

    bool loadFoot(const std::string& footName);
    bool checkFootFitsFamily();
    void publishPossibleNames();

    const char* getClassName() const override { return kClassName; }
    // "LoadOnOpticRecognized", "RememberLastSelectedFoot", "SaveFoot",
    // "WrongFamilyCondition", "Id2Family".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;

    CId2PresserFootFamily* getCurrentFamily() const { return mCurrentFamily; }
    bool isFootLoaded() const { return mFootLoaded; }
    bool isLengthMeasurementRequired() const { return mLengthMeasurementRequired; }
    // 0 when "WrongFamilyCondition" names no condition item.
    std::int32_t getWrongFamilyItem() const { return mWrongFamilyItem; }

    bool mLoadOnOpticRecognized = false;
    bool mRememberLastSelectedFoot = false;
    bool mSaveFoot = true;
    std::string mWrongFamilyCondition;
    std::vector<CId2PresserFootFamily*> mId2Family;

private:
    void onFootId(std::int32_t id);
    void onCurrentFootName(const PARI::CParameterPtr& parameter);
    void publishWrongFamilyItem(bool fulFilled);
    void storeParameterSet();

    CId2PresserFootFamily* mCurrentFamily = nullptr;
    bool mFootLoaded = false;
    bool mLengthMeasurementRequired = false;
    bool mStarted = false;
    std::int32_t mWrongFamilyItem = 0;
    std::uint16_t mObjectId = 1;
    std::unique_ptr<CFootSetPublisher> mPublisher;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameterSet;
};

} // namespace PFROstra2
