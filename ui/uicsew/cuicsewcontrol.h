/*
 * Puts the logic of the sewing screens behind one control object and declares the value models,
 * button actions and text callbacks that connect widgets to it. Screen operations, bus messages
 * and catalogue answers come in as method calls, and most turn into events for the sewing chart,
 * whose current state decides what the same call does and which of the catalogues holds the
 * control's callback. Loads, saves and parameter changes leave through the sender members. A
 * control goes through create, startBehavior, initialize and start, and later deinitialize and
 * terminate, before it is deleted. CUICSewSettings is shared by the whole process.
 */
#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/mmu/crcptr.h"
#include "drive/ussi/cmsgussset.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "persistence/pcc/ccatalognode.h"
#include "swc/swci/cmsgswcloadandinsertcombination.h"
#include "swc/swci/cmsgswcloadcombinationandreplacepattern.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcsavecombination.h"
#include "swc/swci/cmsgswcselectpattern.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uicsew/iuicsewmodelhistory.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuireactiveandmsghandler.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SDDI {
class CPropertySet;
}

namespace UIF {
class CUIFDefaultValueModel;
class CUIFStreamedBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

namespace UICUtil {
class CUIStorageDeviceCatalog;
}

namespace UICSew {

class IUICSewStitchSnapshotCombination;

// What the sewing and stitch-regulator sub-applications set up for the
// sewing controls of the process; the remembered names and category are the
// controls' own. UI thread only.
struct CUICSewSettings {
    // Changes two behaviours. While false, a second request for selection type 5 closes that
    // overlay and the personal folder is listed by number; once true, the second request changes
    // nothing and the folders are listed by falling node index.
    static inline bool screensBuilt = false;
    // Size at which a combination's picture is rendered when it is stored, so 50 by 50 unless a
    // sub-application sets another.
    static inline std::int32_t combinationThumbnailWidth = 50;
    static inline std::int32_t combinationThumbnailHeight = 50;
    // With 0 there is no picture size for single patterns: a stored pattern then takes over the
    // picture its entry already has. With 80 by 60 the preview draws a new one instead.
    static inline std::int32_t patternThumbnailWidth = 0;
    static inline std::int32_t patternThumbnailHeight = 0;
    // The parent folder of the last entry with a pattern family, per mode.
    static inline std::string singleModeFamilyFolder;
    static inline std::string combiModeFamilyFolder;
    // The category the overlay of category 15 returns to.
    static inline std::int32_t rememberedCategory = 1;
    // Back to the start values.
    static void reset();
};

// The logic behind the sewing screens: which category and pattern is shown
// and selected, single or combination mode, and loading, storing,
// overwriting, emptying and deleting patterns and combinations. It talks to
// the sewing controller only by messages and runs on the UI thread.
//
// Its life cycle is the reactive UI part's chart; the sewing states run in a
// second chart on the same thread, entered when the part starts and left
// before it deinitialises.
class CUICSewControl : public UICI::IUIReactiveAndMsgHandler,
                       public UICUtil::ICatalogCB,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                       public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                       public SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternReceiver,
                       public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver {
public:
    // Counts patterns, while the preview reports the highest index. With highest index 68 there
    // are 69 patterns and one more fits; with 69 the combination is full and nothing is inserted.
    // A published ZEL_MAX_COMBINATION_SIZE replaces this value.
    static constexpr std::int32_t kDefaultMaxCombinationSize = 70;
    static constexpr std::int32_t kDriveStartDelayMs = 600;
    // Longest stay in the state that waits for the new preview after an insert or a removal. When
    // it runs out the chart goes on without the preview, and a snapshot that comes later is
    // dropped.
    static constexpr unsigned kSnapshotTimeoutMs = 800;

    // Told of every single pattern sent to the sewing controller.
    class ISewControlCB {
    public:
        virtual ~ISewControlCB() = default;
        // Called in the order of registration, after the history has located the entry.
        virtual void onPatternSelected(const PCC::CCatalogNodePtr& entry) = 0;
    };

    // Makes the combination preview and the history, which their own
    // modules build; the control owns what it gets. Without a factory the
    // control runs without them.
    class IPartsFactory {
    public:
        virtual ~IPartsFactory() = default;
        virtual IUICSewStitchSnapshotCombination* createCombinationSnapshot(CUICSewControl& control) = 0;
        // The control releases this object through IUICSewModelHistory::CDispose, not by a plain
        // delete as it does the snapshot, so the factory has to return one that this deleter can
        // handle.
        virtual IUICSewModelHistory* createHistory(CUICSewControl& control) = 0;
    };
    // Not owned; null removes it.
    static void setPartsFactory(IPartsFactory* factory);
    static IPartsFactory* getPartsFactory();

    // The models the screens bind to; each holds its control.
    class CControlModel : public UIF::CUIFValueModel {
    public:
        // The pointer is kept as it is, without a reference or a null check, so a model that
        // outlives its control must not be asked for a value.
        explicit CControlModel(CUICSewControl* control)
            : mControl(control)
        {
        }
        float getMin() override { return 0; }

    protected:
        CUICSewControl* mControl;
    };

    // Keeps its own value, cut to a whole number. A value outside 0 to 2 leaves the old one: after
    // 2.5 it holds 2, and neither 3 nor -1 changes that.
    class CModelFileAction : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 2; }
        float getValue() override { return static_cast<float>(mValue); }
        bool isEnabled() override { return true; }
        void setValue(float value) override;

