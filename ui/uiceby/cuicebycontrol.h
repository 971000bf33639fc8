#pragma once

#include "embroidery/ebyi/cmsgebydetecthoop.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebyloadstitchdata.h"
#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/cmsgebymovehooptopositionandsetstitchindex.h"
#include "embroidery/ebyi/cmsgebyrunningisallowed.h"
#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "embroidery/ebyi/cmsgebystitchingstarted.h"
#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "embroidery/uepi/iuepprogresscb.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/iuithing.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uiceby/uicebyevents.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"

#include <array>
#include <cstdint>
#include <string>

class OMEvent;

namespace UEPI {
class IUepStopWorkCB;
}

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICEby {

class CUICEbyCombinedDesign;
class CUICEbyModelHoop;
class IUICEbyEndlessEby;
class IUICEbyViewKind;

// The embroidery catalogue's devices. A device button shows selected while
// the catalogue holds the very name text it was made with, so whatever opens
// a device and the buttons over it take these arrays (one object each in the
// program; two equal literals need not share an address).
inline constexpr char kUserDesignsDevice[] = "EmbroideryUserDesigns";
inline constexpr char kMyDesignDevice[] = "MyDesign";
inline constexpr char kUsbDevice[] = "EBY_PC_CARD";

// The logic behind the embroidery screens: a state chart on the UI thread
// whose value is the number of the screen to show. Every input (actions,
// catalogue, hoop and document callbacks, the embroidery module's messages)
// becomes one event of its own chart; the chart loads, edits, checks, saves
// and deletes designs and runs the stitch-out. UI thread only, but for the
// catalogue's thumbnail requests, which hold the guard.
class CUICEbyControl : public OMReactive,
                       public UICI::IUIBehavior,
                       public UICUtil::ICatalogCB,
                       public UIF::CUIFValueModel,
                       public IUIEbyHoopCB,
                       public IUIEbyDesignCB,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public EBYI::CMsgEBYStitchingStarted::CMsgEBYStitchingStartedReceiver,
                       public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedReceiver,
                       public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusReceiver,
                       public EBYI::CMsgEBYLoadStitchData::CMsgEBYLoadStitchDataReceiver,
                       public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
public:
    static constexpr unsigned kReadyToStartTimeoutMs = 4000;
    static constexpr unsigned kSavingTimeoutMs = 80000;
    // EEPROM header word of the stitch an interrupted stitch-out resumes at.
    static constexpr std::int32_t kResumeStitchWord = 14;
    static constexpr const char* kStorageFullText = "Not enough free Storage-Space! Design cannot be saved!";
    static constexpr const char* kSavingTimedOutText = "Saving an Ebmroidery-Design timed out!";

    // The models below read the control; the control notifies them.
    class CControlValueModel : public UIF::CUIFValueModel {
    public:
        explicit CControlValueModel(CUICEbyControl* control);

    protected:
        CUICEbyControl* mControl;
    };

    // A value model with a text of its own, shown by a provider made on
    // first request.
    class CTextValueModel : public CControlValueModel {
    public:
        using CControlValueModel::CControlValueModel;
        ~CTextValueModel() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        void setText(const std::string& text);
        const char* getText() const { return mText.data(); }

    private:
        std::array<char, 32> mText {};
        UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    };

    class CModelSkipStitches : public CTextValueModel {
    public:
        using CTextValueModel::CTextValueModel;
        float getValue() override;
        void setValue(float value) override;
        bool isSelected() override { return getValue() != 0.0F; }
    };

    class CModelTotalRemainingStitches : public CTextValueModel {
    public:
        using CTextValueModel::CTextValueModel;
        float getValue() override;
        float getMax() override;
    };

    class CModelLayerRemainingStitches : public CTextValueModel {
    public:
        using CTextValueModel::CTextValueModel;
        float getValue() override;
        float getMax() override;
        // Fills the looks with the current layer's colour; the text is white
        // on a dark layer, black on a light one.
        void beforeDraw(UIF::CUIFWidget* widget) override;
    };

    class CModelRemainingStitchingTime : public UIF::CUIFSimpleTextPresentationModel {
    public:
        explicit CModelRemainingStitchingTime(CUICEbyControl* control);
        ~CModelRemainingStitchingTime() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        void setMinutes(std::int32_t minutes);
        const char* getText() const { return mText.data(); }

    private:
        std::array<char, 32> mText {};
        UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    };
    class CModelTotalRemainingStitchingTime : public CModelRemainingStitchingTime {
    public:
        using CModelRemainingStitchingTime::CModelRemainingStitchingTime;
    };
    class CModelLayerRemainingStitchingTime : public CModelRemainingStitchingTime {
    public:
        using CModelRemainingStitchingTime::CModelRemainingStitchingTime;
    };

    class CModelTutorialIsActive : public CControlValueModel {
    public:
        using CControlValueModel::CControlValueModel;
        float getValue() override;
        float getMax() override { return 1.0F; }
        void setValue(float value) override;
    };

    // The recalculation's progress; it ends with OK or Escape to the chart.
    class CModelRecalculateStitchesProgress : public CControlValueModel, public UEPI::IUepProgressCB {
    public:
        using CControlValueModel::CControlValueModel;
        float getValue() override { return static_cast<float>(mProgress); }
        float getMax() override { return 100.0F; }
        void onProgress(std::int32_t percent) override;
        void onDone(bool success) override;
        void setHandle(UEPI::IUepStopWorkCB* handle) { mHandle = handle; }
        UEPI::IUepStopWorkCB* getHandle() const { return mHandle; }

    private:
        std::int32_t mProgress = 0;
        UEPI::IUepStopWorkCB* mHandle = nullptr;
    };

    class CModelAddBastingStitches : public CControlValueModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CModelAddBastingStitches(CUICEbyControl* control);
        float getValue() override;
        float getMax() override { return 2.0F; }
        void setValue(float value) override;
        bool isSelected() override { return getValue() != 0.0F; }
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeSender;
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender mSaveSender;
    };

    class CModelResequenceColorLayers : public CControlValueModel {
    public:
        using CControlValueModel::CControlValueModel;
        float getValue() override;
        float getMax() override { return 1.0F; }
        void setValue(float value) override;
        bool isSelected() override { return getValue() != 0.0F; }
        bool isVisible() override;
        void setDefault(float value) override;
    };

    // The design-number entry: finds the catalogue entry of that number.
    class CSelectDesignByNumberCB : public UICUtil::CUIModelText::ITextCB {
    public:
        explicit CSelectDesignByNumberCB(CUICEbyControl* control);
        void onTextChanged(const PARI::CParameterPtr& parameter) override;
        void onTextFinished(const PARI::CParameterPtr& parameter) override;

    private:
        void find(const PARI::CParameterPtr& parameter, bool confirmed);
        CUICEbyControl* mControl;
    };

    // Publishes the presser feet that suit both the layer mode and the hoop.
    class CSupportedEbyPresserfeet : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CSupportedEbyPresserfeet(CUICEbyControl* control);
        ~CSupportedEbyPresserfeet() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CUICEbyControl* mControl;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mSender;
    };

    class CActionSetMode : public UIF::IUIFActionCB {
    public:
        CActionSetMode(CUICEbyControl* control, std::int32_t mode);
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyControl* mControl;
        std::int32_t mMode;
    };

    class CActionSetPendingMode : public UIF::IUIFActionCB {
    public:
        CActionSetPendingMode(CUICEbyControl* control, std::int32_t mode);
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyControl* mControl;
        std::int32_t mMode;
    };

    CUICEbyControl(CUICEbyCombinedDesign* document, CUICEbyModelHoop* hoopModel, IUICEbyEndlessEby* endless);
    ~CUICEbyControl() override;

    // Not counted: the drawer outlives the control.
    void setDrawer(IUICEbyViewKind* drawer) { mDrawer = drawer; }
    IUICEbyViewKind* getDrawer() const { return mDrawer; }
    // The design catalogue is the one that installs the control as client.

    // UI life cycle.
    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    bool startBehavior(OMThread* thread) override;
    using OMReactive::startBehavior;
    void start() override;
    void terminate() override;
    // The last release of the screen value.
    void destroyUnreferenced() override;
    // Takes the pending design change off before the chart sees it.
    OMTakeResult consumeEvent(OMEvent& ev) override;

    // The control's own value: the screen to show.
    float getValue() override { return static_cast<float>(mMode); }
    float getMin() override { return 0.0F; }
    float getMax() override { return 2.0F; }
    void setValue(float value) override { setMode(static_cast<std::int32_t>(value)); }
    void setMode(std::int32_t mode);
    std::int32_t getMode() const { return mMode; }

    // Catalogue callbacks.
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;
    void onCatalogError() override;
    void onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& node) override;
    void onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& node) override;
    void onFolderChanged(const PCC::CCatalogNodePtr& folder) override;
    PARI::CParameterPtr getPreviewThumbnail(const std::string& deviceName, const PCC::CCatalogNodePtr& entry) override;
    void onUniqueEntryName(const std::string& name) override;

    // Hoop callbacks.
    void onHoopAttached() override;
    void onHoopDataChanged() override;
    void onHoopMovingNotAllowed() override;
    void onNoHoopAttached() override;
    void onHoopPositionChanged() override;
    void onSelectedHoopChanged() override;

    // Document callbacks.
    void onDesignChanged(bool restartRedraw, std::int32_t reason) override;
    void onStitchSelected(std::int32_t previous, std::int32_t selected, std::int32_t delta) override;
    void onStopLayerSelected(std::int32_t previous, std::int32_t selected) override;

    // Messages.
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const EBYI::CMsgEBYStitchingStarted& message) override;
    void onMessage(const EBYI::CMsgEBYStitchingStopped& message) override;
    void onMessage(const EBYI::CMsgEBYStitchingStatus& message) override;
    void onMessage(const EBYI::CMsgEBYLoadStitchData& message) override;
    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;

    // Posting operations of the actions and models.
    void postAddBastingStitches(std::int32_t alongHoop);
    void postAddDesign();
    void postAdjustThreadTension();
    void postChangeStitchSettings();
    void postChangeThreadBrand();
    void postCheckDesignBottomLeft();
    void postCheckDesignBottomRight();
    void postCheckDesignCenter();
    void postCheckDesignOutline();
    void postCheckDesignTopLeft();
    void postCheckDesignTopRight();
    void postDeleteDesign();
    void postEditDesign();
    void postEndlessEbyFillHoop();
    void postEscape();
    void postInitStitchData();
    void postMoveHoop();
    void postMoveHoopToThreadingPosition();
    void postNewDesign();
    void postOK();
    void postPositionDesign();
    void postSaveDesign();
    void postSelectDesignByNumber();
    void postSelectTestDesign();
    void postSkipStitches(std::int32_t count);
    void postStartShaper();
    void postStitchOut();
    void postUndoSkipStitches();
    void postWait();

    // State queries.
    bool isInSkippingStitches() const;
    bool isInStitchRunning() const;
    bool isInEditDesign() const;
    bool isInStitchOut() const;
    bool isInReadyToStitch() const;
    bool isInCheckDesignPositions() const;
    // The active leaf's name without the class prefix, "" when none.
    const char* getActiveStateName() const;
    // The chart's state objects, the root included.
    std::int32_t getStateCount() const;

    // Operations of the chart and the sub-application.
    void startUp(UICI::CUIConfirmationTokenPtr token);
    void moveHoopToNearestDesignCorner();
    void moveHoopToDesignPoints();
    void confirmAndDeleteDesign(const PCC::CCatalogNodePtr& entry);
    void selectUserDesignsFolder();
    void prepareStitchData(bool alongHoop);
    void loadNewDesign(const TReaderPtr& reader, const PCC::CCatalogNodePtr& entry);
    void checkSpaceAndMakeUniqueName();
    void overwriteOrCreateDesignEntry(const PCC::CCatalogNodePtr& entry);
    void writeDesignEntry(const std::string& name);
    void skipStitches(std::int64_t delta);
    void selectStopLayer(std::int32_t previous);
    void moveHoopToCurrentStitch();
    void refreshAfterSetup();
    void clearResumeStitch();
    void setLayerRemainingMinutes(std::int32_t minutes);
    void setTotalRemainingMinutes(std::int32_t minutes);
    void setSkippedStitches(std::int32_t count);
    void updateTotalRemainingStitchesText();
    void updateLayerRemainingStitchesText();

    // Accessors of the screen builders (no new reference).
    CModelAddBastingStitches* getAddBastingStitchesModel() const { return mBasting; }
    CModelLayerRemainingStitches* getLayerRemainingStitchesModel() const { return mLayerStitches; }
    CModelLayerRemainingStitchingTime* getLayerRemainingTimeModel() const { return mLayerTime; }
    CModelRecalculateStitchesProgress* getRecalculateProgressModel() const { return mProgress; }
    CModelResequenceColorLayers* getResequenceModel() const { return mResequence; }
    CModelSkipStitches* getSkipStitchesModel() const { return mSkip; }
    UICUtil::CUIModelText* getDesignNumberTextModel() const { return mDesignNumberText; }
    CModelTotalRemainingStitches* getTotalRemainingStitchesModel() const { return mTotalStitches; }
    CModelTotalRemainingStitchingTime* getTotalRemainingTimeModel() const { return mTotalTime; }
    CModelTutorialIsActive* getTutorialModel() const { return mTutorial; }
    std::int32_t getCurrentStitch() const { return mCurrentStitch; }
    std::int32_t getResumeStitch() const { return mResumeStitch; }
    std::int32_t getSkippedStitches() const { return mSkippedStitches; }
    std::int32_t getPendingMode() const { return mPendingMode; }
    std::int32_t getStartIndex() const { return mStartIndex; }
    bool isTutorialActive() const { return mTutorialActive; }
    CUICEbyCombinedDesign* getDocument() const { return mDocument; }
    CUICEbyModelHoop* getHoopModel() const { return mHoopModel; }

    // The caller owns the action.
    CActionSetMode* createActionSetMode(std::int32_t mode);
    CActionSetPendingMode* createActionSetPendingMode(std::int32_t mode);

