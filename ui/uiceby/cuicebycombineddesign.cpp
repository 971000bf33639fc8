/*
 * Holds the embroidery document being edited: the combined design, the selected design, layer and
 * stitch, the undo history and a transformation share for each design. An edit typically changes
 * the combined design, records a command, brings the shares in line with the designs and refreshes
 * the models; updateInfoModels then drops cached drawings and tells the listeners. Edits that
 * rebuild the whole combination, such as grouping, work on a clone while the previous design goes
 * into the history. Layer and stitch indexes run over the whole document, not over one design, and
 * stitch indexes count jumps too.
 */
#include "ui/uiceby/cuicebycombineddesign.h"

#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/iletteringdata.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istitchcoord.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "embroidery/uepi/iuepmgr.h"
#include "embroidery/uepi/stoplayerkind.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uiceby/ccmddesign.h"
#include "ui/uiceby/cdesignpositioningmodels.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/iuicebydocumentdrawing.h"
#include "ui/uiceby/iuicebydocumentmodels.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uici/uicioffscreen.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace UICEby {

namespace {

    // Each listener still registered when its turn comes: one that an
    // earlier one's change let go (a list's item model replaced) is freed.
    template <class TFn> void notifyEach(const std::vector<IUIEbyDesignCB*>& listeners, TFn fn)
    {
        // The loop runs over a copy because a callback may change the live vector and invalidate
        // its iterators. A listener added during the round waits for the next one.
        for (IUIEbyDesignCB* listener : std::vector<IUIEbyDesignCB*>(listeners))
            if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
                fn(listener);
    }

    namespace R = UICI::ParamReads;

    // What the heap gives a design while it is read and drawn, for each byte
    // of its file: some 80 bytes for each 2-byte stitch of an EXP file.
    constexpr std::uint64_t kDesignHeapPerFileByte = 40;

    // Basting along the hoop edge.
    constexpr std::int32_t kBastingAlongHoop = 2;

    // The fallback stands for a parameter that is missing, is not numeric or cannot be read as an
    // integer.
    std::int32_t intParameter(std::int32_t id, std::int32_t fallback)
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(id);
        const PARI::CVariant* value = R::value(valueParameter);
        std::int32_t number = fallback;
        return R::isNumeric(value) && value->readInt(number) ? number : fallback;
    }

    std::int32_t centreOf(std::int32_t low, std::int32_t high)
    {
        // The sum is taken in double so that two large coordinates cannot overflow. floor keeps
        // one rounding direction on both sides of zero: -3 and 0 give -2, where integer division
        // would give -1.
        return static_cast<std::int32_t>(std::floor((static_cast<double>(low) + high) / 2.0));
    }

    // Calls fn for each layer in order until it answers false. A null design or a missing iterator
    // means no call at all, so the starting values that callers set beforehand are their answers
    // for that case.
    template <class TFn> void forEachStopLayer(UEPI::IDesign* design, TFn fn)
    {
        if (design == nullptr)
            return;
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
        design->createStopLayerIterator(layers);
        if (!layers)
            return;
        while (UEPI::IStopLayer* layer = layers->getNext()) {
            if (!fn(layer))
                return;
        }
    }

    bool hasName(UEPI::IDesign* design, const char* name)
    {
        // A design without a name counts as one with an empty name.
        const char* own = design->getName();
        return std::strcmp(own != nullptr ? own : "", name) == 0;
    }

    // Stops at the first layer that is not stone. A design without layers answers false, unlike
    // consistsOfStoneLayers, which answers true for it.
    bool hasOnlyStoneLayers(UEPI::IDesign* design)
    {
        bool any = false;
        bool allStone = true;
        forEachStopLayer(design, [&](UEPI::IStopLayer* layer) {
            any = true;
            allStone = layer->isStoneLayer();
            return allStone;
        });
        return any && allStone;
    }

    std::int32_t stopLayerCountOf(UEPI::IDesign* design)
    {
        std::int32_t count = 0;
        forEachStopLayer(design, [&](UEPI::IStopLayer*) {
            ++count;
            return true;
        });
        return count;
    }

} // namespace

CUICEbyCombinedDesign::CUICEbyCombinedDesign()
    : mSizeObservable("itsICombinedDesign_Size", getTraceArea(), 0)
    , mUndoControl(new CUndoRedoControl())
{
    // This reference is given back in the destructor, after the history has been cleared.
    mUndoControl->addRef();
}

CUICEbyCombinedDesign::~CUICEbyCombinedDesign()
{
    dropViewModels();
    // The history goes first: its commands were built with pointers to this document and to its
    // shares, which are released further down.
    mUndoControl->clear();
    mUndoControl->release();
    mListeners.clear();
    for (CDesignTransformationShare* share : mShares)
        share->release();
    mShares.clear();
    mCombinedDesign.reset();
}

// Asks make for a command and, as long as it answers null, gives up the oldest history entry and
// asks again. When nothing is left to drop the answer is false; the edit itself stays in place but
// cannot be undone through this command. make may therefore run more than once and must have no
// other effect.
template <class TMake> bool CUICEbyCombinedDesign::recordCommand(TMake make)
{
    CCmdBaseDesign* command = make();
    while (command == nullptr) {
        if (!mUndoControl->dropOldest())
            return false;
        command = make();
    }
    return mUndoControl->addCommand(command);
}

bool CUICEbyCombinedDesign::create()
{
    // The document holds one reference to itself from here until terminate. The flag keeps a
    // second call of create from taking another.
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    createViewModels();
    // The positioning objects are made together, so the first one stands for the whole set and a
    // repeated create leaves them alone.
    if (mPositioningModel == nullptr) {
        UIF::assignReference(mPositioningModel, new CModelDesignPositioningTransformation(this));
        UIF::assignReference(mPositioningChanged, new CModelDesignPositioningSelectedDesignChanged(this));
        UIF::assignReference(mBulletSelector, new CUIActionBoundingBoxBulletSelector(this));
        for (auto operation : { CUIActionDesignPositioning::eResetPositioning, CUIActionDesignPositioning::eConfirm,
                 CUIActionDesignPositioning::eResetCollections, CUIActionDesignPositioning::ePop,
                 CUIActionDesignPositioning::ePush }) {
            auto* action = new CUIActionDesignPositioning(this, operation);
            action->addRef();
            // The vector holds a reference to each action, which terminate drops.
            mPositioningActions.push_back(action);
        }
    }
    if (mRedrawTimer == nullptr)
        mRedrawTimer = std::make_unique<CArtisticViewRedrawTimer>(*this);
    createCounterModels();
    return true;
}

// Null when the operation has no action, which is also the case before create and after terminate.
CUIActionDesignPositioning* CUICEbyCombinedDesign::getPositioningAction(std::int32_t operation) const
{
    for (CUIActionDesignPositioning* action : mPositioningActions) {
        if (action->getOperation() == operation)
            return action;
    }
    return nullptr;
}

CUIActionDesignPositioning* CUICEbyCombinedDesign::getResetBulletAndMarkerCollectionsAction() const
{
    return getPositioningAction(CUIActionDesignPositioning::eResetCollections);
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::restart()
{
    // Stopping first makes the delay count from the latest edit, so a quick series of edits ends
    // in one artistic redraw.
    stopTimer();
    startTimerOnce(kArtisticViewDelayMs);
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::onMessage(const MSGI::CMsgTimer& /*message*/)
{
    // Edits turn the artistic view off; this brings it back once the delay has run out.
    if (!CUICEbySettings::get().artisticView)
        mDocument.setArtisticView(true);
}

bool CUICEbyCombinedDesign::resolveRelations()
{
    if (UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance()) {
        // replaceCombinedDesign also builds the shares and refreshes the models, so the new design
        // is fully wired before the base class goes on.
        if (UEPI::ICombinedDesign* design = manager->createCombinedDesign())
            replaceCombinedDesign(design);
    }
    if (mCombinedDesign.get() == nullptr) {
        traceText(TCSI::eTraceError, "CUICEbyCombinedDesign: no UEPI::IUepMGR available!");
        return false;
    }
    return IUIThing::resolveRelations();
}

void CUICEbyCombinedDesign::initialize(UICI::CUIConfirmationTokenPtr token)
{
    if (mModels != nullptr)
        mModels->setCuttingToolState(true);
    IUIThing::initialize(token);
}

void CUICEbyCombinedDesign::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    if (mModels != nullptr)
        mModels->setCuttingToolState(false);
    IUIThing::deinitialize(token);
}

void CUICEbyCombinedDesign::terminate()
{
    dropViewModels();
    mRedrawTimer.reset();
    UIF::dropReference(mPositioningModel);
    UIF::dropReference(mPositioningChanged);
    UIF::dropReference(mBulletSelector);
    for (CUIActionDesignPositioning*& action : mPositioningActions)
        UIF::dropReference(action);
    mPositioningActions.clear();
    IUIThing::terminate();
    if (mReferenced) {
        // The flag is cleared before the release because that release may destroy this object;
        // nothing may touch a member after it.
        mReferenced = false;
        release();
    }
}

std::int32_t CUICEbyCombinedDesign::getDesignCount() const
{
    // The designs at the document's indexes: a group is one design here,
    // while the design model counts the designs inside it.
    if (mCombinedDesign.get() == nullptr)
        return 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator*> designs;
    mCombinedDesign->createDesignIterator(designs);
    return designs ? designs->getCount() : 0;
}

bool CUICEbyCombinedDesign::isEmpty() const
{
    // Empty means that no design stands at index 0; a combined design may well exist.
    return mCombinedDesign.get() == nullptr || mCombinedDesign->getDesignAt(0) == nullptr;
}

UEPI::IDesign* CUICEbyCombinedDesign::getDesignOrCombined(std::int32_t index) const
{
    if (mCombinedDesign.get() == nullptr)
        return nullptr;
    // A negative index stands for the whole combination, so an operation with no design selected
    // works on everything.
    if (index < 0)
        return mCombinedDesign.get();
    return mCombinedDesign->getDesignAt(index);
}

// Compares addresses, so a design taken from the combination before it was cloned is not found. -1
// means that the design is not at the top level of the current combination.
std::int32_t CUICEbyCombinedDesign::getDesignIndex(const UEPI::IDesign* design) const
{
    const std::int32_t count = getDesignCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (mCombinedDesign->getDesignAt(i) == design)
            return i;
    }
    return -1;
}

// A null design means the whole combination. With neither the box stays cleared. The second
// argument of getBoundingBox is false just for designs made up of stone layers alone.
void CUICEbyCombinedDesign::getDesignBoundingBox(UEPI::IDesign* design, UEPI::CBoundingBox& box) const
{
    box.clearBoundingBox();
    if (design == nullptr)
        design = mCombinedDesign.get();
    if (design == nullptr)
        return;
    design->getBoundingBox(box, !hasOnlyStoneLayers(design));
}

// An index past the end falls back to the last design, and -1 becomes 0 when there is one design,
// as that design is then the obvious choice. The comparison at the top uses the index as passed,
// before these adjustments.
void CUICEbyCombinedDesign::selectDesign(std::int32_t index)
{
    if (index == mSelectedDesign)
        return;
    const std::int32_t n = getDesignCount();
    if (index >= n)
        index = n - 1;
    if (index == -1 && n == 1)
        index = 0;
    // The selection is stored before the layer is set, because setCurrentStopLayer reads it and
    // corrects it when the layer lies in another design.
    mSelectedDesign = index;
    refreshAfterSelectionChange();
    setCurrentStopLayer(getFirstStopLayerIndex(mSelectedDesign));
    updateInfoModels(false, 0);
}

