/*
 * Presents the designs of a combined document as a list of tiles whose value is the selected
 * index: -1 for all designs together, 0 and up for single designs, and the design count for the
 * add tile. Setting the value selects a design in the document or, at the count, runs the
 * registered add action. Tile models are made on demand and cache their thumbnail and number. The
 * models listen to the document and pass its changes on to their own listeners. The stack is a
 * single shared instance, which getInstance() creates and releaseInstance() detaches from the
 * document.
 */
#include "ui/uiceby/cuicebymodeldesignstackadd.h"

#include "embroidery/uepi/cboundingbox.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uici/uicioffscreen.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace UICEby {

namespace {

    // A value of the widgets as an index; what is no number is none.
    std::int32_t indexOf(float value)
    {
        // The range is checked before the cast, since converting NaN or a float too large for the
        // integer is undefined. The answer -2 lies below the lowest valid index, so callers test
        // for index < -1. Fractions are cut off: 2.9 becomes 2.
        if (!std::isfinite(value) || value < -1.0F || value > 1.0e6F)
            return -2;
        return static_cast<std::int32_t>(value);
    }

    constexpr std::uint32_t kThumbnailWhite = 0xFFFFFF;

} // namespace

// ---- The tile's drawer

CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::CDesignDrawer(
    CUICEbyCombinedDesign* document, std::int32_t index)
    : mIndex(index)
    , mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
}

CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::~CDesignDrawer()
{
    // The drawer owns the bitmap it took over in drawDirect(), and it has to be destroyed through
    // the screen.
    if (PegBitmap* bitmap = std::exchange(mBitmap, nullptr))
        if (PegScreen* screen = PegThing::screen())
            screen->destroyBitmap(bitmap);
}

void CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::thumbnailBox(CUICEbyCombinedDesign& document,
    std::int32_t index, std::int32_t& minX, std::int32_t& maxY, std::int32_t& maxX, std::int32_t& minY)
{
    UEPI::CBoundingBox box;
    std::int32_t w = 0;
    std::int32_t h = 0;
    // With several designs the combined tile shows the whole hoop, so the designs appear at their
    // place in it. A single design, or a hoop without a size, falls back to the bounding box.
    if (document.getDesignCount() > 1 && index < 0 && document.getHoopModel() != nullptr
        && document.getHoopModel()->getHoopSize(w, h))
        box.set(0, h, w, 0);
    else
        document.getDesignBoundingBox(document.getDesignOrCombined(index), box);
    // Makes the box at least as tall as it is wide by raising the top edge. A box 300 wide from y
    // = 50 to 150 gets maxY = 350; a taller one is left alone.
    const std::int32_t width = box.maxX - box.minX;
    if (box.maxY - box.minY < width)
        box.maxY = box.minY + width;
    minX = box.minX;
    maxY = box.maxY;
    maxX = box.maxX;
    minY = box.minY;
}

void CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::drawDirect(PegThing* thing)
{
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || mDocument == nullptr)
        return;
    const PegRect& area = widget->outerRect();
    // The design is rendered on the first draw only; later draws just copy the bitmap. A changed
    // design shows up because CModelDesign::onDesignChanged() drops the whole drawer.
    if (mBitmap == nullptr) {
        // Nothing is cached for an index without a design, such as that of the add tile, so the
        // next draw looks again.
        if (mDocument->getDesignOrCombined(mIndex) == nullptr)
            return;
        std::int32_t minX = 0;
        std::int32_t maxY = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        thumbnailBox(*mDocument, mIndex, minX, maxY, maxX, minY);
        const std::int32_t width = area.width();
        const std::int32_t height = area.height();
        CDesignViewMapping mapping;
        mapping.reset();
        // Leaves a margin of 25 pixels at the sides and 4 above and below. The last pixel is width
        // - 1, so a tile 200 wide is filled from 25 to 174.
        mapping.fitBoxTilted(minX, maxY, maxX, minY, 25, 4, width - 1 - 25, height - 1 - 4);
        UICI::COffscreenPanel off(width, height, 0, kThumbnailWhite);
        if (off.bitmap == nullptr)
            return;
        mDocument->drawDesign(&off.panel, mapping, mIndex);
        // Has to come before the bitmap is taken out of the panel.
        off.finish();
        // The bitmap stays with the drawer.
        mBitmap = std::exchange(off.bitmap, nullptr);
    }
    screen->bitmap(PegPoint { area.left, area.top }, mBitmap);
}

// ---- CModelDesign

