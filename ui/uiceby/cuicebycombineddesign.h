#pragma once

#include "embroidery/ebyi/cmsgebymovehooptopositionandsetstitchindex.h"
#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "embroidery/uepi/cboundingbox.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "persistence/pcc/ccatalognode.h"
#include "trace/tcsi/cobservablelong.h"
#include "ui/uiceby/iuicebyborderreference.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <oxf/OMProtected.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UIF {
class CUIFWidget;
class IUIFBitmapProvider;
} // namespace UIF

namespace SDDI {
class CDeviceCatalogReader;
}
namespace SERI {
class IOutputStreamer;
}
namespace UEPI {
class ICombinedDesign;
class IUepProgressCB;
class IUepStopWorkCB;
class IDesign;
class IStitchCoord;
class IStitchIterator;
class IStopLayer;
class IThreadData;
template <class TIterator> class CIteratorAccess;
} // namespace UEPI

namespace UICEby {

class CCmdBaseDesign;
class CDesignTransformationShare;
class CModelDesignPositioningSelectedDesignChanged;
class CModelDesignPositioningTransformation;
class CUIActionBoundingBoxBulletSelector;
class CUIActionDesignPositioning;
class CUICEbyModelHoop;
class CUndoRedoControl;
class CDesignViewMapping;
class CModelDesignTransformation;
class IUICEbyDocumentDrawing;
class IUICEbyDocumentModels;

// The one document of the embroidery screens: the designs the user arranges
// in the hoop, each with its transformation record, every change recorded in
// the undo control and told to the document's listeners. UI thread.
class CUICEbyCombinedDesign : public UICI::IUIThing,
                              public UIF::CUIFDefaultPresentationModel,
                              public IUICEbyBorderReference,
                              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kBastingName = "$basting_stitches";
    static constexpr const char* kSnapshotDesignFile = "ebysnapshot.dat";
    static constexpr const char* kSnapshotPositionFile = "ebysnapshot.xml";
    // The artistic form returns this long after the last change.
    static constexpr std::uint32_t kArtisticViewDelayMs = 700;

    // Restarts the artistic view once the user stopped changing the
    // document.
    class CArtisticViewRedrawTimer : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        explicit CArtisticViewRedrawTimer(CUICEbyCombinedDesign& document)
            : mDocument(document)
        {
        }
        void restart();
        void onMessage(const MSGI::CMsgTimer& message) override;