void CUICEbyCombinedDesign::refreshAfterSelectionChange()
{
    if (mModels == nullptr)
        return;
    // The selector shows designs counted from 1, and an empty text when none is selected.
    mModels->setDesignSelectorText(mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
    mModels->refreshSelectionModels();
}

std::int32_t CUICEbyCombinedDesign::getStopLayerCount() const { return stopLayerCountOf(mCombinedDesign.get()); }

UEPI::IStopLayer* CUICEbyCombinedDesign::getStopLayer(std::int32_t index) const
{
    if (mCombinedDesign.get() == nullptr || index < 0)
        return nullptr;
    return mCombinedDesign->getStopLayerAt(index);
}

// Adds up the layers of the designs in front: with 2, 3 and 1 layers, design 2 starts at layer 5.
// The answer is 0 for the first design, for a negative index and for an index past the end, so a
// caller that asks for the next design's start has to check the upper end itself.
std::int32_t CUICEbyCombinedDesign::getFirstStopLayerIndex(std::int32_t designIndex) const
{
    if (designIndex <= 0 || designIndex >= getDesignCount())
        return 0;
    std::int32_t first = 0;
    for (std::int32_t i = 0; i < designIndex; ++i)
        first += stopLayerCountOf(mCombinedDesign->getDesignAt(i));
    return first;
}

void CUICEbyCombinedDesign::setCurrentStopLayer(std::int32_t index)
{
    if (index == mCurrentStopLayer)
        return;
    const std::int32_t old = mCurrentStopLayer;
    const std::int32_t count = getStopLayerCount();
    // An index past the end becomes the last layer; in a document without layers it becomes -1.
    mCurrentStopLayer = index >= count ? count - 1 : index;
    if (mModels != nullptr) {
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
    }
    if (mSelectedDesign >= 0 && mCurrentStopLayer >= 0) {
        const std::int32_t n = getDesignCount();
        // Searching from the back, the first design that starts at or before the layer holds it.
        // With starts 0, 2 and 5, layer 4 belongs to design 1. Without a selected design the
        // selection stays as it is.
        for (std::int32_t d = n - 1; d >= 0; --d) {
            if (getFirstStopLayerIndex(d) <= mCurrentStopLayer) {
                if (d != mSelectedDesign) {
                    mSelectedDesign = d;
                    refreshAfterSelectionChange();
                }
                break;
            }
        }
    }
    // The stitch-out goes on from the chosen layer.
    mCurrentStitch = getFirstStitchOfStopLayer(mCurrentStopLayer);
    updateInfoModels(false, 0);
    // The listeners come last, when the layer, its design and the stitch already agree.
    notifyEach(mListeners, [&](IUIEbyDesignCB* listener) { listener->onStopLayerSelected(old, mCurrentStopLayer); });
}

// Makes the selected design follow the current layer, by the same search from the back as in
// setCurrentStopLayer. It does nothing when no design is selected, so a document handled as a
// whole stays that way.
void CUICEbyCombinedDesign::selectLayerDesign()
{
    if (mSelectedDesign < 0 || mCurrentStopLayer < 0)
        return;
    for (std::int32_t d = getDesignCount() - 1; d >= 0; --d) {
        if (getFirstStopLayerIndex(d) <= mCurrentStopLayer) {
            if (d != mSelectedDesign) {
                mSelectedDesign = d;
                refreshAfterSelectionChange();
            }
            return;
        }
    }
}

// Moves to a stitch and takes the layer and the design along. The index counts jumps as well as
// real stitches, over all layers of the document.
void CUICEbyCombinedDesign::setCurrentStitch(std::int32_t stitch)
{
    if (stitch == mCurrentStitch)
        return;
    mCurrentStitch = stitch;
    // The layer holding it: the first whose running coordinate total exceeds it.
    std::int32_t layer = -1;
    std::int32_t total = 0;
    std::int32_t index = 0;
    forEachStopLayer(mCombinedDesign.get(), [&](UEPI::IStopLayer* each) {
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
        each->createStitchIterator(coords);
        total += coords ? coords->getCount() : 0;
        // With layers of 100 and 50 coordinates, stitch 99 lies in layer 0 and stitch 100 in layer
        // 1, since a total of 100 does not exceed 100.
        if (total > stitch) {
            layer = index;
            return false;
        }
        ++index;
        return true;
    });
    // A stitch past the end finds no layer and leaves the current one. Within the same layer the
    // method is done here, so listeners hear of a change of layer but not of a mere change of
    // stitch.
    if (layer < 0 || layer == mCurrentStopLayer)
        return;
    const std::int32_t old = mCurrentStopLayer;
    mCurrentStopLayer = layer;
    if (mModels != nullptr) {
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
    }
    selectLayerDesign();
    // Drawings kept from before show the old layer in colour.
    clearCachedDrawings();
    notifyListeners();
    notifyEach(mListeners, [&](IUIEbyDesignCB* listener) { listener->onStopLayerSelected(old, mCurrentStopLayer); });
}

// Chooses the stitch closest to a point. One pass collects three candidates: the nearest of all,
// the nearest in the current layer and the nearest in the selected design. The mode decides which
// of the last two is preferred, and maxDistance how far away it may lie before the nearest of all
// wins. A point outside the hoop is ignored.
void CUICEbyCombinedDesign::selectStitchNear(std::int32_t x, std::int32_t y, double maxDistance)
{
    if (mCombinedDesign.get() == nullptr || (mHoopModel != nullptr && !mHoopModel->isInsideHoop(x, y)))
        return;
    struct CBest {
        std::int32_t index = -1;
        double distance = 0.0;
        std::int32_t layer = -1;
        void offer(std::int32_t i, double d, std::int32_t l)
        {
            // A later stitch wins a tie.
            if (index < 0 || d <= distance) {
                index = i;
                distance = d;
                layer = l;
            }
        }
    };
    CBest overall;
    CBest inLayer;
    CBest inDesign;
    std::vector<bool> real;
    std::int32_t coordIndex = 0;
    std::int32_t layerIndex = 0;
    const std::int32_t designs = getDesignCount();
    for (std::int32_t d = 0; d < designs; ++d) {
        forEachStopLayer(mCombinedDesign->getDesignAt(d), [&](UEPI::IStopLayer* layer) {
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
            layer->createStitchIterator(coords);
            while (UEPI::IStitchCoord* coord = coords ? coords->getNext() : nullptr) {
                const bool isReal = coord->isStitch();
                // Remembered for each coordinate, jumps included, so that the signed stitch count
                // further down needs no second pass.
                real.push_back(isReal);
                // Jumps advance the index but are not offered as a choice.
                if (isReal) {
                    float sx = 0.0F;
                    float sy = 0.0F;
                    positionOf(*coord, sx, sy);
                    const double dx = x - double { sx };
                    const double dy = y - double { sy };
                    // Squares are enough for comparing; the root is taken once, at the final
                    // choice.
                    const double dist = dx * dx + dy * dy;
                    overall.offer(coordIndex, dist, layerIndex);
                    if (layerIndex == mCurrentStopLayer)
                        inLayer.offer(coordIndex, dist, layerIndex);
                    if (d == mSelectedDesign)
                        inDesign.offer(coordIndex, dist, layerIndex);
                }
                ++coordIndex;
            }
            ++layerIndex;
            return true;
        });
    }
    const CBest& preferred = mStopLayerMode ? inLayer : inDesign;
    const bool overallInside = mStopLayerMode ? overall.layer == mCurrentStopLayer
                                              : overall.index == inDesign.index && inDesign.index >= 0;
    // With a maxDistance of 20, a preferred stitch 15 away wins even if another design has one 5
    // away. At 25 away it loses to the nearest of all. Without a preferred candidate, for instance
    // when no design is selected, the nearest of all is taken directly.
    const bool takeOverall
        = preferred.index < 0 || overallInside || maxDistance <= std::sqrt(preferred.distance);
    const std::int32_t chosen = takeOverall ? overall.index : preferred.index;
    if (chosen >= 0 && chosen != mCurrentStitch) {
        const std::int32_t old = mCurrentStitch;
        const std::int32_t low = std::min(old, chosen);
        const std::int32_t high = std::max(old, chosen);
        // Counts the real stitches after the lower index up to and including the higher one. From
        // 4 to 9 with a jump at 6 these are 5, 7, 8 and 9, so the count is 4; going back from 9 to
        // 4 it is -4.
        std::int32_t count = 0;
        for (std::int32_t i = low + 1; i <= high && i < static_cast<std::int32_t>(real.size()); ++i)
            count += (i >= 0 && real[static_cast<std::size_t>(i)]) ? 1 : 0;
        if (chosen < old)
            count = -count;
        // The listeners hear of the step first; setCurrentStitch may then tell them of a new
        // layer.
        notifyEach(mListeners, [&](IUIEbyDesignCB* listener) { listener->onStitchSelected(old, chosen, count); });
        setCurrentStitch(chosen);
        updateInfoModels(false, 0);
    }
    // Runs even when the choice did not move the current stitch.
    if (CDesignTransformationShare* share = findShareOf(getSelectedDesign()))
        share->markNeedlePoint();
}

// Turns working on single layers on or off. Layer mode and hoop position mode exclude each other,
// so switching this on ends the other. Switching it off also drops the selection to -1; methods
// that want a certain design selected afterwards must call selectDesign after this one.
void CUICEbyCombinedDesign::setStopLayerMode(bool on)
{
    if (on == mStopLayerMode)
        return;
    mStopLayerMode = on;
    if (mModels != nullptr)
        mModels->refreshStopLayerModeText();
    if (on && mHoopPosMode) {
        mHoopPosMode = false;
        if (mModels != nullptr)
            mModels->notifyHoopPosMode();
        updateInfoModels(false, 0);
    } else if (!on) {
        selectDesign(-1);
    }
    updateInfoModels(false, 0);
}

// Gives the point the hoop should move to: the centre of the selected design's box in hoop
// position mode, otherwise the current stitch.
void CUICEbyCombinedDesign::getHoopMovePosition(std::int32_t& x, std::int32_t& y) const
{
    x = y = 0;
    if (mCombinedDesign.get() == nullptr)
        return;
    if (!mHoopPosMode || mStopLayerMode) {
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
        mCombinedDesign->createStitchIterator(stitches);
        std::int32_t index = 0;
        while (UEPI::IStitchCoord* coord = stitches ? stitches->getNext() : nullptr) {
            // A current stitch of -1, or one past the end, matches nothing and leaves the position
            // at 0, 0.
            if (index++ == mCurrentStitch) {
                float fx = 0.0F;
                float fy = 0.0F;
                positionOf(*coord, fx, fy);
                x = static_cast<std::int32_t>(fx);
                y = static_cast<std::int32_t>(fy);
                return;
            }
        }
        return;
    }
    UEPI::CBoundingBox box;
    getDesignBoundingBox(getSelectedDesign(), box);
    x = centreOf(box.minX, box.maxX);
    y = centreOf(box.minY, box.maxY);
}

void CUICEbyCombinedDesign::setHoopPosMode(bool on)
{
    if (on == mHoopPosMode)
        return;
    mHoopPosMode = on;
    if (mModels != nullptr)
        mModels->notifyHoopPosMode();
    // Ends layer mode. If layer mode was on, this also drops the design selection.
    if (on)
        setStopLayerMode(false);
    updateInfoModels(false, 0);
}

bool CUICEbyCombinedDesign::canDeleteSelectedDesign() const
{
    // The detailed layer display allows deleting as soon as there is a design. Otherwise one must
    // be selected and another one must remain.
    if (CUICEbySettings::get().detailedStopLayerDisplay)
        return !isEmpty();
    return mSelectedDesign >= 0 && getDesignCount() >= 2;
}

bool CUICEbyCombinedDesign::isInsideHoopCorners(const UEPI::CBoundingBox& box) const
{
    // Requires a hoop model; fitsIntoHoop checks that before it calls this.
    return mHoopModel->isInsideHoop(box.minX, box.minY) && mHoopModel->isInsideHoop(box.maxX, box.minY)
        && mHoopModel->isInsideHoop(box.minX, box.maxY) && mHoopModel->isInsideHoop(box.maxX, box.maxY);
}

// Tells whether the document can be sewn in the selected hoop. A quick test of the box corners
// comes first, and the stitches are walked when that fails. Without a selected hoop the answer is
// false and is not remembered.
bool CUICEbyCombinedDesign::fitsIntoHoop()
{
    if (mHoopModel == nullptr || !mHoopModel->isHoopSelected() || mCombinedDesign.get() == nullptr)
        return false;
    // 0 and 1 are remembered answers, and -1 means unknown. updateInfoModels sets it back to -1
    // when it is told that the design changed.
    if (mCachedFitsIntoHoop == 0 || mCachedFitsIntoHoop == 1)
        return mCachedFitsIntoHoop == 1;
    UEPI::CBoundingBox box;
    getDesignBoundingBox(nullptr, box);
    bool inside = isInsideHoopCorners(box);
    // A corner of the box outside the hoop proves nothing yet, as no stitch need lie there. The
    // real stitches decide.
    if (!inside) {
        inside = true;
        const std::int32_t n = getDesignCount();
        for (std::int32_t d = 0; d < n && inside; ++d) {
            UEPI::IDesign* design = mCombinedDesign->getDesignAt(d);
            // Basting stitches do not count against the fit in this walk.
            if (design == nullptr || hasName(design, kBastingName))
                continue;
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
            design->createStitchIterator(stitches);
            if (!stitches)
                continue;
            while (UEPI::IStitchCoord* coord = stitches->getNext()) {
                if (!coord->isStitch())
                    continue;
                float x = 0.0F;
                float y = 0.0F;
                positionOf(*coord, x, y);
                if (!mHoopModel->isInsideHoop(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) {
                    inside = false;
                    break;
                }
            }
        }
    }
    mCachedFitsIntoHoop = inside ? 1 : 0;
    return inside;
}

// getPosition hands out the bit patterns of two floats in integers. They are reinterpreted, not
// converted: 0x3F800000 is 1.0F, while a plain conversion would give a number above a billion.
void CUICEbyCombinedDesign::positionOf(const UEPI::IStitchCoord& coord, float& x, float& y)
{
    std::uint32_t rawX = 0;
    std::uint32_t rawY = 0;
    coord.getPosition(rawX, rawY);
    x = std::bit_cast<float>(rawX);
    y = std::bit_cast<float>(rawY);
}

bool CUICEbyCombinedDesign::isSelectedDesignTransformed() const
{
    const CDesignTransformationShare* share = findShareOf(getSelectedDesign());
    // Without a share nothing is known about the design, so it counts as transformed.
    if (share == nullptr)
        return true;
    // Percentages pass through float arithmetic, so a value within 0.001 of 100 counts as
    // unscaled. Angle and position are compared exactly.
    const auto near100 = [](float v) { return std::fabs(v - 100.0F) <= 0.001F; };
    const bool plain = !share->isMirroredHorizontally() && !share->isMirroredVertically()
        && share->getPositionX() == 0 && share->getPositionY() == 0 && share->getAngle() == 0.0F
        && near100(share->getUniformPercent()) && near100(share->getWidthPercent())
        && near100(share->getHeightPercent()) && share->getLetteringBend() == 0.0
        && share->getLetteringSpacing() == 0 && share->getRecalculationSettings().factor == 1.0F
        && !share->getRecalculationSettings().forced;
    return !plain;
}

// Adds a design built from loose stitches and gives it a share. The answer is null when there is
// no document or no design came out, and nothing is recorded then. The models and the listeners
// are not told from here; that is left to the caller.
UEPI::IDesign* CUICEbyCombinedDesign::addDesignFromStitches(
    UEPI::CIteratorAccess<UEPI::IStitchIterator*>& stitches, std::int32_t insertAfterId, bool withUndo)
{
    if (mCombinedDesign.get() == nullptr)
        return nullptr;
    UEPI::IDesign* design = mCombinedDesign->addDesignFromStitches(stitches, insertAfterId);
    if (design == nullptr)
        return nullptr;
    if (withUndo)
        recordCommand([&] { return new CCmdAddDesign(this, design, insertAfterId); });
    createTransformationShare(design);
    return design;
}

UEPI::IDesign* CUICEbyCombinedDesign::cloneDesign(UEPI::IDesign* design, bool withUndo)
{
    if (mCombinedDesign.get() == nullptr || design == nullptr)
        return nullptr;
    // The source is named by its id from here on, in the copy as well as in the undo command.
    const std::int32_t sourceId = design->getId();
    UEPI::IDesign* clone = mCombinedDesign->cloneDesign(sourceId, 0);
    if (clone == nullptr)
        return nullptr;
    if (withUndo)
        recordCommand([&] { return new CCmdAddDesign(this, clone, sourceId); });
    createTransformationShare(clone)->updatePosition(true, true);
    // The clone belongs to the whole as well, so the share of the whole takes up its position
    // again.
    if (CDesignTransformationShare* whole = findShareOf(mCombinedDesign.get()))
        whole->updatePosition(true, true);
    if (mModels != nullptr) {
        mModels->setDesignSelectorText(mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
        mModels->refreshStopLayerModeText();
        mModels->refreshSelectionModels();
    }
    return clone;
}

void CUICEbyCombinedDesign::removeDesign(UEPI::IDesign* design, bool withUndo)
{
    if (design == nullptr || mCombinedDesign.get() == nullptr)
        return;
    // Removing the whole combination is the same as clearing the document; no command is recorded
    // for it, even with withUndo.
    if (design == mCombinedDesign.get()) {
        clearDocument();
        return;
    }
    // Keeps the design alive after the combination lets go of it, because dropping its share and
    // building the undo command still use it.
    MMU::CRcPtr<UEPI::IDesign> held(design);
    if (!mCombinedDesign->removeDesign(design->getId()))
        return;
    dropShare(design);
    std::int32_t index = mSelectedDesign - 1;
    std::int32_t placeId = -1;
    if (index < 0) {
        index = 0;
    } else if (UEPI::IDesign* before = mCombinedDesign->getDesignAt(index)) {
        placeId = before->getId();
    }
    if (withUndo)
        recordCommand([&] { return new CCmdRemoveDesign(this, design, placeId); });
    // Layer mode goes off first: leaving it selects -1 and would undo the selection made by the
    // next line.
    setStopLayerMode(false);
    selectDesign(index);
    if (mModels != nullptr) {
        mModels->setDesignSelectorText(mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
        mModels->refreshStopLayerModeText();
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
        mModels->refreshSelectionModels();
    }
    updateInfoModels(true, 0);
}

// Removes the designs that carry the name, and also single-layer designs whose thread brand equals
// it.
void CUICEbyCombinedDesign::removeDesignsByName(const char* name, bool withUndo)
{
    if (name == nullptr || mCombinedDesign.get() == nullptr)
        return;
    bool removed = true;
    // Each removal shifts the indexes and the count, so the search starts over after it and ends
    // with a round that finds no match.
    while (removed) {
        removed = false;
        const std::int32_t n = getDesignCount();
        for (std::int32_t i = 0; i < n; ++i) {
            UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
            if (design == nullptr)
                continue;
            bool match = hasName(design, name);
            if (!match && stopLayerCountOf(design) == 1) {
                forEachStopLayer(design, [&](UEPI::IStopLayer* layer) {
                    const UEPI::IThreadData* thread = layer->getThreadData();
                    match = thread != nullptr && thread->getBrand() != nullptr && std::strcmp(thread->getBrand(), name) == 0;
                    // There is just one layer here, so the walk can stop after it.
                    return false;
                });
            }
            if (match) {
                removeDesign(design, withUndo);
                removed = true;
                break;
            }
        }
    }
}

// Empties the document and forgets the selection, the shares and the border points. The undo
// history is left alone; a caller that wants it gone, like addDesign when it replaces the content,
// clears it separately.
void CUICEbyCombinedDesign::clearDocument()
{
    if (mCombinedDesign.get() != nullptr)
        mCombinedDesign->clear();
    for (CDesignTransformationShare* share : mShares)
        share->release();
    mShares.clear();
    // -2 differs from each index that selectDesign is given here, -1 included, so the next
    // selection is not mistaken for an unchanged one and runs in full.
    mSelectedDesign = -2;
    mCurrentStopLayer = -1;
    mCurrentStitch = -1;
    mCachedFitsIntoHoop = -1;
    mBorderRefStartOffset[0] = mBorderRefStartOffset[1] = 0;
    mBorderRefEndOffset[0] = mBorderRefEndOffset[1] = 0;
    refreshAfterSelectionChange();
    updateInfoModels(true, 0);
}

namespace {

    constexpr std::int32_t kBastingGrid = 60;
    constexpr std::int32_t kBastingSearchStep = 20;
    constexpr std::int32_t kBastingSearchSteps = 100;

} // namespace

// Adds a basting line, either along the hoop edge or as a frame around the designs, and replaces
// the previous one. The change is not recorded in the history. Without the hoop data it needs, the
// method returns after the old basting has already gone.
void CUICEbyCombinedDesign::addBastingDesign(bool aroundHoop)
{
    if (mCombinedDesign.get() == nullptr)
        return;
    // The old basting must go before the box is measured, because its stitches would widen the
    // frame with each call.
    removeDesignsByName(kBastingName, false);
    UEPI::IDesign* design = nullptr;
    if (aroundHoop) {
        if (mHoopModel == nullptr)
            return;
        MMU::CRcPtr<UEPI::IStitchIterator> edge = mHoopModel->createBastingStitches(kBastingGrid);
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(edge.get());
        design = mCombinedDesign->addDesignFromStitches(access, -1);
    } else {
        std::int32_t hoopW = 0;
        std::int32_t hoopH = 0;
        if (mHoopModel == nullptr || !mHoopModel->getHoopSize(hoopW, hoopH))
            return;
        UEPI::CBoundingBox box;
        getDesignBoundingBox(nullptr, box);
        // The frame is widened to whole cells of 60. For a box from 100 to 300, w is 260, left is
        // 100 - 19 - 30 = 51 and right is 51 + 5 * 60 = 351, so 49 units are free on the left and
        // 51 on the right. The height works in the same way.
        const std::int32_t w = box.maxX - box.minX + kBastingGrid;
        std::int32_t left = box.minX + ((w + 1) % kBastingGrid - kBastingGrid) / 2 - kBastingGrid / 2;
        std::int32_t right = left + ((w + 1) / kBastingGrid + 1) * kBastingGrid;
        const std::int32_t h = box.maxY - box.minY + kBastingGrid;
        const std::int32_t bottom = box.minY + ((h + 1) % kBastingGrid - kBastingGrid) / 2 - kBastingGrid / 2;
        const std::int32_t top = bottom + ((h + 1) / kBastingGrid + 1) * kBastingGrid;
        // The sides are kept within 1 and hoopW - 1. Top and bottom are not limited here; on those
        // edges points outside the hoop are moved inwards by search.
        left = std::max(left, 1);
        right = std::min(right, hoopW - 1);
        const std::int32_t middle = hoopH / 2;

        auto* points = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(points);
        const auto inside = [&](std::int32_t x, std::int32_t y) { return mHoopModel->isInsideHoop(x, y); };
        const auto addIfInside = [&](std::int32_t x, std::int32_t y) {
            if (!inside(x, y))
                return false;
            points->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
            return true;
        };
        // From an edge point outside the hoop towards the middle line.
        const auto search = [&](std::int32_t x, std::int32_t edgeY, std::int32_t& foundY) {
            // Tries up to 101 points, 20 units apart, beginning one step inside the edge: for an
            // edge at 900 above the middle these are 880, 860 and so on. False means that this
            // column has no point in the hoop within that reach.
            const std::int32_t step = edgeY > middle ? -kBastingSearchStep : kBastingSearchStep;
            for (std::int32_t k = 0; k <= kBastingSearchSteps; ++k) {
                const std::int32_t y = edgeY + step * (k + 1);
                if (inside(x, y)) {
                    foundY = y;
                    return true;
                }
            }
            return false;
        };
        // The frame is sewn as one line: up the left side, along the top, down the right side and
        // back along the bottom. On the two sides a point outside the hoop is left out rather than
        // moved.
        addIfInside(left, bottom);
        for (std::int32_t y = bottom + kBastingGrid; y <= top; y += kBastingGrid)
            addIfInside(left, y);
        for (std::int32_t x = left; x < right;) {
            x = std::min(x + kBastingGrid, hoopW - 1);
            // A point inside the hoop is added at once; the rest of the loop body deals with
            // columns whose top point lies outside.
            if (addIfInside(x, top))
                continue;
            // A step that went past the right side is not searched for a replacement.
            if (x > right)
                break;
            std::int32_t y = 0;
            if (search(x, top, y))
                points->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
            if (x >= hoopW - 1)
                break;
        }
        for (std::int32_t y = top - kBastingGrid; y >= bottom; y -= kBastingGrid)
            addIfInside(right, y);
        bool any = false;
        float lastX = 0.0F;
        float lastY = 0.0F;
        // x is lowered before use, since the right side already has its point at the bottom when
        // that lies in the hoop.
        for (std::int32_t x = right; x > left;) {
            x -= kBastingGrid;
            std::int32_t y = bottom;
            if (!inside(x, y) && !search(x, bottom, y))
                continue;
            points->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
            any = true;
            lastX = static_cast<float>(x);
            lastY = static_cast<float>(y);
        }
        // The last point is sewn twice, provided that the bottom edge produced a point.
        if (any)
            points->addStitch(lastX, lastY, 0);
        design = mCombinedDesign->addDesignFromStitches(access, -1);
    }
    if (design == nullptr)
        return;
    // The name is what removeDesignsByName, fitsIntoHoop, getDocumentBoundingBox and
    // transformSelectedDesign recognise the basting by.
    design->setName(kBastingName);
    // Gives the first layer a dark grey thread and stops there.
    forEachStopLayer(design, [](UEPI::IStopLayer* layer) {
        if (UEPI::IThreadData* thread = layer->getThreadData()) {
            thread->setRed(70);
            thread->setGreen(70);
            thread->setBlue(70);
            thread->setBrand("BastingMarker");
            thread->setCode("1");
        }
        return false;
    });
    createTransformationShare(design);
    if (mModels != nullptr) {
        mModels->refreshStopLayerModeText();
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
    }
    updateInfoModels(true, 0);
}

// Moves a design, or the whole combination for null, to the centre of the hoop. With followHoop,
// and if the source allows it, the design instead moves by as much as the hoop centre has moved,
// which keeps its place relative to the hoop.
void CUICEbyCombinedDesign::centreDesignOnHoop(bool followHoop, UEPI::IDesign* design, bool withUndo)
{
    if (mHoopModel == nullptr || !mHoopModel->isHoopSelected() || mCombinedDesign.get() == nullptr)
        return;
    if (design == nullptr)
        design = mCombinedDesign.get();
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    mHoopModel->getHoopCentre(cx, cy);
    UEPI::CBoundingBox box;
    getDesignBoundingBox(design, box);
    std::int32_t dx = cx - centreOf(box.minX, box.maxX);
    std::int32_t dy = cy - centreOf(box.minY, box.maxY);
    // Example: if the stored centre was (500, 500) and the new hoop has (700, 500), the design
    // moves by 200 and 0, however far it lies from the centre. Documents of stone layers alone,
    // font files and read-only sources are centred by their box.
    if (followHoop && mAutoCentre && !hasOnlyStoneLayers(mCombinedDesign.get()) && !mSourceIsFontFile
        && !mSourceIsReadOnly) {
        dx = cx - mHoopCentreX;
        dy = cy - mHoopCentreY;
    } else {
        // The two source flags hold back following once. They are cleared here, so a later change
        // of hoop may follow.
        mSourceIsFontFile = false;
        mSourceIsReadOnly = false;
    }
    // The new centre is stored even when no move is needed, as the next following step is measured
    // from it.
    mHoopCentreX = cx;
    mHoopCentreY = cy;
    if (dx == 0 && dy == 0)
        return;
    CDesignTransformationShare* share = findShareOf(design);
    if (share == nullptr)
        share = createTransformationShare(design);
    // The command is built before the share changes, in the same order as in
    // transformSelectedDesign.
    if (withUndo)
        recordCommand([&] {
            return new CCmdTransformDesign(this, share, 4, static_cast<float>(dx), static_cast<float>(dy));
        });
    share->applyTransformation(4, static_cast<float>(dx), static_cast<float>(dy));
    // On the first placement the shares are left as they are. For later moves their positions are
    // brought up to date: all shares when the whole moved, otherwise the one concerned.
    if (mPlacedInHoop) {
        if (design == mCombinedDesign.get()) {
            for (CDesignTransformationShare* each : mShares)
                each->updatePosition(false, true);
        } else {
            share->updatePosition(false, true);
        }
    }
    mPlacedInHoop = true;
    updateInfoModels(true, 0);
}

// Replaces the document by a clone and returns the previous design for the history. The caller
// owns one reference to the result and must pass it to recordCombinedDesignReplacement or
// dropUndoCopy, or release it. Null means that no copy was made and the document still works on
// its own design. Design pointers obtained before this call belong to the previous design, so they
// have to be looked up again by id or index.
UEPI::ICombinedDesign* CUICEbyCombinedDesign::detachCombinedDesignForUndo()
{
    if (mCombinedDesign.get() == nullptr)
        return nullptr;
    // The history's own copies count as room: ensureStitchCapacity drops them.
    const std::int32_t need = mCombinedDesign->getStitchCount();
    // The clone needs as many stitches again as the document has. If there is no room for that,
    // the caller goes on without undo.
    if (getFreeStitchCapacity() < need || !mUndoControl->ensureStitchCapacity(need))
        return nullptr;
    auto* copy = dynamic_cast<UEPI::ICombinedDesign*>(mCombinedDesign->clone(false));
    if (copy == nullptr) {
        traceText(TCSI::eTraceWarning, "Could not clone Design " + std::to_string(mCombinedDesign->getId()));
        return nullptr;
    }
    // The extra reference must be taken before the assignment, which gives up the document's own.
    UEPI::ICombinedDesign* previous = mCombinedDesign.get();
    previous->addRef();
    mCombinedDesign = copy;
    // Shares are found by the address of their design, and the clone has new designs: the old
    // shares go and fresh ones are made.
    pruneTransformationShares();
    syncTransformationShares();
    return previous;
}

// Puts the previous design into the history and gives up the reference from
// detachCombinedDesignForUndo.
bool CUICEbyCombinedDesign::recordCombinedDesignReplacement(UEPI::ICombinedDesign* previous)
{
    if (previous == nullptr) {
        // A change that cannot be undone clears the history, because older commands would then
        // meet a document in a state they do not know.
        mUndoControl->clear();
        return false;
    }
    const bool recorded = recordCommand([&] { return new CCmdReplaceCombinedDesign(this, previous); });
    previous->release();
    return recorded;
}

bool CUICEbyCombinedDesign::ensureStitchCapacity(std::int32_t stitches)
{
    return mUndoControl->ensureStitchCapacity(stitches);
}

// Ends an editing step: whether the colours can be regrouped is worked out afresh and the document
// is written as a snapshot, which endStitchOut can restore.
void CUICEbyCombinedDesign::acceptChanges()
{
    mSimplifiedForStitchOut = false;
    checkColorResequencing();
    writeSnapshot();
}

bool CUICEbyCombinedDesign::consistsOfStoneLayersOnly() const { return hasOnlyStoneLayers(mCombinedDesign.get()); }

void CUICEbyCombinedDesign::moveSelectedDesignInOrder(bool towardsFront)
{
    UEPI::IDesign* design = getSelectedDesign();
    if (design == nullptr || !mCombinedDesign->moveDesign(design->getId(), towardsFront))
        return;
    // The command gets the id, which stays valid when the order changes.
    const std::int32_t id = design->getId();
    recordCommand([&] { return new CCmdMoveLayerDesign(this, id, towardsFront); });
    updateInfoModels(true, 0);
    // Read before layer mode is left, because that may set the selection to -1. The index then
    // moves by one, so the same design stays selected: design 2 moved to the front becomes design
    // 1.
    const std::int32_t selected = mSelectedDesign;
    setStopLayerMode(false);
    selectDesign(towardsFront ? selected - 1 : selected + 1);
    refreshAllModels();
}

void CUICEbyCombinedDesign::reportLowMemory()
{
    // Without an existing exception manager the report is dropped; none is created for it.
    EXMI::IExmMGR* manager = EXMI::IExmMGR::peekInstance();
    if (manager != nullptr)
        manager->raiseException(new EXMI::CZEL_LowMemory());
}

// Clones the selection and finds a free place for the clone in the hoop. It continues the step
// between the previous design and the source if that fits, otherwise it tries places beside the
// old content, and at last the hoop centre. The move is part of adding the clone, so it gets no
// undo step of its own.
void CUICEbyCombinedDesign::cloneSelectedDesign()
{
    if (isEmpty())
        return;
    UEPI::IDesign* source = getSelectedDesign();
    // Room is made before anything changes; if the history cannot give enough, the document stays
    // as it was.
    if (!mUndoControl->ensureStitchCapacity(source->getStitchCount())) {
        reportLowMemory();
        return;
    }
    // Measured before cloning, since the places beside the old content are derived from this box.
    UEPI::CBoundingBox before;
    getDesignBoundingBox(nullptr, before);
    const std::int32_t sourceId = source->getId();
    UEPI::IDesign* clone = mCombinedDesign->cloneDesign(sourceId, 0);
    if (clone == nullptr) {
        reportLowMemory();
        return;
    }
    recordCommand([&] { return new CCmdAddDesign(this, clone, sourceId); });
    setStopLayerMode(false);
    // The clone stands at the end of the order.
    selectDesign(getDesignCount() - 1);
    if (mModels != nullptr) {
        mModels->setDesignSelectorText(mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
        mModels->refreshStopLayerModeText();
        mModels->refreshSelectionModels();
    }
    CDesignTransformationShare* share = createTransformationShare(clone);
    std::int32_t w = 0;
    std::int32_t h = 0;
    // Without a hoop size there is nothing to place the clone in, so it stays exactly on its
    // source.
    if (mHoopModel == nullptr || !mHoopModel->getHoopSize(w, h)) {
        updateInfoModels(true, 0);
        return;
    }
    UEPI::CBoundingBox b;
    getDesignBoundingBox(clone, b);
    const UEPI::CBoundingBox& c = before;
    const auto boxOf = [&](UEPI::IDesign* d) {
        UEPI::CBoundingBox box;
        getDesignBoundingBox(d, box);
        return box;
    };
    // The design before the source in the order (the last one for the whole).
    const std::int32_t sourceIndex = source == mCombinedDesign.get() ? getDesignCount() - 1 : getDesignIndex(source);
    UEPI::IDesign* p = sourceIndex > 0 ? mCombinedDesign->getDesignAt(sourceIndex - 1) : nullptr;
    UEPI::IDesign* q = sourceIndex > 1 ? mCombinedDesign->getDesignAt(sourceIndex - 2) : nullptr;
    if (source == mCombinedDesign.get()) {
        p = getDesignCount() >= 2 ? mCombinedDesign->getDesignAt(getDesignCount() - 2) : nullptr;
        q = getDesignCount() >= 3 ? mCombinedDesign->getDesignAt(getDesignCount() - 3) : nullptr;
    }
    std::int32_t dx = 0;
    // The starting offer is one clone height towards lower y.
    std::int32_t dy = -b.getHeight();
    // True when the shifted clone would leave the hoop, or when it would pass the edge of the old
    // content in the direction of its vertical move.
    const auto leaves = [&](std::int32_t sx, std::int32_t sy) {
        if (b.minX + sx < 0 || b.maxX + sx > w || b.minY + sy < 0 || b.maxY + sy > h)
            return true;
        return (sy > 0 && b.maxY + sy > c.maxY) || (sy < 0 && b.minY + sy < c.minY);
    };
    // Repeats the last step, so that a row of clones goes on evenly: with the previous design at x
    // 0 and the source at x 100, the clone goes 100 further. If that leaves the allowed area, the
    // step before it is tried, from q to p.
    if (p != nullptr) {
        const UEPI::CBoundingBox sb = boxOf(source);
        const UEPI::CBoundingBox pb = boxOf(p);
        dx = sb.minX - pb.minX;
        dy = sb.maxY - pb.maxY;
        if (leaves(dx, dy) && q != nullptr) {
            const UEPI::CBoundingBox qb = boxOf(q);
            dx = pb.minX - qb.minX;
            dy = pb.maxY - qb.maxY;
        }
    }
    UEPI::CBoundingBox e { b.minX + dx, b.maxX + dx, b.minY + dy, b.maxY + dy };
    // Moves the candidate so that its left edge and its upper y edge lie at the given values; its
    // size stays.
    const auto place = [&](std::int32_t minX, std::int32_t maxY) {
        const std::int32_t wx = e.maxX - e.minX;
        const std::int32_t hy = e.maxY - e.minY;
        e = { minX, minX + wx, maxY - hy, maxY };
    };
    // The four tests run in order and each sees the result of the one before. Too far right: a new
    // row below the old content, from its left edge. Too far left: the same row, ending at its
    // right edge. Beyond either y limit: to the right of the old content, in line with its lower
    // or its upper edge.
    if (e.maxX > w)
        place(c.minX, c.minY);
    if (e.minX < 0)
        place(c.maxX - (e.maxX - e.minX), c.minY);
    if (e.maxY > h)
        place(c.maxX, c.minY + (e.maxY - e.minY));
    if (e.minY < 0)
        place(c.maxX, c.maxY);
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    // If no place fits, the centre of the clone goes to the centre of the hoop.
    if (e.minX < 0 || e.maxX > w || e.minY < 0 || e.maxY > h) {
        ox = w / 2 - centreOf(b.minX, b.maxX);
        oy = h / 2 - centreOf(b.minY, b.maxY);
    } else {
        ox = e.minX - b.minX;
        oy = e.maxY - b.maxY;
    }
    // With no offset the clone would hide its source exactly, so it is moved by 100 towards lower
    // y.
    if (ox == 0 && oy == 0)
        oy = -100;
    UEPI::CTransformation move;
    move.translate(ox, oy);
    // The design is transformed directly, so its share has to read the new position afterwards.
    clone->transform(move);
    share->updatePosition(true, true);
    if (CDesignTransformationShare* whole = findShareOf(mCombinedDesign.get()))
        whole->updatePosition(true, true);
    updateInfoModels(true, 0);
}

void CUICEbyCombinedDesign::dropUndoCopy(UEPI::ICombinedDesign* previous)
{
    // Nothing changed: the document goes back to its own design.
    if (previous == nullptr)
        return;
    // The document takes its own reference to the previous design first; after that the one from
    // detachCombinedDesignForUndo can go.
    replaceCombinedDesign(previous);
    previous->release();
}

void CUICEbyCombinedDesign::groupDesigns(UEPI::IDesign* design, std::int32_t count, bool withUndo)
{
    if (design == nullptr || mCombinedDesign.get() == nullptr)
        return;
    // Both facts are read before the document is cloned, as the pointer passed in no longer
    // belongs to the current combination afterwards.
    const bool whole = design == mCombinedDesign.get();
    const std::int32_t id = design->getId();
    UEPI::ICombinedDesign* previous = withUndo ? detachCombinedDesignForUndo() : nullptr;
    // The copy keeps the ids; the whole combination is named by its own.
    UEPI::IDesign* group = mCombinedDesign->groupDesigns(whole ? mCombinedDesign->getId() : id, count);
    if (group == nullptr) {
        dropUndoCopy(previous);
        return;
    }
    // Without a copy the change cannot be undone: the history goes.
    if (withUndo)
        recordCombinedDesignReplacement(previous);
    // Grouping replaces several designs by one: shares of designs that are gone from the top level
    // are dropped and the group gets its own.
    pruneTransformationShares();
    syncTransformationShares();
    if (CDesignTransformationShare* share = findShareOf(group)) {
        share->updatePosition(true, true);
        share->propagate(true);
    }
    updateInfoModels(true, 0);
    // Comes before the selection, which leaving layer mode would otherwise reset.
    setStopLayerMode(false);
    if (count == 0)
        selectDesign(0);
    refreshAllModels();
}

void CUICEbyCombinedDesign::ungroupSelectedDesign(bool withUndo)
{
    if (mCombinedDesign.get() == nullptr)
        return;
    const std::int32_t selected = mSelectedDesign;
    UEPI::ICombinedDesign* previous = withUndo ? detachCombinedDesignForUndo() : nullptr;
    // Looked up by index after the clone was made, so that the split works on the current document
    // and not on the copy kept for undo.
    UEPI::IDesign* design = getDesignOrCombined(selected);
    std::int32_t id = design != nullptr ? design->getId() : 0;
    // When nothing was split, the copy is taken back and the document goes on with its earlier
    // design.
    if (design == nullptr || mCombinedDesign->splitDesign(id) <= 0) {
        dropUndoCopy(previous);
        return;
    }
    if (withUndo)
        recordCombinedDesignReplacement(previous);
    pruneTransformationShares();
    syncTransformationShares();
    if (CDesignTransformationShare* whole = findShareOf(mCombinedDesign.get()))
        whole->updatePosition(true, true);
    setStopLayerMode(false);
    updateInfoModels(true, 0);
    refreshAllModels();
}

void CUICEbyCombinedDesign::resetBulletAndMarkerCollections()
{
    for (CDesignTransformationShare* share : mShares) {
        // Left out are the whole combination, positioned designs and designs with a first point
        // already set, whose points are still in use.
        if (share->getDesign() == mCombinedDesign.get() || share->isPositioned() || share->hasFirstPoint())
            continue;
        share->getDesign()->updateBoxPoints();
    }
}

// With undo the change of thread is left to the command; without it the thread data is copied
// here. The listeners hear of it with reason 4, which the colour wheel uses as well.
void CUICEbyCombinedDesign::changeStopLayerColor(
    UEPI::IStopLayer* layer, const UEPI::IThreadData* thread, bool withUndo)
{
    if (layer == nullptr || thread == nullptr || layer->getThreadData() == nullptr)
        return;
    if (withUndo)
        recordCommand([&] { return new CCmdChangeColorDesign(this, layer, *thread); });
    else
        CCmdChangeColorDesign::copyThread(*thread, *layer->getThreadData());
    if (mModels != nullptr) {
        mModels->resetStopLayerSelector();
        mModels->refreshStopLayerModels();
    }
    updateInfoModels(false, 4);
}

// Tells whether an operation may be applied. Operations 28 and 29 concern the whole document, the
// others the selected design. One layer of a kind that forbids the operation is enough to refuse
// it.
bool CUICEbyCombinedDesign::isTransformationAllowed(std::int32_t operation) const
{
    UEPI::IDesign* subject = operation == 28 || operation == 29 ? mCombinedDesign.get() : getSelectedDesign();
    // Layers of kinds 1 to 9, 20 and 21 refuse the operations listed here; kind 20 refuses 28 as
    // well. Operation 4, the move used for centring, is not listed and so passes for any kind of
    // layer.
    const auto forbiddenByPlain = [](std::int32_t op) {
        return (op >= 5 && op <= 17) || op == 21 || (op >= 23 && op <= 25) || op == 29;
    };
    bool allowed = true;
    forEachStopLayer(subject, [&](UEPI::IStopLayer* layer) {
        const std::int32_t kind = layer->getLayerType();
        if (((kind >= 1 && kind <= 9) || kind == 21) && forbiddenByPlain(operation))
            allowed = false;
        if (kind == 20 && (forbiddenByPlain(operation) || operation == 28))
            allowed = false;
        return allowed;
    });
    // Operation 29 also needs at least two layers in the document.
    if (allowed && operation == 29)
        allowed = getStopLayerCount() > 1;
    return allowed;
}

// Applies an operation through the share of the selected design, or of the whole when none is
// selected. The artistic view goes off while the user works and returns through the timer.
void CUICEbyCombinedDesign::transformSelectedDesign(
    std::int32_t operation, float value1, float value2, bool withUndo)
{
    if (!isTransformationAllowed(operation))
        return;
    // Operations 21 to 23 are applied without an undo step, whatever the caller asks for.
    const bool push = withUndo && !(operation >= 21 && operation <= 23);
    const auto transform = [&](CDesignTransformationShare* share) {
        if (share == nullptr)
            return;
        if (push)
            recordCommand([&] { return new CCmdTransformDesign(this, share, operation, value1, value2); });
        share->applyTransformation(operation, value1, value2);
    };
    UEPI::IDesign* basting = nullptr;
    // Basting along the hoop edge must stay at the hoop. When the whole document is transformed
    // and such basting exists, the other designs are transformed one by one, each with its own
    // command.
    if (mSelectedDesign < 0 && intParameter(PARI::EBY_INSERT_BASTING_STITCHES, 0) == kBastingAlongHoop) {
        for (std::int32_t i = 0; i < getDesignCount(); ++i) {
            UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
            if (design != nullptr && hasName(design, kBastingName))
                basting = design;
        }
    }
    if (basting != nullptr) {
        for (std::int32_t i = 0; i < getDesignCount(); ++i) {
            UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
            if (design != basting)
                transform(findShareOf(design));
        }
    } else {
        transform(findShareOf(getSelectedDesign()));
    }
    setArtisticView(false);
    if (mRedrawTimer != nullptr)
        mRedrawTimer->restart();
}

// Takes a finished command. Unlike recordCommand it has no way to build the command again after
// making room.
bool CUICEbyCombinedDesign::pushCommand(CCmdBaseDesign* command) { return mUndoControl->addCommand(command); }

void CUICEbyCombinedDesign::undo()
{
    mUndoControl->undo();
    selectDesign(-1);
    // A command may have replaced the combination or added and removed designs, so the shares are
    // matched to what is there now.
    pruneTransformationShares();
    syncTransformationShares();
    refreshAllModels();
    updateInfoModels(true, 0);
}

void CUICEbyCombinedDesign::redo()
{
    mUndoControl->redo();
    pruneTransformationShares();
    syncTransformationShares();
    selectDesign(-1);
    refreshAllModels();
    updateInfoModels(true, 0);
}

void CUICEbyCombinedDesign::undoIfResequenceMarkerCurrent()
{
    // The marker is just compared, not used as an object. Once another command is the latest one,
    // the regrouping is no longer undone from here.
    if (mResequenceMarker != nullptr && mUndoControl->getLastCommand() == mResequenceMarker)
        undo();
}

void CUICEbyCombinedDesign::endStitchOut()
{
    // No simplification command exists: the flag stays clear and nothing is
    // undone here.
    mSimplifiedForStitchOut = false;
    // The snapshot is read back only into an empty document, so it cannot overwrite a design in
    // use.
    if (isEmpty())
        restoreSnapshot();
}

// Puts another combination in place of the document's and brings shares, models and listeners in
// line with it. The selection indexes are not changed here.
void CUICEbyCombinedDesign::replaceCombinedDesign(UEPI::ICombinedDesign* design)
{
    mCombinedDesign = design;
    pruneTransformationShares();
    syncTransformationShares();
    refreshAllModels();
    updateInfoModels(true, 0);
}

void CUICEbyCombinedDesign::selectHoop(std::int32_t hoopId)
{
    if (hoopId == mSelectedHoopId)
        return;
    // The id is kept even without a hoop model to pass it to.
    mSelectedHoopId = hoopId;
    if (mHoopModel != nullptr)
        mHoopModel->selectHoop(hoopId);
}

// Makes a share, and mShares holds the reference to it. There is no check for an existing share,
// so callers ask findShareOf first unless the design is new.
CDesignTransformationShare* CUICEbyCombinedDesign::createTransformationShare(UEPI::IDesign* design)
{
    auto* share = new CDesignTransformationShare(this, design);
    share->addRef();
    mShares.push_back(share);
    return share;
}

// Adds the missing shares for the whole combination and for each top-level design. Existing ones
// keep their state, so calling it again does no harm.
void CUICEbyCombinedDesign::syncTransformationShares()
{
    if (mCombinedDesign.get() == nullptr)
        return;
    if (findShareOf(mCombinedDesign.get()) == nullptr)
        createTransformationShare(mCombinedDesign.get())->updatePosition(true, true);
    const std::int32_t n = getDesignCount();
    for (std::int32_t i = 0; i < n; ++i) {
        UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
        if (design != nullptr && findShareOf(design) == nullptr)
            createTransformationShare(design)->updatePosition(true, true);
    }
}

// Releases the shares whose design is neither the combination nor at its top level. The others
// keep their order and their state.
void CUICEbyCombinedDesign::pruneTransformationShares()
{
    std::vector<CDesignTransformationShare*> kept;
    for (CDesignTransformationShare* share : mShares) {
        UEPI::IDesign* design = share->getDesign();
        if (design == mCombinedDesign.get() || (design != nullptr && getDesignIndex(design) >= 0))
            kept.push_back(share);
        else
            share->release();
    }
    mShares.swap(kept);
}

void CUICEbyCombinedDesign::dropShare(const UEPI::IDesign* design)
{
    auto it = std::find_if(
        mShares.begin(), mShares.end(), [&](CDesignTransformationShare* s) { return s->getDesign() == design; });
    if (it == mShares.end())
        return;
    CDesignTransformationShare* share = *it;
    // Taken out of the list before the release, so that the list holds no share that may be gone.
    mShares.erase(it);
    share->release();
}

// Finds a share by the address of its design. Null for a null design, for one without a share and
// for a design of an earlier combination.
CDesignTransformationShare* CUICEbyCombinedDesign::findShareOf(const UEPI::IDesign* design) const
{
    if (design == nullptr)
        return nullptr;
    for (CDesignTransformationShare* share : mShares) {
        if (share->getDesign() == design)
            return share;
    }
    return nullptr;
}

void CUICEbyCombinedDesign::addDocumentListener(IUIEbyDesignCB* listener)
{
    // A listener registers once at most; otherwise it would be called twice for each change.
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void CUICEbyCombinedDesign::removeDocumentListener(IUIEbyDesignCB* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

// Switches the artistic view in the common settings and reports it with reason 2 for on and 3 for
// off. The nested updateInfoModels call passes false, so it does not come back here.
void CUICEbyCombinedDesign::setArtisticView(bool on)
{
    CUICEbySettings& settings = CUICEbySettings::get();
    if (settings.artisticView == on)
        return;
    settings.artisticView = on;
    updateInfoModels(false, on ? 2 : 3);
}

// The common end of an edit: cached drawings go, then models and listeners are told. Pass true for
// restartRedrawTimer when the design itself changed; this also forgets whether it fits the hoop
// and suspends the artistic view.
void CUICEbyCombinedDesign::updateInfoModels(bool restartRedrawTimer, std::int32_t reason)
{
    if (restartRedrawTimer) {
        mCachedFitsIntoHoop = -1;
        setArtisticView(false);
        if (mRedrawTimer != nullptr)
            mRedrawTimer->restart();
    }
    // The drawings must go before anyone is told, because a listener that repaints would otherwise
    // show the old picture.
    clearCachedDrawings();
    notifyListeners();
    if (mModels != nullptr) {
        UEPI::CBoundingBox box;
        UEPI::IDesign* design = getSelectedDesign();
        // Size and stitch count describe the selected design, or the whole when the selection
        // gives none.
        getDesignBoundingBox(design, box);
        mModels->writeInfoTexts(
            box.getWidth(), box.getHeight(), design != nullptr ? design->getStitchCount() : 0);
        mModels->notifyCounters();
    }
    notifyEach(mListeners, [&](IUIEbyDesignCB* listener) { listener->onDesignChanged(restartRedrawTimer, reason); });
}

// ---- sizes, counts and positions

namespace {

    // Every coordinate of the design with its index; fn answers false to stop.
    template <class TFn> void forEachCoordinate(UEPI::IDesign* design, TFn fn)
    {
        if (design == nullptr)
            return;
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
        design->createStitchIterator(coords);
        std::int32_t index = 0;
        while (UEPI::IStitchCoord* coord = coords ? coords->getNext() : nullptr) {
            if (!fn(index++, *coord))
                return;
        }
    }

    // Counts jumps as well as real stitches, in line with the document's stitch indexes.
    std::int32_t coordinatesOf(UEPI::IStopLayer* layer)
    {
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
        layer->createStitchIterator(coords);
        return coords ? coords->getCount() : 0;
    }

    void truncatedPositionOf(const UEPI::IStitchCoord& coord, std::int32_t& x, std::int32_t& y)
    {
        float fx = 0.0F;
        float fy = 0.0F;
        CUICEbyCombinedDesign::positionOf(coord, fx, fy);
        // Conversion cuts towards zero: 10.9 becomes 10 and -0.9 becomes 0.
        x = static_cast<std::int32_t>(fx);
        y = static_cast<std::int32_t>(fy);
    }

    // No value is kept apart from a value of 0, which sendStitchData needs for its optimisation
    // level.
    std::optional<double> numberParameter(std::int32_t id)
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(id);
        const PARI::CVariant* value = R::value(valueParameter);
        if (!R::isNumeric(value))
            return std::nullopt;
        return static_cast<double>(value->getFloat());
    }

    // True for a value above 0. The number, when asked for, receives the value itself, which tells
    // apart kinds of font file; without a node it is left untouched.
    bool flagProperty(const PCC::CCatalogNodePtr& node, PARI::PARAM_ID id, std::int32_t* number = nullptr)
    {
        if (!node)
            return false;
        const float value = R::asFloat(R::value(node->getProperty(id)), 0.0F);
        if (number != nullptr)
            *number = static_cast<std::int32_t>(value);
        return value > 0.0F;
    }

    std::string textProperty(const PCC::CCatalogNodePtr& node, PARI::PARAM_ID id)
    {
        const PARI::CVariant* value = node ? R::value(node->getProperty(id)) : nullptr;
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }

    // Message boxes of a design being added: the text entry of a font file.
    constexpr std::int32_t kFontTextBox = 5;
    constexpr std::int32_t kFontTextBoxCyrillic = 13;
    constexpr std::int32_t kDeleteBox = 7;
    constexpr std::int32_t kSmallScreenHeight = 320;
    constexpr std::int32_t kSmallPreview = 120;
    constexpr std::int32_t kPreview = 140;
    // Merges the box into what is there; an empty box so far is replaced.
    void mergeInto(UEPI::CBoundingBox& box, const UEPI::CBoundingBox& other)
    {
        if (box.isEmpty())
            box = other;
        else
            box.merge(other);
    }
    constexpr std::uint32_t kThumbnailWhite = 0xFFFFFF;

    // A design read from a catalogue stream into a combined design: the
    // lettering of a font file from its text, else the design file.
    class CDesignReading : public SERI::ISerializable {
    public:
        // Holds its target and node without owning them, so it must not outlive the read call. The
        // design it finds is also a bare pointer, null when nothing was read.
        CDesignReading(UEPI::ICombinedDesign& target, PCC::CCatalogNode* node, bool lettering, std::int32_t position)
            : mTarget(target)
            , mNode(node)
            , mLettering(lettering)
            , mPosition(position)
        {
        }
        const char* getClassName() const override { return "CDesignReading"; }
        void readFrom(SERI::IInputStreamer& streamer) override
        {
            design = mLettering ? mTarget.loadAndAddLetteringDesign(streamer, mNode, mPosition)
                                : mTarget.loadDesign(streamer, mNode, mPosition);
        }
        void writeTo(SERI::IOutputStreamer&) override {}

        UEPI::IDesign* design = nullptr;

    private:
        UEPI::ICombinedDesign& mTarget;
        PCC::CCatalogNode* mNode;
        bool mLettering;
        std::int32_t mPosition;
    };

} // namespace

// The box of the designs proper: basting is left out, whereas getDesignBoundingBox for null
// measures the combination with it.
void CUICEbyCombinedDesign::getDocumentBoundingBox(UEPI::CBoundingBox& box) const
{
    box.clearBoundingBox();
    const std::int32_t n = getDesignCount();
    for (std::int32_t i = 0; i < n; ++i) {
        UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
        if (design == nullptr || hasName(design, kBastingName))
            continue;
        UEPI::CBoundingBox one;
        getDesignBoundingBox(design, one);
        mergeInto(box, one);
    }
}

// For null the count covers the whole document and is also kept in mCachedStitchCount.
std::int32_t CUICEbyCombinedDesign::getStitchCount(UEPI::IDesign* design)
{
    if (design != nullptr)
        return design->getStitchCount();
    mCachedStitchCount = mCombinedDesign.get() != nullptr ? mCombinedDesign->getStitchCount() : 0;
    return mCachedStitchCount;
}

// Both ends belong to the range, and jumps in it are passed over: from 2 to 4 with a jump at 3
// gives 2. The walk stops after the last index.
std::int32_t CUICEbyCombinedDesign::countRealStitches(std::int32_t first, std::int32_t last) const
{
    std::int32_t count = 0;
    forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t i, const UEPI::IStitchCoord& coord) {
        if (i > last)
            return false;
        count += i >= first && coord.isStitch() ? 1 : 0;
        return true;
    });
    return count;
}

// The stitches that the document could have if everything else gave way. With 1000 free and 700
// used, 500 of them by the document, this is 1200; the other 200 may have to be won back from the
// history before they can be used.
std::int32_t CUICEbyCombinedDesign::getFreeStitchCapacity() const
{
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    if (manager == nullptr)
        return 0;
    const std::int64_t free = std::int64_t { manager->getFreeStitchCount() } + manager->getUsedStitchCount()
        - (mCombinedDesign.get() != nullptr ? mCombinedDesign->getStitchCount() : 0);
    // The sum is formed in 64 bits and limited to the range of the result, so it cannot wrap
    // round.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        free, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CUICEbyCombinedDesign::getStopLayerStitchCount(std::int32_t index) const
{
    UEPI::IStopLayer* layer = getStopLayer(index);
    return layer != nullptr ? coordinatesOf(layer) : 0;
}

// The box covers jumps as well as stitches, at truncated positions. A layer without coordinates
// leaves it cleared.
void CUICEbyCombinedDesign::getStopLayerBoundingBox(UEPI::IStopLayer* layer, UEPI::CBoundingBox& box) const
{
    box.clearBoundingBox();
    if (layer == nullptr)
        return;
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
    layer->createStitchIterator(coords);
    bool first = true;
    while (UEPI::IStitchCoord* coord = coords ? coords->getNext() : nullptr) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        truncatedPositionOf(*coord, x, y);
        // The first point starts the box; merging it into the cleared one could pull in the
        // origin.
        if (first) {
            box = { x, x, y, y };
            first = false;
            continue;
        }
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
}

UIF::CUIFColor CUICEbyCombinedDesign::getStopLayerColor(UEPI::IStopLayer* layer)
{
    const UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
    // Without a thread the answer is a default colour.
    if (thread == nullptr)
        return UIF::CUIFColor();
    return UIF::CUIFColor(thread->getRed(), thread->getGreen(), thread->getBlue(), 0);
}

std::int32_t CUICEbyCombinedDesign::getStopLayerKind(const UEPI::IStopLayer* layer)
{
    return layer != nullptr ? layer->getLayerType() : UEPI::eLayerNormal;
}

bool CUICEbyCombinedDesign::isStoneKind(std::int32_t kind) { return UEPI::isStoneKind(kind); }

bool CUICEbyCombinedDesign::consistsOfStoneLayers(UEPI::IDesign* design) const
{
    UEPI::IDesign* subject = design != nullptr ? design : mCombinedDesign.get();
    bool allStone = true;
    // The starting value stands when there are no layers, so an empty design answers true here.
    forEachStopLayer(subject, [&](UEPI::IStopLayer* layer) {
        allStone = layer->isStoneLayer();
        return allStone;
    });
    return allStone;
}

// With layers of 100 and 50 coordinates, stitch 99 gives 0 and stitch 100 gives 1. A stitch past
// the end gives the number of layers, here 2, which is no valid layer index.
std::int32_t CUICEbyCombinedDesign::getStopLayerOfStitch(std::int32_t stitch) const
{
    std::int32_t total = 0;
    std::int32_t index = 0;
    std::int32_t found = -1;
    forEachStopLayer(mCombinedDesign.get(), [&](UEPI::IStopLayer* layer) {
        total += coordinatesOf(layer);
        if (stitch < total) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    return found >= 0 ? found : index;
}

// Walks the designs and their layer counts: with 2 and 3 layers, layer 2 belongs to design 1. A
// layer past the end gives 0, just like the first.
std::int32_t CUICEbyCombinedDesign::getDesignOfStopLayer(std::int32_t index) const
{
    if (index <= 0)
        return 0;
    const std::int32_t n = getDesignCount();
    std::int32_t first = 0;
    for (std::int32_t d = 0; d < n; ++d) {
        const std::int32_t layers = stopLayerCountOf(mCombinedDesign->getDesignAt(d));
        if (index < first + layers)
            return d;
        first += layers;
    }
    return 0;
}

// Adds up the coordinates of the layers in front, then moves on to the next place inside the hoop.
// That place may lie in a later layer when this one has none inside. If nothing is found, the
// plain first coordinate is the answer.
std::int32_t CUICEbyCombinedDesign::getFirstStitchOfStopLayer(std::int32_t index) const
{
    std::int32_t first = 0;
    for (std::int32_t i = 0; i < index; ++i)
        first += getStopLayerStitchCount(i);
    if (mHoopModel == nullptr)
        return first;
    const std::int32_t inside = findStitchInsideHoop(first, true);
    return inside >= 0 ? inside : first;
}

// Leaves 0, 0 when the index is not in the document, and stops as soon as the stitch is reached.
void CUICEbyCombinedDesign::getStitchPosition(std::int32_t stitch, std::int32_t& x, std::int32_t& y) const
{
    x = y = 0;
    forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t i, const UEPI::IStitchCoord& coord) {
        if (i < stitch)
            return true;
        if (i == stitch)
            truncatedPositionOf(coord, x, y);
        return false;
    });
}

bool CUICEbyCombinedDesign::isCountedInsideHoop(const UEPI::IStitchCoord& coord) const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    truncatedPositionOf(coord, x, y);
    return mHoopModel->isInsideHoop(x, y);
}

// Finds a stitch where sewing can start: preferably the first of two real stitches in a row that
// both lie in the hoop, with jumps between them ignored. Forward it searches from the given index,
// backward it takes the last such pair up to about that index. Starting at 0 there is nothing
// behind, so the search goes forward in either case. -1 means that nothing was found.
std::int32_t CUICEbyCombinedDesign::findStitchInsideHoop(std::int32_t from, bool forward) const
{
    ZEL_ASSERT(mHoopModel != nullptr);
    if (mHoopModel == nullptr)
        return -1;
    std::int32_t result = -1;
    if (forward || from == 0) {
        // The last counted stitch with no real stitch outside since.
        std::int32_t open = -1;
        std::int32_t single = -1;
        bool afterOutside = true;
        bool paired = false;
        forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t i, const UEPI::IStitchCoord& coord) {
            if (i < from || !coord.isStitch())
                return true;
            if (!isCountedInsideHoop(coord)) {
                open = -1;
                afterOutside = true;
                return true;
            }
            // An inside stitch directly after another inside one completes the pair, and its first
            // stitch is the answer. With 5 inside, 6 outside and 8 and 9 inside, that is 8.
            if (open >= 0) {
                result = open;
                paired = true;
                return false;
            }
            open = i;
            // Remembers the first stitch of a run inside the hoop. It is the answer when no pair
            // is found: with 9 outside in that example, the lone stitch 8 is taken.
            if (afterOutside)
                single = i;
            afterOutside = false;
            return true;
        });
        return paired ? result : single;
    }
    // Whether the starting index is a real stitch decides where the backward search ends.
    bool fromIsReal = false;
    forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t i, const UEPI::IStitchCoord& coord) {
        if (i < from)
            return true;
        fromIsReal = i == from && coord.isStitch();
        return false;
    });
    std::int32_t open = -1;
    // Walks from the start and keeps the latest pair. If all coordinates are real and inside,
    // starting from 5 looks as far as 6 and gives 5. If 5 is a jump, the first inside stitch after
    // it ends the search and the answer is 4.
    forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t i, const UEPI::IStitchCoord& coord) {
        if (coord.isStitch()) {
            if (isCountedInsideHoop(coord)) {
                if (open >= 0)
                    result = open;
                open = i;
                if (!fromIsReal && i > from)
                    return false;
            } else {
                open = -1;
            }
        }
        return !(fromIsReal && i >= from + 1);
    });
    return result;
}

