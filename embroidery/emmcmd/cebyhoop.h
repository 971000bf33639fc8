#pragma once

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace HGD {
class CHoop;
}

namespace EMMCmd {

// What the module hoop of both generations does: it answers from the
// current hoop definition (the detected one, or the one chosen on screen
// for the same hardware id), publishes the hoop status and keeps the
// condition items of an attached hoop. The generation supplies the hoop
// position and the hoop-dependent condition. Called from the threads of
// its users: the position is atomic, everything else is read through the
// messages' caches and the hoop manager's lock.
class CEbyHoop : public EBYI::IEbyHoop,
                 public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                 public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
public:
    static constexpr std::int32_t kMegaHoopStep = 800;

    // Publishes no hoop attached: DetachEmbroideryHoop fulfilled, then
    // AttachEmbroideryHoop not.
    CEbyHoop();
    ~CEbyHoop() override;

    void clearHoopStatus() override;
    std::int32_t getBobbinChangePositionX() override;
    std::int32_t getBobbinChangePositionY() override;
    std::uint32_t getDetectedHoopOriginalId() override;
    std::uint16_t getHoopType() override;
    bool isPointInHoop(std::uint16_t key, std::int32_t x, std::int32_t y) override;
    bool isPointInCurrentHoop(std::int32_t x, std::int32_t y) override;
    bool isPointInCurrentHoopOfSet(std::int32_t x, std::int32_t y) override;
    std::uint32_t getDetectedHardwareId() override;
    std::int32_t getHoopCentreX() override;
    std::int32_t getHoopCentreY() override;
    std::int32_t getStartPointX() override;
    std::int32_t getStartPointY() override;
    std::int32_t getHoopHeight() override;
    bool isHoopKnown() override;
    std::int32_t getHoopWidth() override;
    std::uint16_t getMegaHoopPart(std::int32_t x, std::int32_t y) override;
    std::int32_t getAuxiliaryPositionX() override { return 0; }
    std::int32_t getAuxiliaryPositionY() override { return 0; }
    std::int32_t getDefaultPositionX() override { return getHoopCentreX(); }
    std::int32_t getDefaultPositionY() override { return getHoopCentreY(); }
    std::int32_t getMegaHoopOffset(std::uint16_t fromKey, std::uint16_t toKey) override;
    void sendHoopStatus(std::int32_t movingStatus) override;
    void onModuleHoopCode(std::int32_t) override {}
    void setPositionX(std::int32_t x) override { mPositionX.store(x); }
    void setPositionY(std::int32_t y) override { mPositionY.store(y); }

    virtual void updateHoopConditions() = 0;

    // The name of the attached presser foot, which names the hoop set;
    // empty without a value.
    std::string getHoopSetName();
    // The key of the definition of a hoop code the module reports (shifted
    // by 16 while the free arm is attached); 0 for none.
    std::uint16_t getHoopKeyFromModuleCode(std::int32_t code);
    // AttachEmbroideryHoop and DetachEmbroideryHoop after the current hoop.
    void updateAttachConditions();

protected:
    HGD::CHoop* getCurrentHoop();
    HGD::CHoop* getDetectedHoop() const { return mDetectedHoop.load(); }
    void setDetectedHoop(HGD::CHoop* hoop) { mDetectedHoop.store(hoop); }
    std::int32_t getStoredPositionX() const { return mPositionX.load(); }
    std::int32_t getStoredPositionY() const { return mPositionY.load(); }

private:
    void publishCondition(const char* item, bool fulfilled);

    std::atomic<std::int32_t> mPositionX { 0 };
    std::atomic<std::int32_t> mPositionY { 0 };
    std::int32_t mMegaHoopStep = kMegaHoopStep;
    std::atomic<HGD::CHoop*> mDetectedHoop { nullptr };
};

} // namespace EMMCmd