    private:
        CUICEbyCombinedDesign& mDocument;
    };

    CUICEbyCombinedDesign();
    ~CUICEbyCombinedDesign() override;
    CUICEbyCombinedDesign(const CUICEbyCombinedDesign&) = delete;
    CUICEbyCombinedDesign& operator=(const CUICEbyCombinedDesign&) = delete;

    // Life cycle.
    bool create() override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    bool resolveRelations() override;
    void terminate() override;
    const OMProtected& getLock() const { return mLock; }

    // The positioning models and actions of the set-up step (null before).
    CModelDesignPositioningSelectedDesignChanged* getPositioningSelectedDesignChangedModel() const
    {
        return mPositioningChanged;
    }
    CModelDesignPositioningTransformation* getPositioningTransformationModel() const { return mPositioningModel; }
    CUIActionBoundingBoxBulletSelector* getBoundingBoxBulletSelectorAction() const { return mBulletSelector; }
    // Reset positioning, set bullet, reset bullet and marker collections,
    // pop and push transformations.
    CUIActionDesignPositioning* getPositioningAction(std::int32_t operation) const;
    CUIActionDesignPositioning* getResetBulletAndMarkerCollectionsAction() const;

    // The presentation models; the document does not own them. Null
    // refreshes nothing.
    void setModels(IUICEbyDocumentModels* models) { mModels = models; }
    void setHoopModel(CUICEbyModelHoop* hoop) { mHoopModel = hoop; }
    // The layer drawing of the thumbnails; null draws none.
    void setDrawing(IUICEbyDocumentDrawing* drawing) { mDrawing = drawing; }
    CUICEbyModelHoop* getHoopModel() const { return mHoopModel; }
    CUndoRedoControl* getUndoControl() const { return mUndoControl; }
    UEPI::ICombinedDesign* getCombinedDesign() const { return mCombinedDesign.get(); }

    // Designs and selection.
    std::int32_t getDesignCount() const;
    bool isEmpty() const;
    UEPI::IDesign* getDesignOrCombined(std::int32_t index) const;
    std::int32_t getDesignIndex(const UEPI::IDesign* design) const;
    UEPI::IDesign* getSelectedDesign() const { return getDesignOrCombined(mSelectedDesign); }
    std::int32_t getSelectedDesignIndex() const { return mSelectedDesign; }
    void selectDesign(std::int32_t index);
    void getDesignBoundingBox(UEPI::IDesign* design, UEPI::CBoundingBox& box) const;
    bool canDeleteSelectedDesign() const;
    bool fitsIntoHoop();
    bool isSelectedDesignTransformed() const;

    // Stop layers over the whole document.
    std::int32_t getStopLayerCount() const;
    UEPI::IStopLayer* getStopLayer(std::int32_t index) const;
    std::int32_t getFirstStopLayerIndex(std::int32_t designIndex) const;
    std::int32_t getCurrentStopLayerIndex() const { return mCurrentStopLayer; }
    void setCurrentStopLayer(std::int32_t index);
    bool isStopLayerMode() const { return mStopLayerMode; }
    // Where the hoop goes: the current stitch, or with the hoop-position
    // mode (outside stop-layer mode) the centre of the selection's box.
    void getHoopMovePosition(std::int32_t& x, std::int32_t& y) const;
    bool isHoopPosMode() const { return mHoopPosMode; }
    void setHoopPosMode(bool on);
    std::int32_t getCurrentStitch() const { return mCurrentStitch; }
    void setCurrentStitch(std::int32_t stitch);
    // Picks the stitch nearest to the point, preferring the current layer
    // (stop-layer mode) or the selected design within maxDistance.
    void selectStitchNear(std::int32_t x, std::int32_t y, double maxDistance);
    void setStopLayerMode(bool on);

    // Editing.
    UEPI::IDesign* addDesignFromStitches(
        UEPI::CIteratorAccess<UEPI::IStitchIterator*>& stitches, std::int32_t insertAfterId, bool withUndo);
    UEPI::IDesign* cloneDesign(UEPI::IDesign* design, bool withUndo);
    void removeDesign(UEPI::IDesign* design, bool withUndo);
    void removeDesignsByName(const char* name, bool withUndo);
    void clearDocument();
    // Replaces the basting design: along the hoop edge, or around the
    // designs on a grid of 60 units.
    void addBastingDesign(bool aroundHoop);
    void removeBastingDesign() { removeDesignsByName(kBastingName, false); }
    void centreDesignOnHoop(bool followHoop, UEPI::IDesign* design, bool withUndo);
    UEPI::ICombinedDesign* detachCombinedDesignForUndo();
    bool recordCombinedDesignReplacement(UEPI::ICombinedDesign* previous);
    bool ensureStitchCapacity(std::int32_t stitches);
    void acceptChanges();
    void cloneSelectedDesign();
    void groupDesigns(UEPI::IDesign* design, std::int32_t count, bool withUndo);
    void ungroupSelectedDesign(bool withUndo);
    // The low-memory exception to the exception manager, nothing without one.
    void reportLowMemory();
    void moveSelectedDesignInOrder(bool towardsFront);
    // Every design whose record is neither positioned nor has a first
    // point takes its box points from its box again.
    void resetBulletAndMarkerCollections();
    void changeStopLayerColor(UEPI::IStopLayer* layer, const UEPI::IThreadData* thread, bool withUndo);

    // Sizes, counts and positions over the whole document.
    // The boxes of every design but the basting design merged.
    void getDocumentBoundingBox(UEPI::CBoundingBox& box) const;
    // Coordinates of the design (none: of the whole, then also kept).
    std::int32_t getStitchCount(UEPI::IDesign* design = nullptr);
    std::int32_t countRealStitches(std::int32_t first, std::int32_t last) const;
    std::int32_t getFreeStitchCapacity() const;
    std::int32_t getStopLayerStitchCount(std::int32_t index) const;
    // Over the positions of every coordinate; the empty box for none.
    void getStopLayerBoundingBox(UEPI::IStopLayer* layer, UEPI::CBoundingBox& box) const;
    // The thread's colour, alpha 0; the cleared colour for none.
    static UIF::CUIFColor getStopLayerColor(UEPI::IStopLayer* layer);
    // 0 for none.
    static std::int32_t getStopLayerKind(const UEPI::IStopLayer* layer);
    static bool isStoneKind(std::int32_t kind);
    // Every stop layer a stone layer (true without layers); none: the whole.
    bool consistsOfStoneLayers(UEPI::IDesign* design = nullptr) const;
    std::int32_t getStopLayerOfStitch(std::int32_t stitch) const;
    std::int32_t getDesignOfStopLayer(std::int32_t index) const;
    std::int32_t getFirstStitchOfStopLayer(std::int32_t index) const;
    // (0, 0) for a coordinate that does not exist.
    void getStitchPosition(std::int32_t stitch, std::int32_t& x, std::int32_t& y) const;
    // The first stitch of the first pair of real stitches inside the hoop
    // from there on, or the search backwards; -1 when there is none.
    std::int32_t findStitchInsideHoop(std::int32_t from, bool forward) const;
    bool needsRecalculation() const;

    // Border reference points, offsets from the document box's corners.
    void getBorderRefStartPoint(std::int32_t& x, std::int32_t& y) const override;
    void getBorderRefEndPoint(std::int32_t& x, std::int32_t& y) const override;
    void setBorderRefStartPoint(std::int32_t x, std::int32_t y, bool relative) override;
    void setBorderRefEndPoint(std::int32_t x, std::int32_t y, bool relative) override;
    void placeBorderRefPointsAtTopStitch();

    // Loads the reader's design into the document (a new document with
    // replace); the design added, or false with none.
    bool addDesign(UEPI::IDesign*& design, bool replace, SDDI::CDeviceCatalogReader* source,
        const PCC::CCatalogNodePtr& node, std::int32_t position);
    // Asks with a preview, then removes the selection.
    void deleteSelectedDesign();
    // The attached hoop, else the first basic hoop the designs fit.
    void chooseHoopForDesign();
    // The stitch data of the design to the embroidery component, the hoop
    // to the stitch to go on from; true when the hoop was sent.
    bool sendStitchData(std::int32_t fromStitch);
    // The recalculation's handle, none when nothing started.
    UEPI::IUepStopWorkCB* recalculateStitches(UEPI::IUepProgressCB* progress, bool withUndo);
    // Every design takes up changed settings (its automatic trims).
    void applyDesignChanges();
    void refreshAfterDesignChange();
    void checkColorResequencing();
    bool canResequence() const { return mCanResequence; }
    bool resequenceColorLayers(bool withUndo);
    bool isResequenceMarkerCurrent() const;
    bool saveDesign(SERI::IOutputStreamer& writer);
    void resetFitsIntoHoop() { mCachedFitsIntoHoop = -1; }

    // A ZEL_THUMBNAIL picture of the design (none: the whole), 0 for the
    // thumbnail size; BMP or the kit's raw form. Under the document's lock.
    PARI::CParameterPtr renderThumbnail(std::int32_t width, std::int32_t height, UEPI::IDesign* design, bool asBmp);
    // Whether the heap budget can give what reading and drawing the node's
    // design file takes; a file it cannot is said (an Error line) and is to
    // be left unread.
    static bool designFitsTheHeap(const PCC::CCatalogNode* node);
    // The picture of a stored design, loaded into a combination of its own:
    // the document and its history stay as they are. None when it does not
    // load whole.
    PARI::CParameterPtr createThumbnail(SDDI::CDeviceCatalogReader* source, const PCC::CCatalogNodePtr& node,
        std::int32_t width, std::int32_t height, bool asBmp);

    // Transformations.
    bool isTransformationAllowed(std::int32_t operation) const;
    void transformSelectedDesign(std::int32_t operation, float value1, float value2, bool withUndo);

    // Undo.
    bool pushCommand(CCmdBaseDesign* command);
    void undo();
    void redo();
    void undoIfResequenceMarkerCurrent();
    void endStitchOut();
    void replaceCombinedDesign(UEPI::ICombinedDesign* design);
    void selectHoop(std::int32_t hoopId);
    std::int32_t getSelectedHoopId() const { return mSelectedHoopId; }
    // The hoop the model has just selected: only noted, not selected again.
    void setSelectedHoopId(std::int32_t hoopId) { mSelectedHoopId = hoopId; }
    // While a new document picks its hoop: that selection is no operator's
    // change to undo.
    bool isChoosingHoop() const { return mChoosingHoop; }

    // The snapshot of the design being stitched out. A failed write traces
    // and keeps the old file; restoring answers the hoop index, -1 for a
    // missing or foreign position file or a foreign design file.
    void writeSnapshot();
    void writeSnapshotPosition();
    std::int32_t restoreSnapshot();
    void applyHoopCentreOffset();
    bool consistsOfStoneLayersOnly() const;

    // A coordinate's position in design units (it comes as float bits).
    static void positionOf(const UEPI::IStitchCoord& coord, float& x, float& y);

    // Transformation records.
    CDesignTransformationShare* createTransformationShare(UEPI::IDesign* design);
    void syncTransformationShares();
    void pruneTransformationShares();
    // The record of the design (not counted), or null.
    CDesignTransformationShare* findShareOf(const UEPI::IDesign* design) const;
    const std::vector<CDesignTransformationShare*>& getTransformationShares() const { return mShares; }

    // Listeners and the change notification.
    void addDocumentListener(IUIEbyDesignCB* listener);
    void removeDocumentListener(IUIEbyDesignCB* listener);
    void updateInfoModels(bool restartRedrawTimer, std::int32_t reason);
    void notifyChanged(bool restartRedrawTimer, std::int32_t reason) { updateInfoModels(restartRedrawTimer, reason); }
    void setArtisticView(bool on);