bool CUICEbyCombinedDesign::needsRecalculation() const
{
    return mCombinedDesign.get() != nullptr && mCombinedDesign->needsRecalculation();
}

// ---- border reference points

void CUICEbyCombinedDesign::getBorderRefStartPoint(std::int32_t& x, std::int32_t& y) const
{
    UEPI::CBoundingBox box;
    getDocumentBoundingBox(box);
    // The points are stored as offsets from the box, so they move along when the designs move. The
    // start counts from the lower x and lower y edge, the end from the lower x and upper y edge.
    x = box.minX + mBorderRefStartOffset[0];
    y = box.minY + mBorderRefStartOffset[1];
}

void CUICEbyCombinedDesign::getBorderRefEndPoint(std::int32_t& x, std::int32_t& y) const
{
    UEPI::CBoundingBox box;
    getDocumentBoundingBox(box);
    x = box.minX + mBorderRefEndOffset[0];
    y = box.maxY + mBorderRefEndOffset[1];
}

// A relative point is taken over as the offset itself; an absolute one is turned into an offset
// from the current box, which is why the box is measured just for that case.
void CUICEbyCombinedDesign::setBorderRefStartPoint(std::int32_t x, std::int32_t y, bool relative)
{
    UEPI::CBoundingBox box;
    if (!relative)
        getDocumentBoundingBox(box);
    mBorderRefStartOffset[0] = relative ? x : x - box.minX;
    mBorderRefStartOffset[1] = relative ? y : y - box.minY;
    updateInfoModels(false, 0);
}

