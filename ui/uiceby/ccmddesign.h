#pragma once

#include "frame/mmu/crcptr.h"
#include "ui/uiceby/ccmdbasedesign.h"
#include "ui/uiceby/cthreaddata.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace MMU {
class CUntypedMemPool;
}
namespace UEPI {
class ICombinedDesign;
class IDesign;
class IStopLayer;
} // namespace UEPI

namespace UICEby {

class CDesignTransformationShare;

// A design and the place it goes to in the combination: the id of the
// design after which it stands (-1: the front, 0 or an unknown id: the end).
class CCmdPlaceDesign : public CCmdBaseDesign {
public:
    CCmdPlaceDesign(CUICEbyCombinedDesign* document, UEPI::IDesign* design, std::int32_t insertAfterId);
    bool execute() override { return true; }

protected:
    // False without a combined design.
    bool insert();
    bool remove();

private:
    MMU::CRcPtr<UEPI::IDesign> mDesign;
    std::int32_t mInsertAfterId;
};

// A design added to the combination (already done by the caller).
class CCmdAddDesign : public CCmdPlaceDesign {
public:
    using CCmdPlaceDesign::CCmdPlaceDesign;
    bool redo() override { return insert(); }
    bool undo() override { return remove(); }
};

// A design removed from the combination; the place is the id of the design
// before it, -1 for the front.
class CCmdRemoveDesign : public CCmdPlaceDesign {
public:
    using CCmdPlaceDesign::CCmdPlaceDesign;
    bool redo() override { return remove(); }
    bool undo() override { return insert(); }
};

// A new thread for one stop layer; execute makes the change.
class CCmdChangeColorDesign : public CCmdBaseDesign {
public:
    CCmdChangeColorDesign(CUICEbyCombinedDesign* document, UEPI::IStopLayer* layer, const UEPI::IThreadData& thread);
    bool redo() override;
    bool undo() override;
    void updateNewThread();

    // Colour, brand and number; the name stays.
    static void copyThread(const UEPI::IThreadData& from, UEPI::IThreadData& to);

private:
    UEPI::IStopLayer* mLayer;
    CThreadData mNewThread;
    CThreadData mPreviousThread;
};

// The colour wheel's recolouring of many stop layers as one step.
class CCmdChangeColorWheel : public CCmdBaseDesign {
public:
    explicit CCmdChangeColorWheel(CUICEbyCombinedDesign* document);
    ~CCmdChangeColorWheel() override;
    bool execute() override { return true; }
    bool redo() override;
    bool undo() override;
    void recordStopLayer(UEPI::IStopLayer* layer);
    void updateStopLayer(UEPI::IStopLayer* layer);

private:
    std::map<UEPI::IStopLayer*, CCmdChangeColorDesign*> mLayers;
};

// Another hoop chosen.
class CCmdHoopDesign : public CCmdBaseDesign {
public:
    CCmdHoopDesign(CUICEbyCombinedDesign* document, std::int32_t previousHoop, std::int32_t newHoop);
    bool execute() override { return true; }
    bool redo() override;
    bool undo() override;

private:
    std::int32_t mPreviousHoop;
    std::int32_t mNewHoop;
};

// A design moved one place in the stitch-out order.
class CCmdMoveLayerDesign : public CCmdBaseDesign {
public:
    CCmdMoveLayerDesign(CUICEbyCombinedDesign* document, std::int32_t designId, bool towardsFront);
    bool execute() override { return true; }
    bool redo() override;
    bool undo() override;

private:
    std::int32_t mDesignId;
    bool mTowardsFront;
};

// The whole combination replaced (a regrouping or recalculation); keeps the
// previous one and the one the document holds now.
class CCmdReplaceCombinedDesign : public CCmdBaseDesign {
public:
    CCmdReplaceCombinedDesign(CUICEbyCombinedDesign* document, UEPI::ICombinedDesign* previous);
    bool execute() override { return true; }
    bool redo() override;
    bool undo() override;

private:
    MMU::CRcPtr<UEPI::ICombinedDesign> mPrevious;
    MMU::CRcPtr<UEPI::ICombinedDesign> mPresent;
};

// One transformation step of a design's share. Its memory comes from the
// pool "CCmdTransformDesign" only: null when the 50 blocks are in use.
class CCmdTransformDesign : public CCmdBaseDesign {
public:
    static constexpr const char* kClassName = "CCmdTransformDesign";
    static constexpr std::uint16_t kPoolSize = 50;
    // Commands of one kind on one share closer than this merge.
    static constexpr std::int32_t kMergeWindowUs = 1000000;

    CCmdTransformDesign(CUICEbyCombinedDesign* document, CDesignTransformationShare* share, std::int32_t kind,
        float x, float y);
    ~CCmdTransformDesign() override;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);
    static MMU::CUntypedMemPool& getPool();

    bool execute() override { return true; }
    bool mergeWith(CCmdBaseDesign* newer) override;
    bool redo() override;
    bool undo() override;

    std::int32_t getKind() const { return mKind; }
    float getRedoX() const { return mRedoX; }
    float getRedoY() const { return mRedoY; }
    float getUndoX() const { return mUndoX; }
    float getUndoY() const { return mUndoY; }
    CDesignTransformationShare* getShare() const { return mShare; }

private:
    float mRedoX;
    float mRedoY;
    std::uint64_t mTimeStamp = 0;
    std::int32_t mKind;
    float mUndoX;
    float mUndoY;
    std::int32_t mPointStartX = -1;
    std::int32_t mPointStartY = -1;
    CDesignTransformationShare* mShare;
};

} // namespace UICEby