private:
    // Makes a command with make() while the history can give up entries, then
    // records it.
    template <class TMake> bool recordCommand(TMake make);
    void refreshAfterSelectionChange();
    void dropUndoCopy(UEPI::ICombinedDesign* previous);
    void selectLayerDesign();
    void dropShare(const UEPI::IDesign* design);
    bool isInsideHoopCorners(const UEPI::CBoundingBox& box) const;
    void refreshAllModels();
    bool isCountedInsideHoop(const UEPI::IStitchCoord& coord) const;

    OMProtected mLock;
    std::vector<CDesignTransformationShare*> mShares;
    MMU::CRcPtr<UEPI::ICombinedDesign> mCombinedDesign;
    std::int32_t mSelectedHoopId = -1;
    bool mCanResequence = false;
    std::int32_t mCachedFitsIntoHoop = -1;
    bool mSourceIsFontFile = false;
    bool mHoopPosMode = false;
    bool mAutoCentre = false;
    bool mSourceIsReadOnly = false;
    bool mStopLayerMode = false;
    std::int32_t mHoopCentreX = 0;
    std::int32_t mHoopCentreY = 0;
    std::int32_t mBorderRefStartOffset[2] = { 0, 0 };
    std::int32_t mBorderRefEndOffset[2] = { 0, 0 };
    std::int32_t mCachedStitchCount = 0;
    // Shown with the trace observables; nothing writes it.
    TCSI::CObservableLong mSizeObservable;
    bool mPlacedInHoop = false;
    bool mChoosingHoop = false;
    std::int32_t mSelectedDesign = -1;
    std::int32_t mCurrentStitch = -1;
    std::int32_t mCurrentStopLayer = -1;
    // Never set here: no simplification is recorded for the stitch-out.
    bool mSimplifiedForStitchOut = false;
    CUICEbyModelHoop* mHoopModel = nullptr;
    CUndoRedoControl* mUndoControl = nullptr;
    std::vector<IUIEbyDesignCB*> mListeners;
    CCmdBaseDesign* mResequenceMarker = nullptr;
    IUICEbyDocumentModels* mModels = nullptr;
    IUICEbyDocumentDrawing* mDrawing = nullptr;
    EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender mStitchDataSender;
    EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender mHoopMoveSender;
    bool mReferenced = false;
    std::unique_ptr<CArtisticViewRedrawTimer> mRedrawTimer;
    CModelDesignPositioningSelectedDesignChanged* mPositioningChanged = nullptr;
    CModelDesignPositioningTransformation* mPositioningModel = nullptr;
    CUIActionBoundingBoxBulletSelector* mBulletSelector = nullptr;
    std::vector<CUIActionDesignPositioning*> mPositioningActions;