void CUICEbyCombinedDesign::setBorderRefEndPoint(std::int32_t x, std::int32_t y, bool relative)
{
    UEPI::CBoundingBox box;
    if (!relative)
        getDocumentBoundingBox(box);
    mBorderRefEndOffset[0] = relative ? x : x - box.minX;
    // The end point is measured from the upper y edge, unlike the start point.
    mBorderRefEndOffset[1] = relative ? y : y - box.maxY;
    updateInfoModels(false, 0);
}

void CUICEbyCombinedDesign::placeBorderRefPointsAtTopStitch()
{
    UEPI::CBoundingBox box;
    getDocumentBoundingBox(box);
    // -1 means that no stitch has been seen. Distances are 64 bits wide, so the difference of two
    // extreme coordinates cannot overflow.
    std::int64_t best = -1;
    std::int32_t bestX = 0;
    forEachCoordinate(mCombinedDesign.get(), [&](std::int32_t, const UEPI::IStitchCoord& coord) {
        if (!coord.isStitch())
            return true;
        std::int32_t x = 0;
        std::int32_t y = 0;
        truncatedPositionOf(coord, x, y);
        const std::int64_t distance = std::llabs(std::int64_t { y } - box.minY);
        // A later stitch wins a tie.
        if (best < 0 || distance <= best) {
            best = distance;
            bestX = x;
        }
        return true;
    });
    if (best < 0)
        return;
    // Both points take the x of the stitch nearest to the lower y edge, and the start lies exactly
    // on that edge.
    mBorderRefStartOffset[0] = bestX - box.minX;
    mBorderRefEndOffset[0] = bestX - box.minX;
    mBorderRefStartOffset[1] = 0;
}