    private:
        std::int32_t mValue = 0;
    };

    class CModelIsCombiModified : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 1; }
        float getValue() override;
        bool isEnabled() override { return true; }
        // The flag changes through setCombinationModified, so a widget that writes here has no
        // effect.
        void setValue(float) override {}
    };

    class CModelIsPersonalStitchSelected : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 1; }
        // Highlights the selected entry in the personal folder as it looks.
        float getValue() override;
        // Runs getValue and with it the highlighting in the personal folder, so even this query
        // can move the highlight.
        bool isEnabled() override { return getValue() > 0; }
        void setValue(float) override {}
    };

    // Shows the control's selection type; 5 is the overlay that belongs to category 15.
    class CModelPatternSelectionType : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 9; }
        float getValue() override;
        bool isEnabled() override;
        void setValue(float value) override;
    };

    // Reports 8 while selection type 8 is shown, whatever the category behind it is, and otherwise
    // the control's category.
    class CModelStitchCategory : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 16; }
        float getValue() override;
        bool isEnabled() override;
        // Writing 15 works as a toggle: from type 1 it opens the overlay with type 5 and category
        // 15, and from type 5 it goes back to type 1 and the remembered category. An ordinary
        // category such as 2 also closes an open overlay.
        void setValue(float value) override;
    };

    class CModelTutorialIsActive : public CControlModel {
    public:
        using CControlModel::CControlModel;
        float getMax() override { return 1; }
        float getValue() override { return mActive ? 1.0F : 0.0F; }
        bool isEnabled() override { return true; }
        // Writing 1 while the value is already 1 switches it off, so the sequence 1, 1, 0 reads
        // back as 1, 0, 0.
        void setValue(float value) override;

    private:
        bool mActive = false;
    };

    // The shown entry's number and picture.
    class CModelSelectedStitch : public UIF::CUIFDefaultPresentationModel {
    public:
        // Longest number text shown; a text of 120 characters is cut to its first 99.
        static constexpr std::size_t kMaxText = 99;
        CModelSelectedStitch() = default;
        ~CModelSelectedStitch() override;
        // Null is allowed and lets go of the entry shown before.
        void setEntry(const PCC::CCatalogNodePtr& entry);
        const PCC::CCatalogNodePtr& getEntry() const { return mEntry; }
        // The text comes from SEW_COMBINATION_NUMBER: an integer 12 gives "12", a float 12.5 gives
        // "12.50". An entry without the property still gets a provider, but one without text.
        UIF::IUIFTextProvider* getTextProvider() override;
        // Null when the entry has no picture.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

    private:
        void dropProviders();

        PCC::CCatalogNodePtr mEntry;
        UIF::IUIFTextProvider* mText = nullptr;
        UIF::CUIFStreamedBitmapProvider* mBitmap = nullptr;
        // A null pointer cannot tell "not built yet" from "built, and there is nothing to show",
        // so the state is kept apart from it.
        bool mTextBuilt = false;
        bool mBitmapBuilt = false;
        std::string mTextBuffer;
        std::vector<std::uint8_t> mBitmapBytes;
    };

    // A file button: fileAction (kind).
    class CAction : public UIF::IUIFActionCB {
    public:
        CAction(CUICSewControl* control, std::int32_t kind)
            : mControl(control)
            , mKind(kind)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICSewControl* mControl;
        std::int32_t mKind;
    };

    class CActionSelectStitchCategory : public UICI::IUIAction {
    public:
        // None (reported) without a control.
        static CActionSelectStitchCategory* create(CUICSewControl* control, std::int32_t category);
        // Differs from writing the category model: for category 8 it shows selection type 8 but
        // leaves the category as it was, and for 15 it sets the category without leaving the
        // overlay open.
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        // Private, so that an action can be made only through create, which refuses a null
        // control.
        CActionSelectStitchCategory(CUICSewControl* control, std::int32_t category)
            : mControl(control)
            , mCategory(category)
        {
        }
        CUICSewControl* mControl;
        std::int32_t mCategory;
    };

    class CActionSelectUtilityPattern : public UICI::IUIAction {
    public:
        // None (reported) without a control.
        static CActionSelectUtilityPattern* create(CUICSewControl* control, std::int32_t patternType);
        // In combination mode this takes the chart to selectUtilityPattern, where it waits for the
        // reader of the entry whose SEW_PATTERN_TYPE matches.
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CActionSelectUtilityPattern(CUICSewControl* control, std::int32_t patternType)
            : mControl(control)
            , mPatternType(patternType)
        {
        }
        CUICSewControl* mControl;
        std::int32_t mPatternType;
    };

    class CSelectPatternByNumberCB : public UICUtil::CUIModelText::ITextCB {
    public:
        explicit CSelectPatternByNumberCB(CUICSewControl* control)
            : mControl(control)
        {
        }
        void onTextFinished(float value) override;

    private:
        CUICSewControl* mControl;
    };

    class CSelectPatternRepeatByNumberCB : public UICUtil::CUIModelText::ITextCB {
    public:
        static constexpr std::int32_t kMinRepeat = 1;
        static constexpr std::int32_t kMaxRepeat = 99;
        explicit CSelectPatternRepeatByNumberCB(CUICSewControl* control)
            : mControl(control)
        {
        }
        // Holds the number to the limits above before it sends the change request: 0 becomes 1,
        // 150 becomes 99, and digits beyond the integer range end at the nearer limit too.
        void onTextFinished(float value) override;

    private:
        CUICSewControl* mControl;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mSender;
    };

    // Remembers the folder of the last choice, so that a second choice in
    // the same folder restores the size variant.
    class CPatternSizeHelper : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        void noteName(const std::string& name);
        std::string lastName;
        std::int32_t storedSiblingIndex = 0;
        // Works once: the first sibling index published after a second choice in the folder is
        // answered with a request for the stored index, and the next one is left alone.
        bool restoreSibling = false;
    };

    // Tells the selection-type model of a drive start only once the drive
    // has run for a while.
    class CDriveStartDelayer : public OMReactive {
    public:
        // The delay counts from the first start. A stop and a new start within it do not begin a
        // new delay, so two quick starts give one notification.
        CDriveStartDelayer(CUICSewControl& control, OMThread* thread);
        ~CDriveStartDelayer() override;
        bool isStarted() const;

    private:
        struct Chart;
        CUICSewControl& mControl;
        OMChartPtr<Chart> mChart;
    };

    explicit CUICSewControl(OMThread* thread = nullptr);
    // Defined in the source file because CSewChart is incomplete here and std::unique_ptr needs
    // the whole type to delete it.
    ~CUICSewControl() override;

    // Its message-bus handler name.
    std::string getName() const override { return "CUICSewControl"; }

    // The one-time set-up: makes the parts, then the children's.
    bool create() override;
    // Declaring this overload hides the ones of the base class; the using declaration below brings
    // them back.
    bool startBehavior(OMThread* thread) override;
    using IUIReactiveAndMsgHandler::startBehavior;

    // The screens' operations; most post to the sewing chart.
    void escape();
    // Leads to the state loadSave, where a chosen combination is loaded and a new one can also be
    // stored.
    void modeLoadNewCombination();
    void modeOverwriteCombination();
    // Leads to emptyCombination: a chosen entry loses its contents but stays in the folder.
    // Deleting the entry itself is done in deleteCombination, which is reached from loadSave
    // through removePatternFromPersonalProgram.
    void modeDeleteCombination();
    // With no pattern selected nothing is removed, yet the chart still waits for a snapshot or its
    // timeout. Removing the last pattern leaves the modified flag unset, since nothing is left to
    // store.
    void removePattern();
    // Asks first, with a picture of the combination; a declined box keeps both the patterns and
    // the modified flag.
    void removeAllPatterns();
    // In single mode it deletes the selected entry from the personal folder without asking; in
    // loadSave it switches to deleteCombination instead.
    void removePatternFromPersonalProgram();
    // In single mode stores the selected pattern; in loadSave and overwriteCombination it stores
    // the combination as a further entry.
    void addPatternToPersonalProgram();
    // 1 begins saving, 2 stores, 3 removes the selected pattern, 4 and 6 escape and 5 begins
    // deleting; 0 and 7 post nothing. What an event then does depends on the chart's state.
    void fileAction(std::int32_t kind);
    // The three that the advice and stitch-regulator models call are virtual
    // so that their tests can stand in for the control.
    virtual std::int32_t selectStitchCategory(
        std::int32_t category, const PARI::CParameterPtr& selection, bool report);
    // Without force it does nothing in combination mode once a category is shown, and nothing in
    // single mode once a pattern is selected. A forced call for the category already shown has no
    // effect either.
    void selectInitialCategory(std::int32_t category, bool force);
    virtual bool selectPatternByNumber(std::int32_t number);
    // Goes further than the search by number: it also tries the personal folder and then the
    // alphabets.
    bool selectPatternByProperty(const PARI::CParameterPtr& property, bool report);
    // While the overlay, type 5, is shown, another type is only remembered; 0 closes the overlay
    // and shows it. So 5, 3, 0 ends at 3.
    void setSelectionType(std::int32_t type);
    // Notifies only when the value changes; setting it also puts the file action model to 1.
    void setCombinationModified(bool modified);
    // Null is ignored and adding twice counts once. The pointer is not owned, so a listener has to
    // be removed before it is destroyed.
    virtual void registerListener(ISewControlCB* listener, bool add);
    // A pattern marked this way loses its number when it is stored from the save screen.
    void markEditedInStitchEditor() { mEditedInStitchEditor = true; }
    bool isEditedInStitchEditor() const { return mEditedInStitchEditor; }
    void setHistoryCapacity(std::int32_t count);

    std::int32_t getStitchCategory() const { return mStitchCategory; }
    UICUtil::CUIStorageDeviceCatalog* getMainCatalog() const { return mMainCatalog.get(); }
    UICUtil::CUIStorageDeviceCatalog* getPersonalCatalog() const { return mPersonalCatalog.get(); }
    UICUtil::CUIStorageDeviceCatalog* getCombinationCatalog() const { return mCombinationCatalog.get(); }
    UICUtil::CUIStorageDeviceCatalog* getUsbStickCatalog() const { return mUsbStickCatalog.get(); }
    UICUtil::CUIStorageDeviceCatalog* getFamilyCatalog() const { return mFamilyCatalog.get(); }
    UICUtil::CUIStorageDeviceCatalog* getUtilityCatalog() const { return mUtilityCatalog.get(); }
    IUICSewModelHistory* getHistory() const { return mHistory.get(); }
    IUICSewStitchSnapshotCombination* getCombinationSnapshot() const { return mCombinationSnapshot.get(); }
    UICUtil::CUIModelText* getPatternNumberText() const { return mPatternNumberText; }
    UICUtil::CUIModelText* getRepeatCountText() const { return mRepeatCountText; }

    // Null once the control is terminated.
    CModelPatternSelectionType* getSelectionTypeModel() const { return mSelectionTypeModel; }
    CModelStitchCategory* getStitchCategoryModel() const { return mStitchCategoryModel; }
    CModelIsCombiModified* getCombiModifiedModel() const { return mCombiModifiedModel; }
    CModelIsPersonalStitchSelected* getPersonalStitchSelectedModel() const { return mPersonalStitchSelectedModel; }
    CModelFileAction* getFileActionModel() const { return mFileActionModel; }
    CModelSelectedStitch* getSelectedStitchModel() const { return mSelectedStitchModel; }
    CModelTutorialIsActive* getTutorialActiveModel() const { return mTutorialActiveModel; }
    UIF::CUIFDefaultValueModel* getSaveProgressModel() const { return mSaveProgressModel; }
    UIF::CUIFDefaultValueModel* getSaveCombiValueModel() const { return mSaveCombiValueModel; }

    std::int32_t getSelectionType() const { return mSelectionType; }
    // The type that 0 returns to; it differs from the shown type while the overlay is up.
    std::int32_t getSavedSelectionType() const { return mSavedSelectionType; }
    bool isSelectionEnabled() const { return mSelectionEnabled; }
    bool isCombinationModified() const { return mCombinationModified; }
    bool isHistoryPending() const { return mHistoryPending; }
    bool isCategoryInitialised() const { return mCategoryInitialised; }
    const PCC::CCatalogNodePtr& getSelectedEntry() const { return mSelectedEntry; }
    const PARI::CParameterPtr& getPatternFamily() const { return mPatternFamily; }
    const PARI::CParameterPtr& getPatternFamilyIndex() const { return mPatternFamilyIndex; }
    CPatternSizeHelper& getPatternSizeHelper() { return mPatternSizeHelper; }
    CDriveStartDelayer* getDriveStartDelayer() const { return mDriveStartDelayer.get(); }
    // The active state of the sewing chart ("" before it starts).
    const char* getStateName() const;

    // The catalogue's answers.
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    // A folder that has subfolders gives type 3, one of the banner stitches 7 and any other 1.
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;
    // Also arrives in states that expect no answer; there the event is dropped without an effect.
    void onCatalogError() override;
    void onCatalogSuccess() override;
    // The posted event needs its own reference to the reader, since the caller may let go on
    // return. While the machine runs, the reader is turned into an error.
    void onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& node) override;
    void onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& node) override;
    // While the alphabets are the current category the type is 4, whatever the folder looks like.
    void onFolderChanged(const PCC::CCatalogNodePtr& folder) override;
    PARI::CParameterPtr getEntryThumbnail() override;
    PARI::CParameterPtr getPreviewThumbnail(const std::string& deviceName, const PCC::CCatalogNodePtr& entry) override;
    void onUniqueEntryName(const std::string& name) override;

    // The messages.
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    // Mirroring and moving requests set the modified flag, but only in combination mode; a family
    // index makes the control open that member.
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const USSI::CMsgUSSSet& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const SWCI::CMsgSWCSelectPattern& message) override;
    void onMessage(const SWCI::CMsgSWCStitchSnapShot& message) override;

