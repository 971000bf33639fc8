/*
 * Implements the undoable changes of the embroidery document: placing, removing, recolouring,
 * reordering and transforming designs, choosing a hoop and replacing the whole combination. Each
 * command stores what it needs for both directions when it is built, and redo and undo then apply
 * one or the other. Most of these commands record a change whose execute does nothing, so the
 * moment of building matters: some read the state before the change, others the state after it.
 * Transformation commands also come from a fixed pool and can absorb a newer command of the same
 * kind.
 */
#include "ui/uiceby/ccmddesign.h"

#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"

namespace UICEby {

CCmdPlaceDesign::CCmdPlaceDesign(CUICEbyCombinedDesign* document, UEPI::IDesign* design, std::int32_t insertAfterId)
    : CCmdBaseDesign(document)
    , mDesign(design)
    , mInsertAfterId(insertAfterId)
{
}

bool CCmdPlaceDesign::insert()
{
    // The combination is fetched from the document at each call, because a
    // CCmdReplaceCombinedDesign may have exchanged it since this command was built.
    UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign();
    if (combined == nullptr || mDesign.get() == nullptr)
        return false;
    return combined->addDesign(mDesign.get(), mInsertAfterId) != nullptr;
}

bool CCmdPlaceDesign::remove()
{
    UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign();
    if (combined == nullptr || mDesign.get() == nullptr)
        return false;
    return combined->removeDesign(mDesign->getId());
}

CCmdChangeColorDesign::CCmdChangeColorDesign(
    CUICEbyCombinedDesign* document, UEPI::IStopLayer* layer, const UEPI::IThreadData& thread)
    : CCmdBaseDesign(document)
    , mLayer(layer)
{
    // Both threads are copied by value. The layer's own thread is read here as the one undo
    // restores, so the command has to be built before the layer is recoloured.
    copyThread(thread, mNewThread);
    if (UEPI::IThreadData* present = layer != nullptr ? layer->getThreadData() : nullptr)
        copyThread(*present, mPreviousThread);
}

void CCmdChangeColorDesign::copyThread(const UEPI::IThreadData& from, UEPI::IThreadData& to)
{
    to.setRed(from.getRed());
    to.setGreen(from.getGreen());
    to.setBlue(from.getBlue());
    to.setBrand(from.getBrand());
    to.setCode(from.getCode());
}

bool CCmdChangeColorDesign::redo()
{
    if (UEPI::IThreadData* thread = mLayer != nullptr ? mLayer->getThreadData() : nullptr)
        copyThread(mNewThread, *thread);
    return true;
}

bool CCmdChangeColorDesign::undo()
{
    if (UEPI::IThreadData* thread = mLayer != nullptr ? mLayer->getThreadData() : nullptr)
        copyThread(mPreviousThread, *thread);
    return true;
}

void CCmdChangeColorDesign::updateNewThread()
{
    if (UEPI::IThreadData* thread = mLayer != nullptr ? mLayer->getThreadData() : nullptr)
        copyThread(*thread, mNewThread);
}

CCmdChangeColorWheel::CCmdChangeColorWheel(CUICEbyCombinedDesign* document)
    : CCmdBaseDesign(document)
{
}

CCmdChangeColorWheel::~CCmdChangeColorWheel()
{
    for (auto& entry : mLayers)
        delete entry.second;
}

bool CCmdChangeColorWheel::redo()
{
    bool all = true;
    // The layer's call stands before && all, so a false from one layer doesn't stop the others
    // from being changed.
    for (auto& entry : mLayers)
        all = entry.second->redo() && all;
    return all;
}

bool CCmdChangeColorWheel::undo()
{
    bool all = true;
    for (auto& entry : mLayers)
        all = entry.second->undo() && all;
    return all;
}

// Call this before a layer gets its new colour. The thread it has now is stored as both previous
// and new; updateStopLayer later overwrites the new one. A second call for the same layer is
// ignored, so undo goes back to the colour from before the first change, however many followed.
void CCmdChangeColorWheel::recordStopLayer(UEPI::IStopLayer* layer)
{
    if (layer == nullptr || layer->getThreadData() == nullptr || mLayers.count(layer) != 0)
        return;
    mLayers[layer] = new CCmdChangeColorDesign(mDocument, layer, *layer->getThreadData());
}

void CCmdChangeColorWheel::updateStopLayer(UEPI::IStopLayer* layer)
{
    auto it = mLayers.find(layer);
    if (it != mLayers.end())
        it->second->updateNewThread();
}

CCmdHoopDesign::CCmdHoopDesign(CUICEbyCombinedDesign* document, std::int32_t previousHoop, std::int32_t newHoop)
    : CCmdBaseDesign(document)
    , mPreviousHoop(previousHoop)
    , mNewHoop(newHoop)
{
}

bool CCmdHoopDesign::redo()
{
    mDocument->selectHoop(mNewHoop);
    return true;
}

bool CCmdHoopDesign::undo()
{
    mDocument->selectHoop(mPreviousHoop);
    return true;
}

CCmdMoveLayerDesign::CCmdMoveLayerDesign(CUICEbyCombinedDesign* document, std::int32_t designId, bool towardsFront)
    : CCmdBaseDesign(document)
    , mDesignId(designId)
    , mTowardsFront(towardsFront)
{
}

bool CCmdMoveLayerDesign::redo()
{
    UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign();
    return combined != nullptr && combined->moveDesign(mDesignId, mTowardsFront);
}

bool CCmdMoveLayerDesign::undo()
{
    UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign();
    // One place the other way reverses the move, so no old position has to be stored.
    return combined != nullptr && combined->moveDesign(mDesignId, !mTowardsFront);
}

// The present combination is read from the document here, so this has to be built after the
// document has taken the new one, with the old one passed in.
CCmdReplaceCombinedDesign::CCmdReplaceCombinedDesign(
    CUICEbyCombinedDesign* document, UEPI::ICombinedDesign* previous)
    : CCmdBaseDesign(document)
    , mPrevious(previous)
    , mPresent(document->getCombinedDesign())
{
}

bool CCmdReplaceCombinedDesign::redo()
{
    if (mPresent.get() == nullptr)
        return false;
    mDocument->replaceCombinedDesign(mPresent.get());
    return true;
}

bool CCmdReplaceCombinedDesign::undo()
{
    if (mPrevious.get() == nullptr)
        return false;
    mDocument->replaceCombinedDesign(mPrevious.get());
    return true;
}

namespace {