// ---- adding, deleting, the hoop

void CUICEbyCombinedDesign::refreshAllModels()
{
    // The models show the current selection, so this belongs after selection and layer mode have
    // been set.
    if (mModels == nullptr)
        return;
    mModels->setDesignSelectorText(mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
    mModels->resetStopLayerSelector();
    mModels->refreshStopLayerModels();
    mModels->refreshStopLayerModeText();
    mModels->refreshSelectionModels();
}

// Reads a design from a catalogue entry into the document, places it in the hoop and selects it.
// The first design of an empty document is treated as a replacement, which also chooses a hoop. On
// failure the answer is false and design is null. The checks and the text entry come before the
// old content is cleared, so cancelling keeps it.
bool CUICEbyCombinedDesign::addDesign(UEPI::IDesign*& design, bool replace, SDDI::CDeviceCatalogReader* source,
    const PCC::CCatalogNodePtr& node, std::int32_t position)
{
    design = nullptr;
    if (mCombinedDesign.get() == nullptr || source == nullptr)
        return false;
    // Refused before anything of the document goes.
    if (!designFitsTheHeap(node.get())) {
        reportLowMemory();
        return false;
    }
    mSourceIsFontFile = false;
    mPlacedInHoop = false;
    if (isEmpty())
        replace = true;
    mAutoCentre = numberParameter(PARI::EBY_LOAD_AUTO_CENTRE_STRATEGY).value_or(0.0) != 0.0;
    // Held until the method returns, so the machine's system mode stays locked during the whole
    // loading.
    const MACI::CMsgMACLockSystemMode::CLockSystemMode lock;

    std::int32_t fontKind = 0;
    // The value also tells the kind of font: kind 2 gets the message box for Cyrillic text.
    mSourceIsFontFile = flagProperty(node, PARI::EBY_IS_FONT_FILE, &fontKind);
    const std::int32_t boxType = fontKind == 2 ? kFontTextBoxCyrillic : kFontTextBox;
    mSourceIsReadOnly = flagProperty(node, PARI::ZEL_CATALOG_IS_READ_ONLY);
    std::string text;
    if (mSourceIsFontFile) {
        // A font without characters can write nothing.
        const std::string characters = textProperty(node, PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS);
        if (characters.empty())
            return false;
        PARI::CParameterPtr entry(new PARI::CParameter(PARI::ZEL_FEATURE_STRING_VALUE));
        // The box writes the text into entry. An answer other than 0 or an empty text ends the
        // loading here.
        const std::int32_t answer
            = UICUtil::IUIWinMsgBox::showMsgBox(boxType, std::string(), entry, nullptr, characters);
        const PARI::CVariant* value = R::value(entry);
        if (value != nullptr && value->isString())
            text = value->getString();
        if (answer != 0 || text.empty())
            return false;
    }
    if (replace) {
        clearDocument();
        // Commands for the old content make no sense for the new one.
        mUndoControl->clear();
    }

    // Kept as a function because a design that did not fit completely is read a second time.
    const auto load = [&]() {
        CDesignReading reading(*mCombinedDesign, node.get(), mSourceIsFontFile, position);
        source->read(reading);
        return reading.design;
    };
    UEPI::IDesign* loaded = load();
    if (loaded != nullptr && loaded->getMissingStitchCount() > 0) {
        // The full size is what was read plus what was missing: 700 read and 300 missing need
        // 1000. The history is then asked to make room before the second try.
        const std::int32_t needed = loaded->getMissingStitchCount() + loaded->getStitchCount();
        // Read but not taken: handed back to be dropped.
        loaded->release();
        loaded = nullptr;
        if (getFreeStitchCapacity() >= needed && mUndoControl->ensureStitchCapacity(needed)) {
            loaded = load();
            if (loaded != nullptr && loaded->getMissingStitchCount() > 0) {
                loaded->release();
                loaded = nullptr;
            }
        }
        if (loaded == nullptr) {
            reportLowMemory();
            return false;
        }
    }
    if (loaded == nullptr)
        return false;
    // The font was read without a text; the entered one is set now.
    if (UEPI::ILetteringData* lettering = mSourceIsFontFile ? loaded->getLetteringData() : nullptr)
        lettering->setText(text.c_str());
    // A replacement starts with a cleared history and gets no command, so undo cannot lead back to
    // an empty document.
    if (!replace)
        recordCommand([&] { return new CCmdAddDesign(this, loaded, position); });

    // Records for the new designs (and the whole when it has none).
    std::vector<UEPI::IDesign*> added;
    if (findShareOf(mCombinedDesign.get()) == nullptr)
        createTransformationShare(mCombinedDesign.get());
    for (std::int32_t i = 0; i < getDesignCount(); ++i) {
        UEPI::IDesign* each = mCombinedDesign->getDesignAt(i);
        // Designs without a share are the ones just read, since the others got theirs earlier.
        // They are collected for placing.
        if (each != nullptr && findShareOf(each) == nullptr) {
            createTransformationShare(each);
            added.push_back(each);
        }
    }
    if (!added.empty() && mHoopModel != nullptr && mHoopModel->isHoopSelected()) {
        UEPI::CBoundingBox merged;
        for (UEPI::IDesign* each : added) {
            UEPI::CBoundingBox one;
            getDesignBoundingBox(each, one);
            mergeInto(merged, one);
        }
        std::int32_t cx = 0;
        std::int32_t cy = 0;
        mHoopModel->getHoopCentre(cx, cy);
        mHoopCentreX = cx;
        mHoopCentreY = cy;
        std::int32_t dx = cx;
        std::int32_t dy = cy;
        // Normally the centre of the new box is brought to the hoop centre: for a centre of (500,
        // 400) and a box of 0 to 200 by 0 to 100 the move is 400 and 350. With automatic centring
        // the hoop centre itself is the move, so a design drawn around the origin keeps its own
        // offset.
        if (!(mAutoCentre && !mSourceIsFontFile && !mSourceIsReadOnly && !consistsOfStoneLayersOnly())) {
            dx = cx - centreOf(merged.minX, merged.maxX);
            dy = cy - centreOf(merged.minY, merged.maxY);
            mSourceIsFontFile = false;
            mSourceIsReadOnly = false;
        }
        if (dx != 0 || dy != 0) {
            UEPI::CTransformation move;
            move.translate(dx, dy);
            for (UEPI::IDesign* each : added) {
                each->transform(move);
                findShareOf(each)->updatePosition(true, false);
            }
        }
        mPlacedInHoop = true;
    }
    if (CDesignTransformationShare* whole = findShareOf(mCombinedDesign.get()))
        whole->updatePosition(true, mPlacedInHoop);
    setStopLayerMode(false);
    UEPI::IStopLayer* firstLayer = nullptr;
    forEachStopLayer(loaded, [&](UEPI::IStopLayer* layer) {
        firstLayer = layer;
        return false;
    });
    if (firstLayer != nullptr && firstLayer->isStoneLayer())
        loaded->clearStartJump();

    if (replace) {
        mChoosingHoop = true;
        chooseHoopForDesign();
        mChoosingHoop = false;
        selectDesign(-1);
        // Follows the choice of the hoop, because the first stitch is looked for inside the
        // selected hoop.
        setCurrentStitch(getFirstStitchOfStopLayer(0));
    } else {
        selectDesign(getDesignCount() - 1);
    }
    UEPI::IDesign* selected = getSelectedDesign();
    // A group that contains stops is taken apart at once, as a step that can be undone. The whole
    // combination is left out.
    if (auto* group = dynamic_cast<UEPI::ICombinedDesign*>(selected);
        group != nullptr && group != mCombinedDesign.get()) {
        if (group->hasStops(group->getId()))
            ungroupSelectedDesign(true);
    }
    design = loaded;
    refreshAllModels();
    updateInfoModels(true, 0);
    return true;
}

// Shows a picture of the selection in a message box and removes it when the answer is 0.
void CUICEbyCombinedDesign::deleteSelectedDesign()
{
    if (!canDeleteSelectedDesign())
        return;
    UEPI::IDesign* design = getSelectedDesign();
    const MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
    const PegScreen* screen = PegThing::screen();
    const std::int32_t size = screen != nullptr && screen->height() <= kSmallScreenHeight ? kSmallPreview : kPreview;
    const PARI::CParameterPtr preview = renderThumbnail(size, size, design, true);
    if (UICUtil::IUIWinMsgBox::showMsgBox(kDeleteBox, std::string(), preview, nullptr, std::string()) != 0)
        return;
    removeDesign(design, true);
    // Sets the selection indexes to their empty state once the last design is gone. The command
    // from the removal stays in the history.
    if (isEmpty())
        clearDocument();
}

// Selects a hoop for the new content. An attached hoop wins over any other. Otherwise the hoops
// are tried in index order, and the first basic one that really holds the stitches is kept.
void CUICEbyCombinedDesign::chooseHoopForDesign()
{
    if (mHoopModel == nullptr)
        return;
    const auto choose = [&](std::int32_t index) {
        mSelectedHoopId = index;
        return mHoopModel->selectHoop(index);
    };
    if (mHoopModel->isHoopAttached()) {
        choose(mHoopModel->getAttachedHoopIndex());
        centreDesignOnHoop(false, nullptr, false);
        return;
    }
    UEPI::CBoundingBox box;
    getDocumentBoundingBox(box);
    const std::int32_t w = box.getWidth();
    const std::int32_t h = box.getHeight();
    const auto last = static_cast<std::int32_t>(mHoopModel->getMax());
    bool met = false;
    for (std::int32_t i = 0; i <= last; ++i) {
        std::int32_t hoopW = 0;
        std::int32_t hoopH = 0;
        // The hoop must be larger than the designs in both directions; an equal size is not
        // enough.
        if (!mHoopModel->getHoopSizeAt(i, hoopW, hoopH) || hoopW <= w || hoopH <= h)
            continue;
        met = true;
        if (!choose(i))
            continue;
        centreDesignOnHoop(false, nullptr, false);
        // Needed because centreDesignOnHoop returns early when no move is required, which would
        // leave the answer for the previous hoop in place.
        mCachedFitsIntoHoop = -1;
        if (mHoopModel->isSelectedHoopBasic() && fitsIntoHoop())
            return;
    }
    // No hoop was large enough, so the last one is taken. If some were but none passed the test
    // above, the last one selected stays.
    if (!met && last >= 0) {
        choose(last);
        centreDesignOnHoop(false, nullptr, false);
    }
}

// ---- stitch data

bool CUICEbyCombinedDesign::sendStitchData(std::int32_t fromStitch)
{
    if (mCombinedDesign.get() == nullptr)
        return false;
    // An empty set goes out first, so after an early return below it is the last data sent and not
    // the stitches of an earlier state.
    mStitchDataSender.send(new EBYI::CEBYStitches());
    if (mModels != nullptr)
        mModels->resetStopLayerSelector();

    std::int32_t level = 0;
    double minDistance = 0.0;
    if (const std::optional<double> value = numberParameter(PARI::EBY_OPTIMIZATION_LEVEL)) {
        const std::optional<double> distance = numberParameter(PARI::EBY_OPTIMIZATION_MIN_DISTANCE);
        // The level counts only when a minimum distance is set too; otherwise the stitches go out
        // as they are.
        level = distance ? static_cast<std::int32_t>(*value) : 0;
        minDistance = distance.value_or(0.0);
    }
    std::unique_ptr<UEPI::IDesignOptimizer> optimiser;
    if (level != 0)
        optimiser.reset(mCombinedDesign->createOptimizer(static_cast<std::uint32_t>(level), minDistance));

    const std::int32_t n = getStitchCount(nullptr);
    if (n < 1)
        return false;
    MMU::CRcPtr<EBYI::CEBYStitches> stitches(new EBYI::CEBYStitches());
    const std::uint32_t shortfall = stitches->reserve(static_cast<std::uint32_t>(n));
    // When the stitches do not fit, the history is asked for room and the reservation is tried
    // once more before giving up.
    if (shortfall > 0
        && (!mUndoControl->ensureStitchCapacity(static_cast<std::int32_t>(shortfall / 2))
            || stitches->reserve(static_cast<std::uint32_t>(n)) > 0))
        return false;

    UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
    mCombinedDesign->createStitchIterator(coords);
    if (!coords)
        return false;
    // An optimiser that cannot start is dropped, and the loop below reads the plain coordinates.
    if (optimiser != nullptr && !optimiser->start(coords.get()))
        optimiser.reset();
    const auto plainLayer = [&](std::int32_t index) {
        UEPI::IStopLayer* layer = getStopLayer(index);
        return layer == nullptr || layer->getLayerType() == UEPI::eLayerNormal;
    };
    std::int32_t layerIndex = 0;
    std::int32_t layerFirst = 0;
    std::int32_t count = 0;
    bool nextPlain = plainLayer(0);
    // Ends the current layer with an inclusive range: after 100 records the first layer is 0 to 99
    // and the next begins at 100. It also looks up whether the next layer is a normal one, which
    // the optimiser is told with each call.
    const auto closeLayer = [&]() {
        EBYI::CEBYStitches::CLayer layer;
        layer.mStitchIdxFirst = layerFirst;
        layer.mStitchIdxLast = count - 1;
        stitches->addLayer(layer);
        layerFirst = count;
        ++layerIndex;
        nextPlain = plainLayer(layerIndex);
    };
    for (;;) {
        float x = 0.0F;
        float y = 0.0F;
        std::int32_t type = 0;
        if (optimiser != nullptr) {
            std::uint32_t rawX = 0;
            std::uint32_t rawY = 0;
            if (!optimiser->nextAbsolute(rawX, rawY, type, nextPlain))
                break;
            x = std::bit_cast<float>(rawX);
            y = std::bit_cast<float>(rawY);
        } else if (!coords->getNextPosition(x, y, type)) {
            break;
        }
        EBYI::CEBYStitches::SStitch record;
        record.type = static_cast<std::uint8_t>(type);
        // The layer number has one byte in the record, so layers from 255 on share the number 255.
        record.layer = static_cast<std::uint8_t>(std::min(layerIndex, 255));
        record.x = static_cast<std::int16_t>(x);
        record.y = static_cast<std::int16_t>(y);
        stitches->addStitch(record);
        ++count;
        // A record of type 2 or 3 is the last one of its layer, so it is counted before the layer
        // is closed.
        if (type == 2 || type == 3)
            closeLayer();
    }
    // Closes a last layer that had no such ending record. A design that ends with one gets no
    // empty layer.
    if (count > layerFirst)
        closeLayer();
    if (optimiser != nullptr && level == 4)
        writeSnapshot();
    mStitchDataSender.send(stitches.get());

    if (mHoopModel == nullptr)
        return false;
    // If nothing from the wanted stitch on lies in the hoop, the search starts over at the
    // beginning.
    std::int32_t stitch = findStitchInsideHoop(fromStitch, true);
    if (stitch < 0)
        stitch = findStitchInsideHoop(0, true);
    if (stitch < 0)
        return false;
    // The stitches have been sent by now; the document and the hoop model then take the starting
    // stitch before the move itself goes out.
    setCurrentStitch(stitch);
    std::int32_t x = 0;
    std::int32_t y = 0;
    getStitchPosition(stitch, x, y);
    mHoopModel->setHoopPosition(x, y);
    mHoopMoveSender.send(x, y, static_cast<std::uint32_t>(stitch));
    return true;
}

// ---- recalculation, refresh and resequencing

UEPI::IUepStopWorkCB* CUICEbyCombinedDesign::recalculateStitches(UEPI::IUepProgressCB* progress, bool withUndo)
{
    mCachedFitsIntoHoop = -1;
    if (mCombinedDesign.get() == nullptr)
        return nullptr;
    // A copy for undo is made just when there is something to recalculate, since it costs as many
    // stitches as the document has.
    const bool copy = withUndo && mCombinedDesign->needsRecalculation();
    UEPI::ICombinedDesign* previous = copy ? detachCombinedDesignForUndo() : nullptr;
    UEPI::IUepStopWorkCB* handle = mCombinedDesign->recalculate(progress);
    // With a null handle the copy is taken back. Otherwise it is recorded; if no copy could be
    // made, recording it clears the history.
    if (handle == nullptr)
        dropUndoCopy(previous);
    else if (copy)
        recordCombinedDesignReplacement(previous);
    return handle;
}

void CUICEbyCombinedDesign::applyDesignChanges()
{
    const std::int32_t n = getDesignCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (UEPI::IDesign* design = mCombinedDesign->getDesignAt(i))
            design->refreshAutomaticTrims();
    }
    updateInfoModels(true, 0);
}