private:
    struct Chart;

    void post(OMEvent* event);
    void viewKind(std::int32_t kind);
    void clearCatalogSelection();
    void showStorageFull();
    // Reads header word 14 under the EEPROM lock; false when unreadable.
    bool readResumeWord(std::int32_t& value);
    void resetProgressDisplay();
    void resetSkipCounter();
    void setCurrentStitchMember(std::int32_t stitch);
    void onStitchingStatus(std::int32_t stitchIndex, std::int32_t layerTime, std::int32_t totalTime);
    void undoSkipStitches();
    void hoopFollowsDesign();
    void nextStitchOutOfHoop();
    void centreDuringStitchOut();
    void moveHoopToStitch(std::int32_t stitch);
    void checkDesignPosition(std::int32_t corner);
    void startStitchOut();
    void endStitchOut();
    void borderReferenceStart();
    void leaveBorderReferenceStart();
    void enterDesignFinished();
    void enterRecalculation(bool withUndo);
    void leaveRecalculation(bool limitPass);
    bool isLastRunModeSetup() const;
    // Steps of the chart's states.
    void shutDown(UICI::CUIConfirmationTokenPtr token);
    // The default entry's choice: true for editDesign (a document, or a
    // resumed stitch-out), false for the selection.
    bool chooseResumeOrSelection();
    void toggleHoopPosMode();
    void acquireTestDesigns();
    bool hasDesigns() const;
    void loadAddedDesign(const TReaderPtr& reader, const PCC::CCatalogNodePtr& entry);
    void selectCatalogNode(const PCC::CCatalogNodePtr& entry);
    void prepareDeleteCatalog(bool filter);
    void clearCatalogFilter();
    void prepareSaveDelete();
    void saveDesign(const TWriterPtr& writer);
    void lockSystemMode(bool on);
    void checkDesignFits();
    void enterCheckDesignPositions();
    void bastingAfterHoopDataChange();
    void removeBastingStitches();
    void rebuildStitchData(bool withBasting, bool alongHoop);
    void enterThreadingPosition();
    void moveHoopToBorderReferenceEnd();
    SDDI::CPropertySet* buildDesignProperties();
    float freeSpace() const;
    bool isCatalogFolder(const char* name) const;

    std::int32_t mMode = -1;
    std::int32_t mLayerMinutes = 0;
    std::int32_t mResumeStitch = -1;
    bool mSkipPending = false;
    std::int32_t mSkippedStitches = 0;
    std::int32_t mCurrentStitch = 0;
    std::int32_t mTotalMinutes = 0;
    bool mTutorialActive = false;
    std::int32_t mCheckOrigin = -1;
    std::int32_t mStartIndex = 0;
    std::int32_t mPendingMode = -1;
    // A design change is waiting in the queue: later ones coalesce into it.
    bool mDesignChangePending = false;
    // A hoop status that refuses moving reaches both the hoop model and
    // the control; these pair the two reports of one status.
    bool mRefusalTold = false;
    bool mRefusalInCheck = false;
    bool mRefusalMessageFirst = false;
    // The stitch-out's start is placing the current stitch.
    bool mStartingStitchOut = false;
    bool mValueReferenced = false;

    CModelAddBastingStitches* mBasting = nullptr;
    CModelLayerRemainingStitches* mLayerStitches = nullptr;
    CModelLayerRemainingStitchingTime* mLayerTime = nullptr;
    CModelRecalculateStitchesProgress* mProgress = nullptr;
    CModelResequenceColorLayers* mResequence = nullptr;
    CModelSkipStitches* mSkip = nullptr;
    CModelTotalRemainingStitches* mTotalStitches = nullptr;
    CModelTotalRemainingStitchingTime* mTotalTime = nullptr;
    CModelTutorialIsActive* mTutorial = nullptr;
    CSelectDesignByNumberCB* mSelectByNumberCB = nullptr;
    UICUtil::CUIModelText* mDesignNumberText = nullptr;
    CSupportedEbyPresserfeet* mPresserFeet = nullptr;

    CUICEbyCombinedDesign* mDocument;
    IUICEbyEndlessEby* mEndless;
    CUICEbyModelHoop* mHoopModel;
    IUICEbyViewKind* mDrawer = nullptr;

    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeSender;
    EBYI::CMsgEBYDetectHoop::CMsgEBYDetectHoopSender mDetectSender;
    EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender mRunningSender;
    EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender mMoveSender;
    EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender mStitchDataSender;
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender mMessageBoxSender;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChangedSender;
    EBYI::CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender mDefinedPositionSender;
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender mViolatedSender;
    MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender mLockSender;

    OMChartPtr<Chart> mChart; // last, so that the states go first
};

} // namespace UICEby