CUICEbyModelDesignStackAdd::CModelDesign::CModelDesign(CUICEbyCombinedDesign* document, std::int32_t index)
    : mIndex(index)
    , mDocument(document)
{
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

CUICEbyModelDesignStackAdd::CModelDesign::~CModelDesign()
{
    // The document holds a plain pointer to this listener and would otherwise call a destroyed
    // object.
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
    UIF::dropReference(mDrawer);
    UIF::dropReference(mNumber);
}

UIF::IUIFBitmapProvider* CUICEbyModelDesignStackAdd::CModelDesign::getBitmapProvider()
{
    ZEL_ASSERT(mDocument != nullptr);
    // Created on first use and again after onDesignChanged() has dropped it. No reference is added
    // for the caller.
    if (mDrawer == nullptr && mDocument != nullptr)
        UIF::assignReference(mDrawer, new CDesignDrawer(mDocument, mIndex));
    return mDrawer;
}

UIF::IUIFTextProvider* CUICEbyModelDesignStackAdd::CModelDesign::getTextProvider()
{
    // Numbers appear only when there are designs to tell apart, and not on the combined tile.
    // Index 0 is shown as 1.
    if (mDocument == nullptr || mDocument->getDesignCount() <= 1 || mIndex < 0)
        return nullptr;
    if (mNumber == nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", mIndex + 1);
        UIF::assignReference(mNumber, new UIF::CUIFSimpleTextProvider(text, true));
    }
    return mNumber;
}

bool CUICEbyModelDesignStackAdd::CModelDesign::isActive()
{
    // True only for the tile one past the last design: with three designs that is index 3, the add
    // tile.
    return mDocument != nullptr && mDocument->getDesignCount() == mIndex;
}

bool CUICEbyModelDesignStackAdd::CModelDesign::isSelected()
{
    return mDocument != nullptr && mDocument->getSelectedDesignIndex() == mIndex;
}

void CUICEbyModelDesignStackAdd::CModelDesign::onDesignChanged(bool restartRedraw, int reason)
{
    // With restartRedraw set, any reason but 1 refreshes the tile. Without it, reason 4 refreshes
    // every tile and reason 2 only the combined one.
    const bool redraw = restartRedraw ? reason != 1 : (reason == 4 || (reason == 2 && mIndex == -1));
    if (!redraw)
        return;
    // Dropped before the listeners are told, so a listener that asks for the bitmap again gets a
    // new drawer.
    UIF::dropReference(mDrawer);
    notifyListeners();
}

// ---- CModelCanSelectDesign

CUICEbyModelDesignStackAdd::CModelCanSelectDesign::CModelCanSelectDesign(
    CUICEbyCombinedDesign* document, std::int32_t direction)
    : mDirection(direction)
    , mDocument(document)
{
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

CUICEbyModelDesignStackAdd::CModelCanSelectDesign::~CModelCanSelectDesign()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
}

bool CUICEbyModelDesignStackAdd::CModelCanSelectDesign::isEnabled()
{
    if (mDocument == nullptr)
        return false;
    const std::int32_t n = mDocument->getDesignCount();
    const std::int32_t s = mDocument->getSelectedDesignIndex();
    // The combined entry at -1 can be reached only with two or more designs. For n = 3, direction
    // 0 is enabled from -1 to 1 and direction 1 from 0 to 2; for n = 1 with design 0 selected both
    // are off.
    const std::int32_t lowest = n > 1 ? -1 : 0;
    switch (mDirection) {
    case 0:
        return s >= lowest && s < n - 1;
    case 1:
        return lowest < s;
    default:
        return true;
    }
}

void CUICEbyModelDesignStackAdd::CModelCanSelectDesign::onDesignChanged(bool /*restartRedraw*/, int reason)
{
    if (reason != 1)
        notifyListeners();
}

// ---- Actions

void CUICEbyModelDesignStackAdd::CActionSelectDesign::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mStack == nullptr)
        return;
    const float value = mStack->getValue();
    // The maximum is the index of the add tile, so stepping up stops one before it. With three
    // designs 1 goes to 2, but 2 stays and the add action is not triggered.
    if (mDirection == 0 && value < mStack->getMax() - 1.0F)
        mStack->setValue(value + 1.0F);
    else if (mDirection == 1 && value > mStack->getMin())
        mStack->setValue(value - 1.0F);
}

CUICEbyModelDesignStackAdd::CActionAddDesign::CActionAddDesign(
    CUICEbyModelDesignStackAdd* stack, UIF::IUIFActionCB* action)
    : mStack(stack)
    , mAction(action)
{
    if (mAction != nullptr)
        mAction->addRef();
}

CUICEbyModelDesignStackAdd::CActionAddDesign::~CActionAddDesign() { UIF::dropReference(mAction); }

void CUICEbyModelDesignStackAdd::CActionAddDesign::execute(UIF::CUIFWidget* /*widget*/)
{
    // Only registers the action. It runs later, when setValue() receives the index of the add
    // tile.
    if (mStack != nullptr)
        mStack->registerAddDesignAction(mAction);
}

// ---- The stack

CUICEbyModelDesignStackAdd*& CUICEbyModelDesignStackAdd::slot()
{
    // Returned by reference so that creation, release and the destructor all change the same
    // pointer.
    static CUICEbyModelDesignStackAdd* instance = nullptr;
    return instance;
}