void CUICEbyCombinedDesign::refreshAfterDesignChange()
{
    pruneTransformationShares();
    syncTransformationShares();
    updateInfoModels(true, 0);
    setStopLayerMode(false);
    refreshAllModels();
}

bool CUICEbyCombinedDesign::isResequenceMarkerCurrent() const
{
    // Compares addresses only, so it tells nothing more than whether regrouping was the latest
    // recorded step.
    return mResequenceMarker != nullptr && mUndoControl->getLastCommand() == mResequenceMarker;
}

// Decides whether regrouping layers by colour can be offered. One looping layer rules it out.
// Right after a regrouping it stays available, and otherwise the layer iterator is asked for an
// order.
void CUICEbyCombinedDesign::checkColorResequencing()
{
    bool special = false;
    forEachStopLayer(mCombinedDesign.get(), [&](UEPI::IStopLayer* layer) {
        special = layer->getLayerType() == UEPI::eLayerLooping;
        return !special;
    });
    if (special) {
        mCanResequence = false;
    } else if (isResequenceMarkerCurrent()) {
        mCanResequence = true;
    } else {
        mCanResequence = false;
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
        if (mCombinedDesign.get() != nullptr)
            mCombinedDesign->createStopLayerIterator(layers);
        std::vector<std::int32_t> order;
        // The order is asked for but not applied; a successful answer is all that counts here.
        mCanResequence = layers && layers->getRegroupedOrder(order, true);
    }
}