    struct CPoolHolder {
        CPoolHolder()
        {
            pool.init(CCmdTransformDesign::kPoolSize, static_cast<std::uint32_t>(sizeof(CCmdTransformDesign)),
                CCmdTransformDesign::kClassName);
        }
        ~CPoolHolder() { pool.deinit(); }
        MMU::CUntypedMemPool pool;
    };

    bool isRelativeKind(std::int32_t kind)
    {
        switch (kind) {
        case 1:
        case 3:
        case 4:
        case 6:
        case 9:
        case 11:
        case 14:
        case 24:
        case 26:
        case 12:
        case 15:
            return true;
        default:
            return false;
        }
    }

} // namespace

MMU::CUntypedMemPool& CCmdTransformDesign::getPool()
{
    // Built on first use, so the pool is initialised before the first command asks for a block.
    static CPoolHolder holder;
    return holder.pool;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so the creator has to test the pointer. The size check keeps a larger derived class
// out of blocks made for this one.
void* CCmdTransformDesign::operator new(std::size_t size) noexcept
{
    ZEL_ASSERT(size == sizeof(CCmdTransformDesign));
    if (size != sizeof(CCmdTransformDesign))
        return nullptr;
    return getPool().allocateIfFree();
}

void CCmdTransformDesign::operator delete(void* block) { getPool().release(block); }

// By default undo is the negated step, which fits the relative kinds. Kinds that set an absolute
// value read the present one from the share instead, so the command has to be built before the
// share changes. With position 100 and a kind 0 command to 130, redo holds 130 and undo 100.
CCmdTransformDesign::CCmdTransformDesign(
    CUICEbyCombinedDesign* document, CDesignTransformationShare* share, std::int32_t kind, float x, float y)
    : CCmdBaseDesign(document)
    , mRedoX(x)
    , mRedoY(y)
    , mKind(kind)
    , mUndoX(-x)
    , mUndoY(-y)
    , mShare(share)
{
    OSSI::readHighResCounter(mTimeStamp);
    if (mShare != nullptr)
        mShare->addRef();
    if (mShare == nullptr)
        return;
    switch (kind) {
    case 0:
        mUndoX = static_cast<float>(share->getPositionX());
        break;
    case 2:
        mUndoX = static_cast<float>(share->getPositionY());
        break;
    case 5:
        mUndoX = share->getAngle();
        break;
    case 7:
        // Stored as kind 6 with fixed steps, so the given x plays no part. Two of these that merge
        // become one command of 180 with an undo of -180.
        mKind = 6;
        mRedoX = 90.0F;
        mUndoX = -90.0F;
        break;
    case 8:
        mUndoX = share->getWidthPercent();
        mUndoY = share->getHeightPercent();
        break;
    case 10:
        mUndoX = share->getWidthPercent();
        break;
    case 12:
    case 15:
        // Kept so that mergeWith can tell apart steps that began from different second points.
        mPointStartX = share->getSecondPointStartX();
        mPointStartY = share->getSecondPointStartY();
        break;
    case 13:
        mUndoX = share->getHeightPercent();
        break;
    case 16:
    case 17:
        // The value acts as a switch: 1 is undone by 0, and 0 by 1.
        mUndoX = x > 0.0F ? 0.0F : 1.0F;
        break;
    case 25:
        mUndoX = static_cast<float>(share->getLetteringBend());
        break;
    case 27:
        mUndoX = static_cast<float>(share->getLetteringSpacing());
        break;
    default:
        break;
    }
}

CCmdTransformDesign::~CCmdTransformDesign()
{
    if (mShare != nullptr)
        mShare->release();
}

bool CCmdTransformDesign::mergeWith(CCmdBaseDesign* newer)
{
    auto* other = dynamic_cast<CCmdTransformDesign*>(newer);
    if (other == nullptr)
        return false;
    if (OSSI::getCounterDifferenceUs(mTimeStamp, other->mTimeStamp) >= kMergeWindowUs || mShare != other->mShare)
        return false;
    if (mKind != other->mKind || mKind > 27)
        return false;
    switch (mKind) {
    case 7:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        return false;
    case 12:
    case 15:
        if (mPointStartX != other->mPointStartX || mPointStartY != other->mPointStartY)
            return false;
        break;
    default:
        break;
    }
    // Relative steps add up in both directions: 5 then 3 gives redo 8 and undo -8. For absolute
    // kinds the newer target wins and the older undo value stays: 100 to 110, then to 120, is
    // undone to 100 in one step.
    if (isRelativeKind(mKind)) {
        mRedoX += other->mRedoX;
        mRedoY += other->mRedoY;
        mUndoX += other->mUndoX;
        mUndoY += other->mUndoY;
    } else {
        mRedoX = other->mRedoX;
        mRedoY = other->mRedoY;
    }
    // The window restarts at each merge, so a long run of steps stays one undo entry as long as no
    // gap reaches a second.
    OSSI::readHighResCounter(mTimeStamp);
    return true;
}

bool CCmdTransformDesign::redo()
{
    if (mShare == nullptr)
        return false;
    mShare->applyTransformation(mKind, mRedoX, mRedoY);
    return true;
}

bool CCmdTransformDesign::undo()
{
    if (mShare == nullptr)
        return false;
    mShare->applyTransformation(mKind, mUndoX, mUndoY);
    return true;
}

} // namespace UICEby