CUICEbyModelDesignStackAdd* CUICEbyModelDesignStackAdd::getInstance(CUICEbyCombinedDesign* document, OMReactive* owner)
{
    // The arguments matter only for the call that creates the stack; later calls ignore them.
    if (slot() == nullptr) {
        ZEL_ASSERT(document != nullptr && owner != nullptr);
        if (document == nullptr || owner == nullptr)
            return nullptr;
        slot() = new CUICEbyModelDesignStackAdd(document, owner);
    }
    return slot();
}

void CUICEbyModelDesignStackAdd::releaseInstance()
{
    // The slot is emptied first, so the next getInstance() creates a new stack even if this one
    // lives on.
    CUICEbyModelDesignStackAdd* stack = std::exchange(slot(), nullptr);
    if (stack == nullptr)
        return;
    if (stack->mDocument != nullptr)
        stack->mDocument->removeDocumentListener(stack);
    // From here on the getters answer 0, setValue() does nothing, and the destructor does not
    // unregister a second time.
    stack->mDocument = nullptr;
    UIF::dropReference(stack->mAddDesign);
    stack->dropItemModels();
    // Deleted here only if nobody holds a reference; otherwise the stack is left to its holders.
    if (stack->getRefCount() == 0)
        delete stack;
}

CUICEbyModelDesignStackAdd::CUICEbyModelDesignStackAdd(CUICEbyCombinedDesign* document, OMReactive* owner)
    : mDocument(document)
    , mOwner(owner)
{
    mDocument->addDocumentListener(this);
}

CUICEbyModelDesignStackAdd::~CUICEbyModelDesignStackAdd()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
    UIF::dropReference(mAddDesign);
    dropItemModels();
    // A released stack may be destroyed after a new one has taken the slot, which must then stay
    // as it is.
    if (slot() == this)
        slot() = nullptr;
}

// A released stack, still held by a list, has no designs.
float CUICEbyModelDesignStackAdd::getValue()
{
    return mDocument != nullptr ? static_cast<float>(mDocument->getSelectedDesignIndex()) : 0.0F;
}

float CUICEbyModelDesignStackAdd::getMax()
{
    // One more than the last design index, which makes the add tile part of the range.
    return mDocument != nullptr ? static_cast<float>(mDocument->getDesignCount()) : 0.0F;
}

float CUICEbyModelDesignStackAdd::getMin()
{
    return mDocument != nullptr && mDocument->getDesignCount() >= 2 ? -1.0F : 0.0F;
}

void CUICEbyModelDesignStackAdd::setValue(float value)
{
    const std::int32_t index = indexOf(value);
    if (index < -1 || mDocument == nullptr)
        return;
    if (index != mDocument->getDesignCount()) {
        mDocument->selectDesign(index);
        return;
    }
    // The extra reference keeps the action alive through execute(), even if that call registers
    // another action or releases the stack.
    if (UIF::IUIFActionCB* add = mAddDesign) {
        add->addRef();
        add->execute(nullptr);
        add->release();
    }
}

UIF::CUIFPresentationModel* CUICEbyModelDesignStackAdd::getItemModel(float value)
{
    const std::int32_t index = indexOf(value);
    if (index < -1 || mDocument == nullptr)
        return nullptr;
    // Shifted by one because the indices start at -1: the combined tile is in slot 0 and design 2
    // in slot 3. Slots skipped by the resize stay null until they are asked for.
    const auto slotIndex = static_cast<std::size_t>(index + 1);
    if (mItemModels.size() <= slotIndex)
        mItemModels.resize(slotIndex + 1, nullptr);
    if (mItemModels[slotIndex] == nullptr)
        UIF::assignReference(mItemModels[slotIndex], new CModelDesign(mDocument, index));
    return mItemModels[slotIndex];
}

std::size_t CUICEbyModelDesignStackAdd::getItemModelCount() const
{
    // Counts the models made so far, not the slots, some of which may be null.
    std::size_t count = 0;
    for (const CModelDesign* model : mItemModels)
        count += model != nullptr ? 1 : 0;
    return count;
}

void CUICEbyModelDesignStackAdd::dropItemModels()
{
    for (CModelDesign*& model : mItemModels)
        UIF::dropReference(model);
    mItemModels.clear();
}

void CUICEbyModelDesignStackAdd::onDesignChanged(bool restartRedraw, int reason)
{
    if (reason == 1)
        return;
    // The models go before the listeners are told, so a list that asks again gets new ones.
    // Without a restart they stay and handle the change through their own registration with the
    // document.
    if (restartRedraw)
        dropItemModels();
    notifyListeners();
}

CUICEbyModelDesignStackAdd::CModelCanSelectDesign* CUICEbyModelDesignStackAdd::createModelCanSelectDesign(
    std::int32_t direction)
{
    // No reference is kept here, so the new model belongs to the caller.
    return mDocument != nullptr ? new CModelCanSelectDesign(mDocument, direction) : nullptr;
}

void CUICEbyModelDesignStackAdd::registerAddDesignAction(UIF::IUIFActionCB* action)
{
    if (action != mAddDesign)
        UIF::assignReference(mAddDesign, action);
}

} // namespace UICEby