public:
    // ---- The screens' models, actions and drawing: nested classes in
    // cuicebycombineddesignmodels.h and cuicebycombineddesigndrawing.h, made
    // by the set-up step and dropped by terminate.
    class CViewModels;
    class CTextModel;
    class CModelDesignWidth;
    class CModelDesignHeight;
    class CModelDesignExtent;
    class CModelDesignExtentInch;
    class CModelStitchingTime;
    class CModelDesignSelector;
    class CModelStopLayerSelector;
    class CModelCurrentStopLayerThreadColor;
    class CModelCurrentStopLayerThreadCode;
    class CModelCurrentStopLayerThreadBrand;
    class CModelStopLayerMode;
    class CModelHoopPosMode;
    class CModelCanDeleteSelectedDesign;
    class CModelCanCloneSelectedDesign;
    class CModelHasMultipleStopLayers;
    class CModelHasDesign;
    class CModelSelectedDesignChanged;
    class CModelUndoCounter;
    class CModelRedoCounter;
    class CModelGroup;
    class CModelUngroup;
    class CActionCloneSelectedDesign;
    class CActionDeleteSelectedDesign;
    class CActionGroupSelectedDesign;
    class CActionUngroupSelectedDesign;
    class CActionMoveUpSelectedDesign;
    class CActionMoveDownSelectedDesign;
    class CActionUndo;
    class CActionRedo;
    class CActionResetTransformations;
    class CDrawer;
    class CCachedDrawing;

    // Null before the set-up step.
    CViewModels* getViewModels() const { return mViewModels; }
    UIF::CUIFPresentationModel* getIsLetteringDesignModel() const;
    CModelStopLayerSelector* getStopLayerSelector() const;
    // A new model of the kind for the screens (not referenced yet).
    CModelDesignTransformation* createDesignTransformationModel(std::int32_t kind, bool immediate);
    // The document's own picture: its drawer.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Every stop layer of every design through the mapping, the selection on
    // top; a null widget is an assertion.
    void drawDesigns(
        UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, bool useCache, bool greyOnly, bool smooth);
    // One design in colour; below 0 the hoop outline and then every design.
    void drawDesign(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t designIndex);
    // The stop layers of one design, also of one outside the document, in
    // the plain form: in their thread colours or grey.
    void drawPlainLayers(
        UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design, bool inColour);
    void clearCachedDrawings();
    std::size_t getCachedDrawingCount() const { return mCachedDrawings.size(); }
    // The hoop changed: whether the designs lie inside is asked again.
    void forgetInsideHoop() { mCachedFitsIntoHoop = -1; }

private:
    void createViewModels();
    void createCounterModels();
    void dropViewModels();
    void createDrawer();
    void dropDrawer();

    CViewModels* mViewModels = nullptr;
    CDrawer* mDrawer = nullptr;
    std::vector<CCachedDrawing*> mCachedDrawings;
};

} // namespace UICEby
