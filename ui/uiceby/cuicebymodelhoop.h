#pragma once

#include "embroidery/ebyi/cmsgebydetecthoop.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/cmsgebymovehooptoposition.h"
#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "embroidery/uepi/istitchiterator.h"
#include "frame/mmu/crcptr.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/cuireactivevaluemodel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HGD {
class CHoop;
}

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFWidget;
} // namespace UIF

namespace UICUtil {
class CUISelectedPresentationModel;
}

namespace UICEby {

class CDesignViewMapping;
class CModelHoopDisplayItem;
class CModelXSensorDetected;
class CModelYSensorDetected;
class CUICEbyModelDetectedEbyHoop;
class CUICEbyModelDetectedEbyHoopType;
class CValueModelXSensorDetected;
class CValueModelYSensorDetected;
class IUIEbyHoopCB;

// The embroidery screens' knowledge of the hoop: the hoops the operator can
// choose from (its value is the selected one's index), the hoop the module
// reports attached, the hoop position and the hoop data of the selected
// hoop for the current presser foot. It checks positions against the
// outline, draws the hoop into the design views, makes the basting line
// along it, sends the hoop commands and tells its listeners what changed.
// One per process. Hoop statuses come from the module and are taken as
// outside data. UI thread.
class CUICEbyModelHoop : public UICUtil::CUIReactiveValueModel,
                         public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // Its value: 1 while a hoop is attached, else 0.
    class CModelAttachedHoopIsValid : public UIF::CUIFValueModel {
    public:
        explicit CModelAttachedHoopIsValid(CUICEbyModelHoop* model)
            : mModel(model)
        {
        }
        float getValue() override;
        float getMin() override { return 0.0F; }
        float getMax() override { return 1.0F; }
        void detach() { mModel = nullptr; }

    private:
        CUICEbyModelHoop* mModel;
    };

    // What notifyHoopListeners tells, one listener operation each.
    enum ENotification : std::int32_t {
        eHoopAttached = 0,
        eNoHoopAttached = 1,
        eHoopMoving = 2,
        eHoopMovingNotAllowed = 3,
        eHoopStatusReceived = 4,
        eAttachedHoopChanged = 5,
        eSelectedHoopChanged = 6,
        eHoopPositionChanged = 7,
        eHoopDataChanged = 8,
    };

    // The outline styles of drawOutline.
    enum EOutlineStyle : std::int32_t {
        eBackground = 0,
        eDesignInside = 1,
        eDesignOutside = 2,
        eNormal = 3,
        eDesignDoesNotFit = 4,
    };

    static constexpr std::uint32_t kSelectableHoopsHardwareId = 14;
    static constexpr std::int32_t kSelectableHoopsBox = 17;
    static constexpr std::int32_t kDefinedPosition = 3;
    static constexpr std::int32_t kMoveConditionItem = 4;

    // A second one is an assertion.
    explicit CUICEbyModelHoop(OMThread* thread = nullptr);
    ~CUICEbyModelHoop() override;
    CUICEbyModelHoop(const CUICEbyModelHoop&) = delete;
    CUICEbyModelHoop& operator=(const CUICEbyModelHoop&) = delete;

    // The one hoop model; none before it exists and once it is gone.
    static CUICEbyModelHoop* getInstance();

    std::string getName() const override { return "CUICEbyModelHoop"; }

    // Each listener once; not owned.
    void registerHoopCB(IUIEbyHoopCB* listener);
    void unregisterHoopCB(IUIEbyHoopCB* listener);
    // Calls the kind's operation of every listener, in registration order.
    void notifyHoopListeners(std::int32_t kind);

    // The set-up step: the child models and the hoop list.
    bool create() override;
    void terminate() override;
    void destroyUnreferenced() override;

    // The value model: the selected index.
    float getValue() override { return static_cast<float>(mSelectedHoopIndex); }
    float getMin() override { return 0.0F; }
    float getMax() override { return static_cast<float>(mHoops.size()) - 1.0F; }
    void setValue(float value) override { selectHoop(static_cast<std::int32_t>(value)); }
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    // "No Hoop" while none is selected, else the selected hoop's name.
    UIF::IUIFTextProvider* getTextProvider() override;
    // While no hoop is attached.
    bool isActive() override { return !isHoopAttached(); }
    // While the attached hoop is the selected one.
    bool isSelected() override { return isHoopAttached() && mAttachedHoopIndex == mSelectedHoopIndex; }

    // False for an index outside the list, and when the hoop has no data
    // for the presser foot (the index stays taken then).
    bool selectHoop(std::int32_t index);
    std::int32_t getAttachedHoopIndex() const { return mAttachedHoopIndex; }
    std::int32_t getSelectedHoopIndex() const { return mSelectedHoopIndex; }
    bool isHoopAttached() const { return mAttachedHoopIndex >= 0; }
    bool isHoopSelected() const { return mSelectedHoopIndex >= 0; }
    bool isSelectedHoopBasic() const;
    bool isSelectionFixed() const { return mSelectionFixed; }
    HGD::CHoop* getSelectedHoop() const { return mSelectedHoop; }
    // Lets statuses choose the hoop again and asks the module for it.
    void detectHoop();