// Brings layers with the same thread together. It relies on the answer that checkColorResequencing
// left in mCanResequence.
bool CUICEbyCombinedDesign::resequenceColorLayers(bool withUndo)
{
    if (!mCanResequence || mCombinedDesign.get() == nullptr)
        return false;
    UEPI::ICombinedDesign* previous = withUndo ? detachCombinedDesignForUndo() : nullptr;
    if (!mCombinedDesign->groupStopLayersByThread(1)) {
        dropUndoCopy(previous);
        return false;
    }
    if (withUndo) {
        if (previous == nullptr) {
            mUndoControl->clear();
        } else {
            recordCommand([&] { return new CCmdReplaceCombinedDesign(this, previous); });
            previous->release();
            // Remembered after recording, so that isResequenceMarkerCurrent and
            // undoIfResequenceMarkerCurrent can recognise this step.
            mResequenceMarker = mUndoControl->getLastCommand();
        }
    }
    pruneTransformationShares();
    syncTransformationShares();
    // The layers have changed places, so the old indexes would point at other layers and stitches.
    mSelectedDesign = -1;
    mCurrentStopLayer = -1;
    mCurrentStitch = -1;
    setStopLayerMode(true);
    selectDesign(-1);
    refreshAllModels();
    updateInfoModels(true, 0);
    return true;
}