protected:
    // Posts to the sewing chart; a refused post is reported.
    virtual void post(OMEvent* event);

    virtual void onDeinitialize(UICI::CUIConfirmationTokenPtr token);
    virtual void onInitialize(UICI::CUIConfirmationTokenPtr token);
    virtual void onStart();
    virtual void onTerminate();

    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void startChildren() override;
    void terminateChildren() override;

private:
    class CSewChart;
    struct Chart;
    using TCatalog = std::unique_ptr<UICUtil::CUIStorageDeviceCatalog>;
    using TPropertySet = MMU::CRcPtr<SDDI::CPropertySet>;

    // Attaching gives the catalogue the callback (and it reports its
    // folder); detaching takes it back.
    void attach(UICUtil::CUIStorageDeviceCatalog* catalog);
    void detach(UICUtil::CUIStorageDeviceCatalog* catalog);
    void swapCallback(UICUtil::CUIStorageDeviceCatalog* from, UICUtil::CUIStorageDeviceCatalog* to);
    // Detach the main catalogue, attach the folder, highlight nothing.
    void enterStoringFolder(UICUtil::CUIStorageDeviceCatalog* catalog);
    static void highlightNone(UICUtil::CUIStorageDeviceCatalog* catalog);
    // Selection.
    bool isCombinationMode() const;
    void setSelectionTypeDirect(std::int32_t type);
    void notifySelectionType();
    void notifyStitchCategory();
    // Active hides patterns with sideways motion in the main and personal catalogues and the
    // history, inactive removes the filter, and an undefined value keeps what is set.
    void applyUpperFeedFilter(const PARI::CParameterPtr& parameter);
    void applySiblingIndex(const PARI::CParameterPtr& parameter);
    void selectFamilyIndex(const PARI::CParameterPtr& index);
    // Compares the name of the entry's root folder exactly, so "practical" does not count as
    // "Practical".
    void reselectCategoryOfSelectedEntry();
    void setCombinationModeFilter(bool on);
    void showCategoryOverlay();
    void chooseFirstSingleModeCategory();
    void chooseInSingleMode(const PCC::CCatalogNodePtr& entry);
    void chooseInCombiMode(const PCC::CCatalogNodePtr& entry);
    void loadSinglePattern(const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry);
    void loadFamilyPattern(const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry);
    void replaceWithFamilyPattern(
        const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry);
    enum class EInsert { History, Family, Utility };
    // Inserting before the selected pattern uses the index one lower, so 2 becomes 1; with nothing
    // selected it stays -1.
    void insertIntoCombination(
        const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry, EInsert variant);
    void selectUtilityEntry(const PARI::CParameterPtr& patternType);
    void openFamilyMember(const PCC::CCatalogNodePtr& member);
    PCC::CCatalogNodePtr findFamilyMember(const PARI::CParameterPtr& family, const PARI::CParameterPtr& index);
    void removeSelectedPattern();
    void addToHistory();
    void notifyListeners(const PCC::CCatalogNodePtr& entry);
    void sendLoadNewCombination(const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader);
    void sendSaveCombination(const MMU::CRcPtr<SDDI::CDeviceCatalogWriter>& writer);

    // Storing.
    bool isDeviceFull(UICUtil::CUIStorageDeviceCatalog* catalog) const;
    void sendStorageFull();
    // An entry without a picture is not asked about and counts as confirmed; otherwise only the
    // answer 0 goes on.
    bool confirmWithPicture(std::int32_t boxType, const PCC::CCatalogNodePtr& entry);
    // Undefined for an empty combination, so that no picture is rendered.
    PARI::CParameterPtr combinationPicture();
    PARI::CParameterPtr patternPicture();
    TPropertySet combinationProperties();
    void storeCombination();
    void createCombinationEntry(const std::string& name);
    void storeSinglePattern();
    void createPersonalEntry(const std::string& name, bool singleVariant);
    void addPatternToPersonalFolder();
    void removeFromPersonalFolder();
    void deleteHighlightedEntry(UICUtil::CUIStorageDeviceCatalog* catalog);
    void deleteChosenCombination(const PCC::CCatalogNodePtr& entry);
    void emptyChosenCombination(const PCC::CCatalogNodePtr& entry);
    // A read-only entry gets a notice instead of the question and is left alone.
    void overwriteChosenCombination(const PCC::CCatalogNodePtr& entry);
    void storeFurtherCombination();
    void removeAllPatternsConfirmed();
    void askUniqueNameUnlessFull();
    void setFileAction(std::int32_t value);

    void releaseModels();

    // Parts.
    TCatalog mMainCatalog;
    TCatalog mUsbStickCatalog;
    TCatalog mPersonalCatalog;
    TCatalog mCombinationCatalog;
    TCatalog mFamilyCatalog;
    TCatalog mUtilityCatalog;
    std::unique_ptr<IUICSewStitchSnapshotCombination> mCombinationSnapshot;
    CModelPatternSelectionType* mSelectionTypeModel = nullptr;
    CModelStitchCategory* mStitchCategoryModel = nullptr;
    CModelIsCombiModified* mCombiModifiedModel = nullptr;
    CModelIsPersonalStitchSelected* mPersonalStitchSelectedModel = nullptr;
    CModelFileAction* mFileActionModel = nullptr;
    UICUtil::CUIModelText* mPatternNumberText = nullptr;
    UICUtil::CUIModelText* mRepeatCountText = nullptr;
    std::unique_ptr<CSelectPatternByNumberCB> mPatternNumberCB;
    std::unique_ptr<CSelectPatternRepeatByNumberCB> mRepeatCountCB;
    std::unique_ptr<IUICSewModelHistory, IUICSewModelHistory::CDispose> mHistory;
    CModelSelectedStitch* mSelectedStitchModel = nullptr;
    CModelTutorialIsActive* mTutorialActiveModel = nullptr;
    UIF::CUIFDefaultValueModel* mSaveProgressModel = nullptr;
    UIF::CUIFDefaultValueModel* mSaveCombiValueModel = nullptr;

    // Messages sent.
    SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender mLoadNewCombinationSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeParameterSender;
    SWCI::CMsgSWCLoadAndInsertCombination::CMsgSWCLoadAndInsertCombinationSender mLoadAndInsertSender;
    SWCI::CMsgSWCLoadCombinationAndReplacePattern::CMsgSWCLoadCombinationAndReplacePatternSender mReplaceSender;
    SWCI::CMsgSWCSaveCombination::CMsgSWCSaveCombinationSender mSaveCombinationSender;
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender mMessageBoxSender;

    // Attributes.
    PARI::CParameterPtr mPatternFamily;
    PARI::CParameterPtr mPatternFamilyIndex;
    PCC::CCatalogNodePtr mSelectedEntry;
    std::int32_t mStitchCategory = 0;
    bool mEditedInStitchEditor = false;
    bool mCombinationModified = false;
    // Starts true, so the first drive stop in single mode already adds to the history.
    bool mHistoryPending = true;
    bool mCategoryInitialised = false;
    bool mSelectionEnabled = true;
    std::int32_t mMaxCombinationSize = kDefaultMaxCombinationSize;
    std::int32_t mSelectionType = 1;
    std::int32_t mSavedSelectionType = 1;
    bool mTerminated = false;
    CPatternSizeHelper mPatternSizeHelper;
    std::unique_ptr<CDriveStartDelayer> mDriveStartDelayer;
    std::vector<ISewControlCB*> mListeners;
    std::vector<std::int32_t> mHistoryIds;
    // Last: its states go before the parts they use.
    std::unique_ptr<CSewChart> mSewChart;
};

} // namespace UICSew