    bool getHoopSize(std::int32_t& width, std::int32_t& height) const;
    bool getHoopSizeAt(std::int32_t index, std::int32_t& width, std::int32_t& height) const;
    bool getAttachedHoopSize(std::int32_t& width, std::int32_t& height) const;
    void getHoopCentre(std::int32_t& x, std::int32_t& y) const;
    bool isInsideHoop(std::int32_t x, std::int32_t y) const;
    void getHoopPosition(std::int32_t& x, std::int32_t& y) const;
    // False for the current position and for one the hoop does not hold.
    bool setHoopPosition(std::int32_t x, std::int32_t y);
    // Sends the move only while the attached hoop is the selected one.
    bool moveHoopTo(std::int32_t x, std::int32_t y);
    void saveHoopPosition();
    // With move: only while condition item 4 is fulfilled (else its
    // violation is reported), and sent only while the attached hoop is the
    // selected one.
    void restoreHoopPosition(bool move);
    void moveHoopToDefinedPosition3();

    // Drawing into a design view through its mapping; a null widget is an
    // assertion.
    void drawOutline(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t style) const;
    void drawCrossHair(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const;
    void drawGrid(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const;
    void drawHoopPositionMarker(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const;

    // A closed running line 2 mm inside the outline, its points at least
    // minDistance apart; empty without a selected hoop.
    MMU::CRcPtr<UEPI::IStitchIterator> createBastingStitches(std::int32_t minDistance) const;

    std::size_t getHoopCount() const { return mHoops.size(); }
    CModelHoopDisplayItem* getItem(std::int32_t index) const;
    CUICEbyModelDetectedEbyHoop* getDetectedHoopModel() const { return mDetectedHoopModel; }
    CUICEbyModelDetectedEbyHoopType* getDetectedHoopTypeModel() const { return mDetectedHoopTypeModel; }
    CModelXSensorDetected* getXSensorModel() const { return mXSensorModel; }
    CModelYSensorDetected* getYSensorModel() const { return mYSensorModel; }
    CValueModelXSensorDetected* getXSensorValueModel() const { return mXSensorValueModel; }
    CValueModelYSensorDetected* getYSensorValueModel() const { return mYSensorValueModel; }
    UICUtil::CUISelectedPresentationModel* getSelectedItemModel() const { return mSelectedItemModel; }
    CModelAttachedHoopIsValid* getAttachedHoopIsValidModel() const { return mAttachedHoopIsValidModel; }

    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;
    // The presser foot's name (while initialised) and the hoop order.
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;

private:
    void buildHoopList();
    void dropParts();
    void updateHoopTypeParameter(std::int32_t index);
    void chooseSelectableHoop();
    void onPresserFootChanged(const std::string& footName);
    void orderHoops(const std::vector<std::string>& names);
    // The item of the hoop status's hoop: by name, else the first listed
    // name (in name order) inside the detected name.
    CModelHoopDisplayItem* findItemOf(const HGD::CHoop& detected) const;
    void sendSelectedVirtualHoop();

    std::int32_t mAttachedHoopIndex = -1;
    std::int32_t mSelectedHoopIndex = -1;
    HGD::CHoop* mSelectedHoop = nullptr;
    bool mSelectionFixed = false;
    std::int32_t mHoopPositionX = 0;
    std::int32_t mHoopPositionY = 0;
    std::int32_t mSavedPositionX = 0;
    std::int32_t mSavedPositionY = 0;
    std::vector<CModelHoopDisplayItem*> mHoops;
    std::map<std::string, CModelHoopDisplayItem*> mHoopsByName;
    std::vector<IUIEbyHoopCB*> mListeners;
    UIF::CUIFSimpleTextProvider* mHoopText = nullptr;
    bool mCreated = false;

    CModelXSensorDetected* mXSensorModel = nullptr;
    CModelYSensorDetected* mYSensorModel = nullptr;
    CValueModelXSensorDetected* mXSensorValueModel = nullptr;
    CValueModelYSensorDetected* mYSensorValueModel = nullptr;
    CUICEbyModelDetectedEbyHoop* mDetectedHoopModel = nullptr;
    CUICEbyModelDetectedEbyHoopType* mDetectedHoopTypeModel = nullptr;
    UICUtil::CUISelectedPresentationModel* mSelectedItemModel = nullptr;
    CModelAttachedHoopIsValid* mAttachedHoopIsValidModel = nullptr;

    EBYI::CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionSender mMoveSender;
    EBYI::CMsgEBYDetectHoop::CMsgEBYDetectHoopSender mDetectSender;
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender mViolatedSender;
    EBYI::CMsgEBYSelectedVirtualHoop::CMsgEBYSelectedVirtualHoopSender mVirtualHoopSender;
    EBYI::CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender mDefinedPositionSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeSender;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChangedSender;
};

} // namespace UICEby