bool CUICEbyCombinedDesign::saveDesign(SERI::IOutputStreamer& writer)
{
    if (mCombinedDesign.get() == nullptr)
        return false;
    // Comes before writing, so the file receives the design with the offset applied.
    applyHoopCentreOffset();
    return mCombinedDesign->write(writer);
}

// ---- thumbnails

PARI::CParameterPtr CUICEbyCombinedDesign::renderThumbnail(
    std::int32_t width, std::int32_t height, UEPI::IDesign* design, bool asBmp)
{
    // Held for the whole drawing, so two thumbnails of this document are not drawn at the same
    // time.
    const OMGuard guard(mLock);
    if (width == 0 || height == 0) {
        width = CUICEbySettings::get().thumbnailWidth;
        height = CUICEbySettings::get().thumbnailHeight;
    }
    // One pixel on each side stays free, so anything below 3 leaves no room to draw in.
    if (width < 3 || height < 3)
        return PARI::CParameterPtr();
    if (design == nullptr)
        design = mCombinedDesign.get();
    UEPI::CBoundingBox box;
    getDesignBoundingBox(design, box);
    CDesignViewMapping mapping;
    // The upper y edge is passed as the top of the picture, since y grows upwards in the design
    // and downwards on the screen. A picture of 140 pixels is drawn in 1 to 138.
    mapping.fitBox(box.minX, box.maxY, box.maxX, box.minY, 1, 1, width - 2, height - 2, true);
    const std::unique_ptr<IOPI::IOffscreenScreen> offscreen(
        UICI::createOffscreenScreen(IOPI::SScreenRect { 0, 0, width - 1, height - 1 }));
    UICI::COffscreenPanel off(width, height, 0, kThumbnailWhite);
    if (off.bitmap == nullptr)
        return PARI::CParameterPtr();
    // Without a drawing or a design the picture stays white.
    if (mDrawing != nullptr && design != nullptr)
        mDrawing->drawStopLayers(&off.panel, mapping, design);
    off.finish();
    return UICI::thumbnailOf(off.bitmap, asBmp);
}

bool CUICEbyCombinedDesign::designFitsTheHeap(const PCC::CCatalogNode* node)
{
    const std::uint32_t size = node != nullptr ? node->getSize() : 0;
    // A file of 50000 bytes is taken to need 2000000 bytes. The product is formed in 64 bits, as
    // 32 bits would wrap for files above some 107 million bytes.
    if (OSSI::heapCanGive(std::uint64_t { size } * kDesignHeapPerFileByte))
        return true;
    traceText(TCSI::eTraceError,
        "CUICEbyCombinedDesign: the design " + node->getName() + " of " + std::to_string(size)
            + " bytes needs more than the heap can give it, not read");
    return false;
}

PARI::CParameterPtr CUICEbyCombinedDesign::createThumbnail(SDDI::CDeviceCatalogReader* source,
    const PCC::CCatalogNodePtr& node, std::int32_t width, std::int32_t height, bool asBmp)
{
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    if (manager == nullptr || source == nullptr)
        return PARI::CParameterPtr();
    // A combination of its own: the picture never costs the document or
    // its history anything, and a design that does not fit gives none.
    if (!designFitsTheHeap(node.get()))
        return PARI::CParameterPtr();
    MMU::CRcPtr<UEPI::ICombinedDesign> own(manager->createCombinedDesign());
    if (own.get() == nullptr)
        return PARI::CParameterPtr();
    CDesignReading reading(*own, node.get(), false, 0);
    source->read(reading);
    if (reading.design == nullptr)
        return PARI::CParameterPtr();
    // A design that was read only in part is handed back, as in addDesign, and gives no picture.
    if (reading.design->getMissingStitchCount() > 0) {
        reading.design->release();
        return PARI::CParameterPtr();
    }
    // Draws the whole private combination, which holds nothing but the design just read and is
    // released on return.
    return renderThumbnail(width, height, own.get(), asBmp);
}

} // namespace UICEby
