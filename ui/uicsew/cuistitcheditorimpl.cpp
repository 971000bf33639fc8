/*
 * Keeps a stitch drawing as a linked list of needle points, in thousandths of a millimetre, and
 * edits it from touches, numbered actions and model values. A touch passes through the view's
 * mapping into list edits, which are stored as history snapshots and announced to the listeners,
 * the distance models and the size text; the drawer paints from the same list. Current, anchor and
 * playback point straight into that list, so nodes leave it through removeNode, or the pointers
 * are set anew. Applying works on a copy: triples are expanded, long steps split, and the result
 * is written as text for a load message and a file.
 */
#include "ui/uicsew/cuistitcheditorimpl.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/replacefile.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchsnapshotpattern.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicsew/uicsewtrace.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace UICSew {

namespace {
    constexpr std::int32_t kNoControlLine = 1306;
    constexpr std::int32_t kJumpBoxType = 6;
    // The square of 4000, so a step of 4 mm; comparing squares spares the root. simplifyStroke
    // halves hand-drawn steps longer than this.
    constexpr std::int64_t kLongStepSquared = 16000000;
    // In micrometres: a stroke point up to 0.35 mm off the straight line between its kept
    // neighbours may go.
    constexpr std::int64_t kSimplifyTolerance = 350;
    // Two points count as the same hole in detectTripleStitches when they differ by less than 0.5
    // mm on each axis.
    constexpr std::int32_t kTripleNear = 500;
    // A press this near the current node (per axis, in pixels) takes its
    // position; a move beyond the other is a drag.
    constexpr std::int32_t kCatchPixels = 8;
    // The limit itself still counts as a tap: 5 pixels on both axes is no drag, 6 on either one
    // is.
    constexpr std::int32_t kDragPixels = 5;

    using CNode = CUIStitchEditorImpl::CNode;

    // Sums and differences of coordinates are worked out in 64 bits and come back through here, so
    // a far-off point stops at the end of the 32-bit range instead of wrapping to the other side.
    std::int32_t clampToInt32(std::int64_t v)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // To the nearest multiple of step, halves away from zero.
    std::int32_t snapTo(std::int32_t v, std::int32_t step)
    {
        // Adds half a step away from zero and lets the integer division cut the rest. With step
        // 500, 740 becomes 990 / 500 = 1, so 500; 750 gives 1000, and -750 gives -1000.
        const std::int64_t half = step / 2;
        const std::int64_t moved = v >= 0 ? std::int64_t(v) + half : std::int64_t(v) - half;
        return clampToInt32(moved / step * step);
    }

    // Takes 64-bit differences, since the square of a step of some 50 mm already passes the 32-bit
    // range.
    std::int64_t squared(std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; }

    // The perpendicular distance of p from the line through a and b (from a
    // when the two are one point).
    double lineDistance(const CNode& a, const CNode& b, const CNode& p)
    {
        const double dx = double(b.x) - a.x;
        const double dy = double(b.y) - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Without this a stroke whose two ends coincide would divide by zero below. The distance
        // from the shared point takes the place of the distance from the line.
        if (length == 0.0)
            return std::sqrt(double(squared(std::int64_t(p.x) - a.x, std::int64_t(p.y) - a.y)));
        return std::fabs(dy * (double(p.x) - a.x) - dx * (double(p.y) - a.y)) / length;
    }

    // Marks the points between from and to that the shape needs, by splitting at the one farthest
    // from the straight line (the Douglas-Peucker method). The two ends are not marked here;
    // simplifyStroke marks the ends of the stroke itself.
    void markKept(const std::vector<CNode*>& stroke, std::size_t from, std::size_t to)
    {
        if (to <= from + 1)
            return;
        // Starts below zero so that the first inner point is taken even when it lies exactly on
        // the line; at is then a real inner index.
        double largest = -1.0;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = lineDistance(*stroke[from], *stroke[to], *stroke[i]);
            if (d > largest) {
                largest = d;
                at = i;
            }
        }
        // The farthest inner point is within tolerance, so the others are too, and none of this
        // stretch gets the mark.
        if (largest <= double(kSimplifyTolerance))
            return;
        // The kept point becomes an end of both halves, which are judged against their own shorter
        // lines. Each half is smaller than the whole, so the recursion ends.
        stroke[at]->flags |= CNode::kKeep;
        markKept(stroke, from, at);
        markKept(stroke, at, to);
    }

    // Millimetres of a micrometre value as the pattern texts print them.
    void appendMillimetres(std::string& out, std::int64_t micrometres)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(micrometres) / 1000.0F));
        out += text;
    }

    // Six decimals whatever the value: 0.25 is written as 0.250000.
    void appendFloat(std::string& out, float value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        out += text;
    }

    void parameter(std::string& out, std::int32_t id, float min, float def, float max)
    {
        out += "<Element v='Parameter'><ID>" + std::to_string(id) + "</ID><Min>";
        appendFloat(out, min);
        out += "</Min><Def>";
        appendFloat(out, def);
        out += "</Def><Max>";
        appendFloat(out, max);
        out += "</Max></Element>";
    }

    // The form for a parameter that carries just a default, with no Min or Max element.
    void parameter(std::string& out, std::int32_t id, float def)
    {
        out += "<Element v='Parameter'><ID>" + std::to_string(id) + "</ID><Def>";
        appendFloat(out, def);
        out += "</Def></Element>";
    }

    // The text goes in as it is, without escaping, so it must hold no markup characters; the
    // callers here pass plain literals.
    void parameter(std::string& out, std::int32_t id, const char* text)
    {
        out += "<Element v='Parameter'><ID>" + std::to_string(id) + "</ID><Def>";
        out += text;
        out += "</Def></Element>";
    }

    void combinationParameters(std::string& out)
    {
        parameter(out, 168, 0.0F, 1.0F, 65536.0F);
        parameter(out, 169, "Embedded Pirelform");
    }

    // The wide flag comes from isWide and changes the default of parameter 1 and the text of 217;
    // parameters 408 and 520 are written for narrow patterns only. Both text forms use the same
    // set, so a change here reaches the message and the file alike.
    void patternParameters(std::string& out, bool wide)
    {
        parameter(out, 1, 0.0F, wide ? 500.0F : 9999.0F, 9999.0F);
        parameter(out, 6, 1.0F);
        parameter(out, 7, 0.0F, 1.0F, 1000.0F);
        parameter(out, 8, -1.0F, 0.0F, 1.0F);
        parameter(out, 12, -0.5F, 0.0F, 0.5F);
        parameter(out, 13, -0.5F, 0.0F, 0.5F);
        parameter(out, 14, 0.0F, 0.25F, 1.0F);
        parameter(out, 23, 0.0F, 0.0F, 9.0F);
        parameter(out, 28, 0.0F);
        parameter(out, 29, 0.0F);
        parameter(out, 34, 0.0F);
        parameter(out, 37, 0.0F);
        parameter(out, 56, 0.0F);
        parameter(out, 114, 0.0F);
        parameter(out, 116, 1.0F);
        parameter(out, 617, -1.0F, 0.0F, 1.0F);
        parameter(out, 618, -1.0F, 0.0F, 1.0F);
        parameter(out, 213, 0.0F, 0.0F, 1.0F);
        parameter(out, 334, 0.0F, 0.0F, 359.9F);
        parameter(out, 217, wide ? "40C" : "20C");
        if (!wide) {
            parameter(out, 408, -0.5F, 0.0F, 0.5F);
            parameter(out, 520, 0.1F, 1.0F, 10.0F);
        }
        parameter(out, 218, "20C,40C");
        parameter(out, 519, 0.0F, 0.5F, 1.0F);
    }

    void segmentParameters(std::string& out)
    {
        parameter(out, 9, 1.0F);
        parameter(out, 10, 0.0F, 1.0F, 1000.0F);
        parameter(out, 11, -1.0F, 0.0F, 1.0F);
    }

    // Writes one Action per node with steps relative to the node before. The first node gives its
    // own x, and a Y of 0 wherever it lies, so the pattern's feed starts from nothing. For x
    // values 1000, 3000, 2500 the X entries are 1000, 2000 and -500 - 1000 = -1500, whose sum is
    // 1500, that is 2500 less 1000.
    void actions(std::string& out, const CUIStitchEditorImpl::CNodeList& copy)
    {
        out += "<Child>";
        const CNode* first = copy.first();
        const CNode* previous = nullptr;
        for (const CNode* node = first; node != nullptr; previous = node, node = node->next) {
            std::int64_t x = node->x;
            std::int64_t y = 0;
            if (previous != nullptr) {
                x = std::int64_t(node->x) - previous->x;
                y = std::int64_t(node->y) - previous->y;
            }
            // The X steps add up to the last node's x less the first's.
            if (node->next == nullptr)
                x -= first->x;
            out += "<Element TYPE='Action'><X>";
            appendMillimetres(out, x);
            out += "</X><Y>";
            appendMillimetres(out, y);
            out += "</Y>";
            // Points put in by splitBetween are told apart from drawn ones in the text by this
            // extra parameter set.
            if (node->has(CNode::kSplit))
                out += " <Property v='ParameterSet'><Content><Element v='Parameter'><ID>127</ID><Def>1</Def>"
                       "</Element></Content></Property> ";
            out += "</Element>";
        }
        out += "</Child>";
    }
} // namespace

// ---- the node list

void CUIStitchEditorImpl::CNodeList::copyFrom(const CNodeList& other)
{
    // Empties this list before reading the other, so the two must be different lists: copying a
    // list onto itself would leave it empty. The flags are copied with the points.
    clear();
    CNode* tail = nullptr;
    for (const CNode* node = other.first(); node != nullptr; node = node->next) {
        auto* copy = new CNode(node->x, node->y, node->flags);
        insertAfter(tail, copy);
        // Remembering the tail appends each copy directly; asking last() every time would walk the
        // whole list again.
        tail = copy;
    }
}

// Takes the next pointer before the delete, because the node is gone afterwards. Pointers held
// elsewhere into this list, such as the editor's current, anchor and playback nodes, dangle after
// this call and must be reset by the caller.
void CUIStitchEditorImpl::CNodeList::clear()
{
    while (mFirst != nullptr) {
        CNode* next = mFirst->next;
        delete mFirst;
        mFirst = next;
    }
}

// Walks the whole list, as no tail is stored; null for an empty list.
CNode* CUIStitchEditorImpl::CNodeList::last() const
{
    CNode* node = mFirst;
    while (node != nullptr && node->next != nullptr)
        node = node->next;
    return node;
}

std::int32_t CUIStitchEditorImpl::CNodeList::count() const
{
    std::int32_t n = 0;
    for (const CNode* node = mFirst; node != nullptr; node = node->next)
        ++n;
    return n;
}

// Positions count from 1, and 0 stands for null or a node that is not in the list. Together with
// at(), which gives null for 0, a missing current or anchor node survives the trip through a
// history snapshot.
std::int32_t CUIStitchEditorImpl::CNodeList::indexOf(const CNode* wanted) const
{
    if (wanted == nullptr)
        return 0;
    std::int32_t n = 1;
    for (const CNode* node = mFirst; node != nullptr; node = node->next, ++n)
        if (node == wanted)
            return n;
    return 0;
}

// The counterpart of indexOf: the first node is 1, and any position below 1 or past the end gives
// null.
CNode* CUIStitchEditorImpl::CNodeList::at(std::int32_t index) const
{
    if (index < 1)
        return nullptr;
    CNode* node = mFirst;
    for (std::int32_t n = 1; node != nullptr && n < index; ++n)
        node = node->next;
    return node;
}

// The list is linked forwards only, so the predecessor is searched from the start. Null means
// either that the node is the first one or that it is not in the list.
CNode* CUIStitchEditorImpl::CNodeList::before(const CNode* wanted) const
{
    CNode* previous = nullptr;
    for (CNode* node = mFirst; node != nullptr; previous = node, node = node->next)
        if (node == wanted)
            return previous;
    return nullptr;
}

// Null as the place means the front of the list. The node must not be in a list already, because
// its next pointer is overwritten.
void CUIStitchEditorImpl::CNodeList::insertAfter(CNode* where, CNode* node)
{
    if (where == nullptr) {
        node->next = mFirst;
        mFirst = node;
        return;
    }
    node->next = where->next;
    where->next = node;
}

// Takes the node out without deleting it. The first node is handled apart, since before() answers
// null for it just as for a stranger.
void CUIStitchEditorImpl::CNodeList::unlink(CNode* node)
{
    if (mFirst == node) {
        mFirst = node->next;
    } else if (CNode* previous = before(node)) {
        previous->next = node->next;
    }
    node->next = nullptr;
}

// ---- the history

void CUIStitchEditorImpl::CEditHistory::push(const CNodeList& nodes, std::int32_t current, std::int32_t anchor)
{
    // A new edit after undo steps drops what could have been redone. With five snapshots and the
    // index at 2, entries 3 and 4 go and the new one becomes number 3.
    if (mIndex + 1 < getCount())
        mSnapshots.erase(mSnapshots.begin() + (mIndex + 1), mSnapshots.end());
    // Room is made from the oldest end, so the steps nearest to the present survive.
    while (getCount() > kHistoryCapacity)
        mSnapshots.erase(mSnapshots.begin());
    auto snapshot = std::make_unique<CSnapshot>();
    // Each snapshot owns a full copy of the points. Current and anchor are kept as positions,
    // because pointers into the live list would not outlast the next change.
    snapshot->nodes.copyFrom(nodes);
    snapshot->current = current;
    snapshot->anchor = anchor;
    mSnapshots.push_back(std::move(snapshot));
    mIndex = getCount() - 1;
}

void CUIStitchEditorImpl::CEditHistory::clear()
{
    mSnapshots.clear();
    // -1 with no snapshots makes both undo and redo unavailable in isActionEnabled.
    mIndex = -1;
}

const CUIStitchEditorImpl::CEditHistory::CSnapshot* CUIStitchEditorImpl::CEditHistory::at(std::int32_t index) const
{
    // Out-of-range positions give null, which restore() takes as nothing to do. The pointer is
    // good until the next push or clear, which may delete the snapshot.
    return index >= 0 && index < getCount() ? mSnapshots[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---- the reader of the applied text

bool CUIStitchEditorImpl::CUSPReader::read(SERI::ISerializable& object)
{
    // Only complex types can be filled from the text; any other object is refused untouched.
    auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
    if (complex == nullptr)
        return false;
    SERI::CStringBufferReader reader(mText.c_str(), static_cast<std::int32_t>(mText.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    if (!streamer.isGood())
        return false;
    streamer.streamObject(*complex);
    // Asked a second time because the text may fail while it is being read. On false the object
    // may already be partly filled.
    return streamer.isGood();
}

// ---- the small models

float CUIStitchEditor::CModelXDistance::getMax()
{
    // Half of the lock, as the lock is the full width centred on x = 0: a lock of 7 mm allows up
    // to 3500. Without a lock, or once detached from the editor, the limit is 1000000, which is
    // one metre.
    const std::int32_t lock = mEditor != nullptr ? mEditor->getWidthLock() : 0;
    return lock > 0 ? static_cast<float>(lock * 1000 / 2) : 1000000.0F;
}

float CUIStitchEditor::CModelXDistance::getValue()
{
    const CNode* current = mEditor != nullptr ? mEditor->getCurrentNode() : nullptr;
    return current != nullptr ? static_cast<float>(current->x) : 0.0F;
}

void CUIStitchEditor::CModelXDistance::setValue(float value)
{
    const CNode* current = mEditor != nullptr ? mEditor->getCurrentNode() : nullptr;
    if (current == nullptr || !std::isfinite(value))
        return;
    const float wanted = std::clamp(value, getMin(), getMax());
    // The value is a position, but the whole selection moves by the difference. With the current
    // point at 1200, setting 2000 shifts each selected point by 800, unless the width lock stops
    // the selection earlier.
    mEditor->shiftSelection(clampToInt32(static_cast<std::int64_t>(wanted) - current->x), 0);
    mEditor->snapSelection();
    // Comes last so that the history holds the shifted and snapped points, not a state in between.
    mEditor->pushSnapshot();
}

float CUIStitchEditor::CModelYDistance::getValue()
{
    if (mEditor == nullptr)
        return 0.0F;
    // The step is measured into the first selected point in list order, whichever of current and
    // anchor that is. A selection starting at the first node has no step before it and reads 0.
    const std::vector<CNode*> selected = mEditor->selection();
    if (selected.empty())
        return 0.0F;
    const CNode* previous = mEditor->getNodes().before(selected.front());
    return previous != nullptr ? static_cast<float>(std::int64_t(selected.front()->y) - previous->y) : 0.0F;
}

void CUIStitchEditor::CModelYDistance::setValue(float value)
{
    if (mEditor == nullptr || mEditor->getCurrentNode() == nullptr || !std::isfinite(value))
        return;
    const float wanted = std::clamp(value, getMin(), getMax());
    // Shifts the whole selection by wanted less present step. If the first selected point lies
    // 1500 after its predecessor and 2000 is set, the selection moves by 500 and its inner steps
    // stay as they are. Points after the selection do not move.
    mEditor->shiftSelection(0, clampToInt32(static_cast<std::int64_t>(wanted) - static_cast<std::int64_t>(getValue())));
    mEditor->snapSelection();
    mEditor->pushSnapshot();
}

void CUIStitchEditor::CModelWidthLock::setValue(float value)
{
    // Whole millimetres from 0 to 9, with fractions cut off, so 7.8 becomes 7. The check for a
    // finite value must come before the cast, which is undefined for NaN; such a value removes the
    // lock.
    const std::int32_t lock = std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, 0.0F, 9.0F)) : 0;
    mLock = lock;
    notifyListeners();
}

void CUIStitchEditor::CTouchInput::CModelTouchMode::setValue(float value)
{
    // Held between 0 and 3, the modes that press() and drag() tell apart; a value that is not
    // finite falls back to drawing.
    mMode = std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, 0.0F, 3.0F)) : 1;
    notifyListeners();
}

// ---- the editor

CUIStitchEditorImpl::CUIStitchEditorImpl(CUICSewControl* control)
    : mControl(control)
{
    if (control == nullptr)
        TCSI::assertFailed("cuistitcheditor", kNoControlLine);
    // The helpers get a plain pointer back to this editor. A screen may hold its own reference to
    // them for longer than the editor lives, which is why the destructor detaches them and why
    // their methods check the pointer.
    UIF::assignReference(mDrawer, new CDrawer(this));
    UIF::assignReference(mTouchInput, new CTouchInput(this));
    UIF::assignReference(mXDistanceModel, new CModelXDistance(this));
    UIF::assignReference(mYDistanceModel, new CModelYDistance(this));
    UIF::assignReference(mWidthLockModel, new CModelWidthLock());
    UIF::assignReference(mSizeTextModel, new UIF::CUIFSimpleTextPresentationModel(mSizeText, false));
    mWidthLockModel->addListener(this);
    // Without a control the editor can still be drawn in, but it hears of no pattern selection and
    // importPattern finds nothing to load.
    if (mControl != nullptr) {
        mControl->registerListener(this, true);
        mSnapshot = dynamic_cast<CUICSewStitchSnapshotCombination*>(mControl->getCombinationSnapshot());
        if (mSnapshot != nullptr)
            mSnapshot->registerListener(this, true);
    }
}

CUIStitchEditorImpl::~CUIStitchEditorImpl()
{
    // The timer goes first, so that no playback tick arrives while the parts are taken down.
    stopTimer();
    if (mControl != nullptr) {
        mControl->registerListener(this, false);
        // Compares the pointers before using the stored one: if the control now gives another
        // snapshot, the remembered one may be gone and is not touched.
        if (mSnapshot != nullptr && mSnapshot == mControl->getCombinationSnapshot())
            mSnapshot->registerListener(this, false);
    }
    mWidthLockModel->removeListener(this);
    mNodes.clear();
    mHistory.clear();
    // Detach comes before the references are dropped, because dropping one need not delete the
    // object; another holder could otherwise call into a deleted editor.
    mDrawer->detach();
    mTouchInput->detach();
    mXDistanceModel->detach();
    mYDistanceModel->detach();
    UIF::dropReference(mDrawer);
    UIF::dropReference(mTouchInput);
    UIF::dropReference(mXDistanceModel);
    UIF::dropReference(mYDistanceModel);
    UIF::dropReference(mWidthLockModel);
    UIF::dropReference(mSizeTextModel);
}

CUICSewStitchSnapshotCombination* CUIStitchEditorImpl::getCombinationSnapshot() const
{
    return mControl != nullptr ? dynamic_cast<CUICSewStitchSnapshotCombination*>(mControl->getCombinationSnapshot())
                               : nullptr;
}

UIF::CUIFValueModel* CUIStitchEditorImpl::getXDistanceModel() { return mXDistanceModel; }
UIF::CUIFValueModel* CUIStitchEditorImpl::getYDistanceModel() { return mYDistanceModel; }
UIF::CUIFValueModel* CUIStitchEditorImpl::getWidthLockModel() { return mWidthLockModel; }
UIF::CUIFPresentationModel* CUIStitchEditorImpl::getSizeTextModel() { return mSizeTextModel; }
UIF::IUIFActionPosCB* CUIStitchEditorImpl::getTouchInput() { return mTouchInput; }
UIF::CUIFValueModel* CUIStitchEditorImpl::getTouchModeModel() { return mTouchInput->getModeModel(); }
UIF::IUIFBitmapProvider* CUIStitchEditorImpl::getBitmapProvider() { return mDrawer; }

// The lock lives in its model alone, so a change from a bound screen and one from setWidthLock end
// in the same place.
std::int32_t CUIStitchEditorImpl::getWidthLock() const { return mWidthLockModel->getLock(); }

void CUIStitchEditorImpl::setWidthLock(std::int32_t millimetres)
{
    mWidthLockModel->setValue(static_cast<float>(millimetres));
}

// The point's number from 1, or 0 when there is none. During playback it follows the played point
// while the current one stays where it was.
float CUIStitchEditorImpl::getValue()
{
    if (mPlay != nullptr)
        return static_cast<float>(mNodes.indexOf(mPlay));
    return static_cast<float>(mNodes.indexOf(mCurrent));
}

void CUIStitchEditorImpl::setValue(float value)
{
    if (isPlaying() || !std::isfinite(value))
        return;
    // The range check keeps the cast to 32 bits defined. Numbers below 1 or past the last point
    // leave no current point; fractions are cut, so 3.9 picks point 3.
    mCurrent = value >= 1.0F && value <= 1e9F ? mNodes.at(static_cast<std::int32_t>(value)) : nullptr;
    mRecentreView = true;
    notifyListeners();
}

// The models owned here have values derived from the nodes and cannot notice a change themselves,
// so each notification is passed on to them.
void CUIStitchEditorImpl::notifyListeners()
{
    CUIStitchEditor::notifyListeners();
    mXDistanceModel->notifyListeners();
    mYDistanceModel->notifyListeners();
    // The text must be rebuilt before its model announces it, or the listeners would read the old
    // size.
    updateSizeText();
    mSizeTextModel->notifyListeners();
}

void CUIStitchEditorImpl::updateSizeText()
{
    const std::vector<CNode*> selected = selection();
    std::int64_t minX = 0;
    std::int64_t maxX = 0;
    std::int64_t minY = 0;
    std::int64_t maxY = 0;
    // The extent starts from the first selected point and not from zero, which would count the
    // origin in. With nothing selected the text is "0.0 x 0.0"; x from -2000 to 2500 and y from 0
    // to 3000 give "4.5 x 3.0".
    if (!selected.empty()) {
        minX = maxX = selected.front()->x;
        minY = maxY = selected.front()->y;
    }
    for (const CNode* node : selected) {
        minX = std::min<std::int64_t>(minX, node->x);
        maxX = std::max<std::int64_t>(maxX, node->x);
        minY = std::min<std::int64_t>(minY, node->y);
        maxY = std::max<std::int64_t>(maxY, node->y);
    }
    std::snprintf(mSizeText, sizeof mSizeText, "%.1f x %.1f", double(maxX - minX) / 1000.0,
        double(maxY - minY) / 1000.0);
}

// The selected points in list order: none without a current point, that point alone without a
// range, else both ends and what lies between. The pointers hold until a node is removed.
std::vector<CNode*> CUIStitchEditorImpl::selection() const
{
    std::vector<CNode*> out;
    if (mCurrent == nullptr)
        return out;
    if (!hasRangeSelection()) {
        out.push_back(mCurrent);
        return out;
    }
    bool inside = false;
    for (CNode* node = mNodes.first(); node != nullptr; node = node->next) {
        // Either end may come first in the list, since the range can be drawn up or down from the
        // anchor. The first one met opens the range and the second closes it.
        const bool end = node == mCurrent || node == mAnchor;
        if (end && inside) {
            out.push_back(node);
            break;
        }
        if (end)
            inside = true;
        if (inside)
            out.push_back(node);
    }
    return out;
}

// The visitor must not remove nodes, as the walk reads the next pointer after the visit.
void CUIStitchEditorImpl::forEachNode(const std::function<void(const CNode&)>& visit) const
{
    for (const CNode* node = mNodes.first(); node != nullptr; node = node->next)
        visit(*node);
}

// Another pattern drops the drawing together with its history, so undo cannot bring back points of
// the earlier one. The pointers are reset with the list because clearing has deleted their nodes.
// The width lock stays as it is; clear() is the one that resets it.
void CUIStitchEditorImpl::onPatternSelected(const PCC::CCatalogNodePtr&)
{
    stopPlayback(false);
    mNodes.clear();
    mCurrent = mAnchor = nullptr;
    mHistory.clear();
    mGridOn = false;
    mRecentreView = true;
    notifyListeners();
}

void CUIStitchEditorImpl::onStitchesChanged(const SWCI::RcSewCombinationStitchesPtr&) {}

void CUIStitchEditorImpl::clear()
{
    stopPlayback(false);
    mNodes.clear();
    mCurrent = mAnchor = nullptr;
    mHistory.clear();
    setWidthLock(0);
    notifyListeners();
}

// ---- editing

void CUIStitchEditorImpl::appendNode(std::int32_t x, std::int32_t y)
{
    // A point on top of the current one would be a stitch of no length, so nothing is added and
    // nobody is told.
    if (mCurrent != nullptr && mCurrent->x == x && mCurrent->y == y)
        return;
    insertNode(x, y);
    notifyListeners();
}

// Adds the point after the current one and makes it current, so repeated calls lay down a line in
// order. It neither notifies nor trims nor checks for doubles, which lets a stroke in progress
// stay cheap; the caller sees to these.
CNode* CUIStitchEditorImpl::insertNode(std::int32_t x, std::int32_t y)
{
    auto* node = new CNode(x, y);
    if (mCurrent == nullptr) {
        // With points but no current one, the new point goes in after the first; in an empty list
        // it becomes the first.
        mNodes.insertAfter(mNodes.first(), node);
        mAnchor = nullptr;
    } else {
        mNodes.insertAfter(mCurrent, node);
    }
    mCurrent = node;
    return node;
}

// The way to delete a node of the live list: current and anchor move to the point before, or to
// the next one when the first is removed, and playback moves forward. The pointers are changed
// before the delete, so none is left on freed memory.
void CUIStitchEditorImpl::removeNode(CNode* node)
{
    if (node == nullptr)
        return;
    CNode* previous = mNodes.before(node);
    CNode* heir = previous != nullptr ? previous : node->next;
    if (mCurrent == node)
        mCurrent = heir;
    if (mAnchor == node)
        mAnchor = heir;
    if (mPlay == node)
        mPlay = node->next;
    mNodes.unlink(node);
    delete node;
}

void CUIStitchEditorImpl::trimToMaxNodes()
{
    // Counted once, as each count walks the list. Points are given up at the start of the line, so
    // the end just drawn stays.
    std::int32_t count = mNodes.count();
    while (count-- > kMaxNodes)
        removeNode(mNodes.first());
}

std::int32_t CUIStitchEditorImpl::clampWidth(std::int32_t x) const
{
    const std::int32_t lock = getWidthLock();
    if (lock <= 0)
        return x;
    // The lock is a full width in millimetres around zero: 9 gives a range of -4500 to 4500.
    const std::int32_t half = lock * 1000 / 2;
    return std::clamp(x, -half, half);
}

void CUIStitchEditorImpl::snapPoint(std::int32_t& x, std::int32_t& y) const
{
    if (!mGridOn)
        return;
    // Clamped after rounding, because the nearest grid line can lie outside the lock. The feed has
    // no such limit.
    x = clampWidth(snapTo(x, kGridStep));
    y = snapTo(y, kGridStep);
}

// With the grid off this also sends no notification; a caller that needs one must see to it
// itself.
void CUIStitchEditorImpl::snapSelection()
{
    if (!mGridOn)
        return;
    for (CNode* node : selection())
        snapPoint(node->x, node->y);
    notifyListeners();
}

void CUIStitchEditorImpl::shiftSelection(std::int32_t dx, std::int32_t dy)
{
    const std::vector<CNode*> selected = selection();
    if (selected.empty())
        return;
    std::int64_t moveX = dx;
    const std::int32_t lock = getWidthLock();
    if (lock > 0) {
        const std::int64_t half = lock * 1000 / 2;
        std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
        std::int64_t minX = std::numeric_limits<std::int64_t>::max();
        for (const CNode* node : selected) {
            maxX = std::max<std::int64_t>(maxX, node->x);
            minX = std::min<std::int64_t>(minX, node->x);
        }
        // The move is cut so that the outermost point stops at the limit, and all points take the
        // same cut, which keeps the shape. With a lock of 9 and the rightmost point at 4200, a
        // move of 800 becomes 300. A selection already past the limit gives a negative rest, which
        // the 0 turns into no move rather than a jump back.
        if (moveX > 0)
            moveX = std::max<std::int64_t>(0, std::min(moveX, half - maxX));
        else if (moveX < 0)
            moveX = std::min<std::int64_t>(0, std::max(moveX, -half - minX));
    }
    for (CNode* node : selected) {
        node->x = clampToInt32(node->x + moveX);
        node->y = clampToInt32(std::int64_t(node->y) + dy);
    }
    trimToMaxNodes();
    notifyListeners();
}

// Closes an edit: call it once the nodes, the current point and the anchor have their final state.
// It notifies as well, so callers need no extra call for the history state.
void CUIStitchEditorImpl::pushSnapshot()
{
    mHistory.push(mNodes, mNodes.indexOf(mCurrent), mNodes.indexOf(mAnchor));
    notifyListeners();
}

void CUIStitchEditorImpl::restore(std::int32_t index)
{
    const CEditHistory::CSnapshot* snapshot = mHistory.at(index);
    if (snapshot == nullptr)
        return;
    mHistory.setIndex(index);
    // The live nodes are replaced by copies, so the old pointers are void and both are looked up
    // again by position; a stored 0 becomes null. The snapshot itself stays untouched and can be
    // restored again.
    mNodes.copyFrom(snapshot->nodes);
    mCurrent = mNodes.at(snapshot->current);
    mAnchor = mNodes.at(snapshot->anchor);
}

void CUIStitchEditorImpl::deleteSelection()
{
    if (mCurrent == nullptr)
        return;
    // For a single point the one before it becomes current, so repeated deletes eat the line
    // backwards.
    if (!hasRangeSelection()) {
        removeNode(mCurrent);
        return;
    }
    const std::vector<CNode*> selected = selection();
    const bool startsTheList = selected.front() == mNodes.first();
    // The two ends stay and are joined directly: of points 1 to 5 with 2 to 4 selected, only 3
    // goes. A range from the start of the list loses its first point too, after which current and
    // anchor both stand on the range's last point.
    for (std::size_t i = 1; i + 1 < selected.size(); ++i)
        removeNode(selected[i]);
    if (startsTheList)
        removeNode(selected.front());
}

void CUIStitchEditorImpl::duplicateSelection()
{
    const std::vector<CNode*> selected = selection();
    if (selected.empty())
        return;
    std::int64_t offsetX = 0;
    std::int64_t offsetY = 0;
    const bool range = selected.size() > 1;
    if (range) {
        // The copy of a range starts at the feed position where the range ends. With y running
        // from 1000 to 4000 the offset is 3000, so the copies run from 4000 to 7000; x is not
        // shifted.
        offsetY = std::int64_t(selected.back()->y) - selected.front()->y;
    } else if (const CNode* previous = mNodes.before(selected.front())) {
        // A single point repeats the step that led to it, sideways and in feed, so calling this
        // again continues the line evenly.
        offsetX = std::int64_t(selected.front()->x) - previous->x;
        offsetY = std::int64_t(selected.front()->y) - previous->y;
    } else {
        // The first point has no step before it to repeat, so its copy is put 1 mm further on.
        offsetY = 1000;
    }
    CNode* after = selected.back();
    CNode* firstCopy = nullptr;
    for (const CNode* node : selected) {
        auto* copy = new CNode(clampToInt32(node->x + offsetX), clampToInt32(node->y + offsetY), node->flags);
        mNodes.insertAfter(after, copy);
        after = copy;
        if (firstCopy == nullptr)
            firstCopy = copy;
    }
    // What follows moves along by the same feed, so the steps behind the copy keep their length.
    // Its x positions are left alone.
    for (CNode* node = after->next; node != nullptr; node = node->next)
        node->y = clampToInt32(node->y + offsetY);
    // The selection passes to the copy, ready to be duplicated once more.
    if (range)
        mAnchor = firstCopy;
    mCurrent = after;
}

void CUIStitchEditorImpl::flipSelection(bool reverse)
{
    const std::vector<CNode*> selected = selection();
    if (selected.size() < 2)
        return;
    // The old positions are needed in full, since the loop overwrites points it still has to read
    // from the other end.
    std::vector<std::pair<std::int32_t, std::int32_t>> old;
    for (const CNode* node : selected)
        old.emplace_back(node->x, node->y);
    const std::size_t k = old.size() - 1;
    const std::int64_t y0 = old.front().second;
    const std::int64_t yk = old.back().second;
    for (std::size_t i = 0; i <= k; ++i) {
        const auto& mirror = old[k - i];
        selected[i]->x = mirror.first;
        // Turns the range end for end while its first point keeps its y. For y values 0, 1000,
        // 3000 the plain form gives 0, 2000, 3000 and reverse gives 0, -2000, -3000; x comes from
        // the opposite point in both. Flags stay with their nodes and do not travel with the
        // positions.
        selected[i]->y = clampToInt32(reverse ? y0 - (yk - mirror.second) : y0 + (yk - mirror.second));
    }
}

void CUIStitchEditorImpl::toggleTriple()
{
    const std::vector<CNode*> selected = selection();
    if (selected.empty())
        return;
    // The last selected point decides for all, so a mixed range becomes uniform in one step.
    const bool on = !selected.back()->has(CNode::kTriple);
    // The flag belongs to the stitch that ends at a node. The stitch into the first point of a
    // range lies outside the range, so that point is skipped unless it is the only one.
    for (std::size_t i = selected.size() == 1 ? 0 : 1; i < selected.size(); ++i) {
        if (on)
            selected[i]->flags |= CNode::kTriple;
        else
            selected[i]->flags &= ~std::uint32_t(CNode::kTriple);
    }
}

// Finds forward, back, forward over the same two holes and folds it into one marked stitch: A, B,
// A, B becomes A and a triple B. expandTriples undoes this when the drawing is applied.
void CUIStitchEditorImpl::detectTripleStitches()
{
    CNode* p0 = mNodes.first();
    while (p0 != nullptr) {
        CNode* p1 = p0->next;
        CNode* p2 = p1 != nullptr ? p1->next : nullptr;
        CNode* p3 = p2 != nullptr ? p2->next : nullptr;
        if (p3 == nullptr)
            break;
        const bool near = std::llabs(std::int64_t(p3->x) - p1->x) < kTripleNear
            && std::llabs(std::int64_t(p3->y) - p1->y) < kTripleNear
            && std::llabs(std::int64_t(p2->x) - p0->x) < kTripleNear
            && std::llabs(std::int64_t(p2->y) - p0->y) < kTripleNear;
        if (near) {
            p3->flags |= CNode::kTriple;
            // Only marked here and removed in a second pass, so the four pointers of the walk stay
            // valid.
            p1->flags |= CNode::kRemove;
            p2->flags |= CNode::kRemove;
            // Goes on from the end of the triple, which is also the start of the next stitch; the
            // folded points are not looked at again.
            p0 = p3;
        } else {
            p0 = p1;
        }
    }
    for (CNode* node = mNodes.first(); node != nullptr;) {
        // Taken before the removal, which deletes the node.
        CNode* next = node->next;
        if (node->has(CNode::kRemove))
            removeNode(node);
        node = next;
    }
}

// Turns the raw points of a finished stroke into stitches in two passes: first the points the
// shape does not need are dropped, then long steps are divided. It relies on drag() having set the
// anchor at the stroke's start, so that selection() gives the stroke.
void CUIStitchEditorImpl::simplifyStroke()
{
    std::vector<CNode*> stroke = selection();
    if (stroke.size() >= 3) {
        stroke.front()->flags |= CNode::kKeep;
        stroke.back()->flags |= CNode::kKeep;
        // A stroke that closes on itself is measured to its last point
        // before the return.
        std::size_t end = stroke.size() - 1;
        while (end > 0 && stroke[end]->x == stroke.front()->x && stroke[end]->y == stroke.front()->y)
            --end;
        if (end > 0)
            markKept(stroke, 0, end);
    } else {
        // One or two points have nothing between them to judge, so they stay.
        for (CNode* node : stroke)
            node->flags |= CNode::kKeep;
    }
    for (CNode* node : stroke) {
        if (!node->has(CNode::kKeep))
            removeNode(node);
        else
            node->flags &= ~std::uint32_t(CNode::kKeep);
    }
    CNode* previous = nullptr;
    for (CNode* node = mNodes.first(); node != nullptr; previous = node, node = node->next) {
        // Only points laid down by a drag carry this flag, so stitches placed earlier are neither
        // divided nor snapped.
        while (node->has(CNode::kUnsimplified)) {
            if (previous != nullptr
                && squared(std::int64_t(node->x) - previous->x, std::int64_t(node->y) - previous->y)
                    > kLongStepSquared) {
                // A step over 4 mm gets a midpoint, which is itself checked next against the same
                // previous point. A straight step of 10000 first gets 5000, then 2500; after these
                // pass, 10000 is still 5000 away and gets 7500, so the stitches end at 2500, 5000,
                // 7500 and 10000.
                auto* half = new CNode(previous->x + (node->x - previous->x) / 2,
                    previous->y + (node->y - previous->y) / 2, CNode::kUnsimplified);
                mNodes.insertAfter(previous, half);
                node = half;
                continue;
            }
            // Snapped only now, when the points are final; during the stroke they keep the
            // finger's path, so the simplification judges the real shape.
            snapPoint(node->x, node->y);
            node->flags &= ~std::uint32_t(CNode::kUnsimplified);
        }
    }
    trimToMaxNodes();
    notifyListeners();
}

// ---- actions

bool CUIStitchEditorImpl::isActionEnabled(std::int32_t action)
{
    // During playback only starting afresh and the play switch itself remain, since edits could
    // take away the point being shown.
    if (isPlaying() && action != 1 && action != 13)
        return false;
    const std::int32_t count = mNodes.count();
    switch (action) {
    case 0:
        return count >= 2;
    case 1:
        return count >= 1;
    case 2:
    case 3:
    case 4:
    case 11:
        return mCurrent != nullptr;
    case 5:
    case 12:
        return hasRangeSelection();
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
        return count >= 2;
    case 17:
        // Snapshot 0 has nothing before it to go back to, so undo needs an index of at least 1.
        return mHistory.getIndex() >= 1;
    case 18:
        // With an empty history the index is -1 and the count 0, so -1 < -1 is false and redo is
        // off.
        return mHistory.getIndex() < mHistory.getCount() - 1;
    default:
        return action >= 0 && action <= 20;
    }
}

bool CUIStitchEditorImpl::isActionSelected(std::int32_t action)
{
    // The null check matters for an empty list, where anchor, current, first and last are all null
    // and would compare equal.
    const bool wholeList = mAnchor != nullptr && mAnchor == mNodes.first() && mCurrent == mNodes.last();
    switch (action) {
    case 6:
    case 8:
        return mAnchor != nullptr && !wholeList;
    case 7:
    case 9:
        return wholeList;
    case 10:
        return mAnchor == nullptr;
    case 11: {
        const std::vector<CNode*> selected = selection();
        return !selected.empty() && selected.back()->has(CNode::kTriple);
    }
    case 13:
        return isPlaying();
    case 16:
        return mGridOn;
    default:
        return false;
    }
}

void CUIStitchEditorImpl::executeAction(std::int32_t type)
{
    const bool wholeList = mAnchor != nullptr && mAnchor == mNodes.first() && mCurrent == mNodes.last();
    // The common end of the editing actions: the view is asked to follow before the snapshot
    // notifies, so the repaint that results already finds the request.
    auto finish = [this](bool recentre) {
        if (recentre)
            mRecentreView = true;
        pushSnapshot();
    };
    switch (type) {
    case 0:
        if (mNodes.count() > 1) {
            applyToMachine();
            SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender::send(2, 1);
        }
        return;
    case 1:
        stopPlayback(false);
        mNodes.clear();
        mCurrent = mAnchor = nullptr;
        mTouchInput->getModeModel()->setValue(1.0F);
        // The history is kept and gets an empty state on top, so one undo brings the cleared
        // drawing back.
        mHistory.push(mNodes, 0, 0);
        mRecentreView = true;
        notifyListeners();
        return;
    case 2:
        if (mCurrent == nullptr)
            return;
        deleteSelection();
        finish(true);
        return;
    case 3:
        if (mCurrent == nullptr)
            return;
        duplicateSelection();
        trimToMaxNodes();
        mRecentreView = true;
        notifyListeners();
        pushSnapshot();
        return;
    case 4:
        if (mCurrent == nullptr)
            return;
        // Mirrors about x = 0, the middle of the needle's range, so points inside the width lock
        // stay inside it. The negation is done in 64 bits because the lowest 32-bit value has no
        // positive partner.
        for (CNode* node : selection())
            node->x = clampToInt32(-std::int64_t(node->x));
        snapSelection();
        finish(true);
        return;
    case 5:
    case 12:
        if (!hasRangeSelection())
            return;
        flipSelection(type == 12);
        if (type == 5)
            snapSelection();
        finish(true);
        return;
    case 6:
        // A switch: it starts a range at the current point, or gives up the one there is. The
        // range grows once the current point moves away from the anchor.
        mAnchor = mAnchor != nullptr ? nullptr : mCurrent;
        finish(false);
        return;
    case 7:
    case 9:
        // Action 7 chosen again on a full selection releases it; action 9 selects the whole list
        // each time.
        if (type == 7 && wholeList) {
            mAnchor = nullptr;
        } else {
            mAnchor = mNodes.first();
            mCurrent = mNodes.last();
        }
        finish(true);
        return;
    case 8:
        // Starts a range at the current point when there is none or the whole list is selected; a
        // smaller range is left as it is.
        if (mAnchor == nullptr || wholeList)
            mAnchor = mCurrent;
        finish(false);
        return;
    case 10:
        mAnchor = nullptr;
        finish(false);
        return;
    case 11:
        if (mCurrent == nullptr)
            return;
        toggleTriple();
        finish(false);
        return;
    case 13:
        if (isPlaying())
            stopPlayback(true);
        else
            startPlayback();
        return;
    case 14:
        stopPlayback(true);
        return;
    case 15:
        mRecentreView = true;
        notifyListeners();
        return;
    case 16:
        mGridOn = !mGridOn;
        notifyListeners();
        return;
    case 17:
    case 18: {
        // Moves through the stored states without adding one, so the later snapshots stay
        // available for redo until the next edit is pushed.
        const std::int32_t index = mHistory.getIndex() + (type == 17 ? -1 : 1);
        if (index < 0 || index >= mHistory.getCount())
            return;
        restore(index);
        mRecentreView = true;
        notifyListeners();
        return;
    }
    case 19:
        jumpToStitch();
        return;
    case 20:
        importPattern();
        return;
    default:
        return;
    }
}

void CUIStitchEditorImpl::jumpToStitch()
{
    if (mCurrent == nullptr)
        return;
    PARI::CParameterPtr number(new PARI::CParameter(
        PARI::ZEL_FEATURE_LONG_VALUE, new PARI::CVariant(static_cast<std::int32_t>(mNodes.indexOf(mCurrent)))));
    const std::int32_t result = UICUtil::IUIWinMsgBox::showMsgBox(kJumpBoxType, "#", number, nullptr, "");
    const PARI::CVariant* answer = UICUtil::currentValue(number);
    // A cancelled box or an answer that is not a number leaves the current point alone.
    if (result != UICUtil::IUIWinMsgBox::kResultConfirmed || answer == nullptr || !answer->isNumeric())
        return;
    const double wanted = answer->getDouble();
    const std::int32_t count = mNodes.count();
    if (!std::isfinite(wanted) || count == 0)
        return;
    // Clamped while still a double, since casting a number beyond 32 bits is undefined. With 12
    // points an answer of 40 goes to point 12 and 0 to point 1.
    const auto n = static_cast<std::int32_t>(std::clamp(wanted, 1.0, static_cast<double>(count)));
    mCurrent = mNodes.at(n);
    mRecentreView = true;
    notifyListeners();
}

void CUIStitchEditorImpl::importPattern()
{
    CUICSewStitchSnapshotCombination* combination = getCombinationSnapshot();
    CUICSewStitchSnapshotPattern* pattern = combination != nullptr ? combination->getPatternPreview(-1) : nullptr;
    // Left before anything is cleared, so the present drawing survives when there is no pattern to
    // load.
    if (pattern == nullptr)
        return;
    mNodes.clear();
    mCurrent = mAnchor = nullptr;
    setWidthLock(0);
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    pattern->getStartPoint(startX, startY);
    CUICSewStitchSnapshotPattern::TPoints points;
    pattern->buildPoints(0, true, startX, startY, points);
    // The extent starts at 4.5 mm on either side, so a pattern that leans to one side counts as
    // wider than its own span: one reaching from -6000 to 2000 measures 4500 + 6000 = 10500 when
    // compared with kMaxWidth below.
    std::int64_t maxX = 4500;
    std::int64_t minX = -4500;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CUICSewStitchSnapshotPattern::CStitchPoint& point = points[i];
        // The first point is taken even when it is marked as a skip, as the line needs a start.
        if (i > 0 && point.isSkip)
            continue;
        appendNode(point.x, point.y);
        maxX = std::max<std::int64_t>(maxX, point.x);
        minX = std::min<std::int64_t>(minX, point.x);
    }
    // Leads the line back to the x it started from, at the feed already reached, so that the next
    // repetition joins on. appendNode drops the point when the line already ends there.
    if (!points.empty() && !pattern->getFinalize() && !pattern->hasSidewayMotion())
        appendNode(points.front().x, points.back().y);
    if (maxX - minX <= kMaxWidth)
        setWidthLock(9);
    // After the closing point, so that it can take part in a triple, and before trimming, because
    // folding triples lowers the count.
    detectTripleStitches();
    trimToMaxNodes();
    pushSnapshot();
    mRecentreView = true;
    notifyListeners();
}

// ---- playback

void CUIStitchEditorImpl::startPlayback()
{
    mPlay = mNodes.first();
    mPlayPhase = 0;
    // With no points the timer is not started, and the notification below still goes out.
    if (mPlay != nullptr)
        startTimerCyclic(kPlayPeriodMs);
    mRecentreView = true;
    notifyListeners();
}

void CUIStitchEditorImpl::stopPlayback(bool makeCurrent)
{
    // Before the check, so that a timer left running is stopped in either case.
    stopTimer();
    if (mPlay == nullptr)
        return;
    // Stopping by hand leaves the editor on the stitch last shown; when playback runs out in
    // onMessage the earlier current point stays.
    if (makeCurrent)
        mCurrent = mPlay;
    mPlay = nullptr;
    mPlayPhase = 0;
    notifyListeners();
}

void CUIStitchEditorImpl::onMessage(const MSGI::CMsgTimer&)
{
    if (mPlay == nullptr) {
        stopTimer();
        return;
    }
    // A triple stitch is held for three ticks, phases 0, 1 and 2, and drawInView shows the
    // previous point in phase 1, so the marker goes forward, back and forward.
    if (mPlay->has(CNode::kTriple) && mPlayPhase < 2) {
        ++mPlayPhase;
    } else {
        mPlay = mPlay->next;
        mPlayPhase = 0;
        if (mPlay == nullptr)
            stopTimer();
    }
    mRecentreView = true;
    notifyListeners();
}

// ---- applying

void CUIStitchEditorImpl::expandTriples(CNodeList& copy)
{
    CNode* previous = nullptr;
    for (CNode* node = copy.first(); node != nullptr;) {
        if (!node->has(CNode::kTriple)) {
            previous = node;
            node = node->next;
            continue;
        }
        // Cleared before forwardCopy takes over the flags; a copy that kept the mark would be a
        // triple again.
        node->flags &= ~std::uint32_t(CNode::kTriple);
        // A marked first point has no stitch before it, so its copies lie on the point itself.
        const CNode* back = previous != nullptr ? previous : node;
        auto* backCopy = new CNode(back->x, back->y, back->flags);
        auto* forwardCopy = new CNode(node->x, node->y, node->flags);
        copy.insertAfter(node, backCopy);
        copy.insertAfter(backCopy, forwardCopy);
        previous = forwardCopy;
        node = forwardCopy->next;
    }
}

namespace {
    // Halves a step until its feed is at most kMaxStepY, with x interpolated alongside. A step of
    // three times the limit becomes four: halves of 1.5 are still too long, quarters of 0.75 are
    // not. Sideways distance is not looked at.
    void splitBetween(CUIStitchEditorImpl::CNodeList& copy, CNode* a, CNode* b)
    {
        if (std::llabs(std::int64_t(b->y) - a->y) <= CUIStitchEditorImpl::kMaxStepY)
            return;
        auto* middle = new CNode(static_cast<std::int32_t>((std::int64_t(a->x) + b->x) / 2),
            static_cast<std::int32_t>((std::int64_t(a->y) + b->y) / 2), CNode::kSplit);
        copy.insertAfter(a, middle);
        splitBetween(copy, a, middle);
        splitBetween(copy, middle, b);
    }
} // namespace

void CUIStitchEditorImpl::splitLongSteps(CNodeList& copy)
{
    CNode* a = copy.first();
    while (a != nullptr && a->next != nullptr) {
        // Taken before the split, so the walk goes on at the next original point and skips the
        // ones just inserted, which are already short enough.
        CNode* b = a->next;
        splitBetween(copy, a, b);
        a = b;
    }
}

// Judges the full sideways span of the points, not their distance from the middle. A span of
// exactly kMaxWidth is still narrow; an empty list is too.
bool CUIStitchEditorImpl::isWide(const CNodeList& copy)
{
    const CNode* first = copy.first();
    if (first == nullptr)
        return false;
    std::int64_t minX = first->x;
    std::int64_t maxX = first->x;
    for (const CNode* node = first; node != nullptr; node = node->next) {
        minX = std::min<std::int64_t>(minX, node->x);
        maxX = std::max<std::int64_t>(maxX, node->x);
    }
    return maxX - minX > kMaxWidth;
}

// Builds the whole pattern document in one of two layouts: the file form refers to its pattern by
// number, the other holds it in a Patterns list. Opening and closing tags depend on the same flag,
// so a change to one branch needs its partner at the end. Only literals and numbers are put in, so
// nothing needs escaping.
std::string CUIStitchEditorImpl::patternText(const CNodeList& copy, bool wide, bool fileForm)
{
    std::string out = "<root>";
    out += fileForm ? "<ElementTreePacker ID='1' VERSION='2'>" : "<ElementTreePacker ID='1' VERSION='3'>";
    out += "<Combination TYPE='Combination'><Title>'Created by embedded Pirelform'</Title>"
           "<Property TYPE='ParameterSet'><Content>";
    combinationParameters(out);
    out += "</Content></Property></Combination>";
    if (fileForm)
        out += "<PatternReference><Element v='PatternReference'><Alias>Pattern</Alias><ObjectId>1 </ObjectId>"
               "</Element></PatternReference><Pattern ID='1'>";
    else
        out += "<Patterns><Element TYPE='Pattern' VERSION='2'>";
    out += "<Title>'Pirelform Pattern'</Title><Property TYPE='ParameterSet'><Content>";
    patternParameters(out, wide);
    out += "</Content></Property>";
    out += "<Child><Element v='Segment'><Title>'Created by Stitcheditor'</Title><Property v='ParameterSet'><Content>";
    segmentParameters(out);
    out += "</Content></Property>";
    actions(out, copy);
    out += "</Element></Child>";
    out += fileForm ? "</Pattern>" : "</Element></Patterns>";
    out += "<UserProperties></UserProperties></ElementTreePacker></root>";
    return out;
}

// A failure is traced and not reported to the caller, so applyToMachine sends the pattern even
// when the file could not be written.
void CUIStitchEditorImpl::writeFile(const std::string& text)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    // Written whole under a temporary name first: a failed write keeps the
    // earlier file.
    const FSAI::EReplaced replaced = FSAI::replaceFile(*files, kFileName, [&text](FSAI::IWriter& writer) {
        const auto size = static_cast<std::int32_t>(text.size());
        // A short write counts as a failure, so that a cut-off text does not take the place of the
        // earlier file.
        return writer.write(text.data(), size) == size;
    });
    if (replaced != FSAI::EReplaced::eWritten)
        traceText(TCSI::eTraceError, std::string("CUIStitchEditor: could not write ") + kFileName);
}

void CUIStitchEditorImpl::applyToMachine()
{
    if (mNodes.first() == nullptr)
        return;
    // Worked on as a copy, so the drawing keeps its triple marks and shows no split points after
    // it has been applied.
    CNodeList copy;
    copy.copyFrom(mNodes);
    expandTriples(copy);
    splitLongSteps(copy);
    const bool wide = isWide(copy);
    MMU::CRcPtr<CUSPReader> reader(new CUSPReader(wide, patternText(copy, wide, false)));
    writeFile(patternText(copy, wide, true));
    // The reader carries its own text and is held by reference count, so it does not depend on the
    // local list, and this function can give up its reference after sending.
    SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender::send(reader.get());
    reader = MMU::CRcPtr<CUSPReader>();
    copy.clear();
    if (mControl != nullptr) {
        if (UICUtil::CUIStorageDeviceCatalog* main = mControl->getMainCatalog())
            main->setValue(-1.0F);
        mControl->markEditedInStitchEditor();
    }
}

// ---- the touch input

CUIStitchEditor::CTouchInput::CTouchInput(CUIStitchEditorImpl* editor)
    : mEditor(editor)
{
    UIF::assignReference(mTouchModeModel, new CModelTouchMode());
}

CUIStitchEditor::CTouchInput::~CTouchInput() { UIF::dropReference(mTouchModeModel); }

// Follows one touch through three states: 0 is idle, 1 pressed, 2 dragging. Positions are turned
// from pixels into drawing units by the mapping of the view with the widget's name, the same one
// the drawer uses, so a touch lands where the point is seen.
void CUIStitchEditor::CTouchInput::execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position)
{
    if (mEditor == nullptr || widget == nullptr || mEditor->isPlaying())
        return;
    CUICSewStitchView* view = CUICSewStitchView::findView(widget->getName());
    if (view == nullptr)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    view->mapping.toSource(position.x, position.y, x, y);
    // A release ends the touch in any state; when no press was under way, lift() finds state 0 and
    // changes nothing.
    if (!position.pressed) {
        lift();
        return;
    }
    if (mState == 0) {
        mState = 1;
        mStartX = x;
        mStartY = y;
        mPressX = position.x;
        mPressY = position.y;
        press(*widget, *view, x, y, position.x, position.y);
        return;
    }
    if (mState == 1) {
        if (position.movementX == 0 && position.movementY == 0)
            return;
        // Small shakes of the finger stay a tap. After a press at 100, 100 a move to 105, 97 is
        // ignored and one to 106, 100 starts the drag; from then on each move counts, however
        // small.
        if (std::abs(position.x - mPressX) <= kDragPixels && std::abs(position.y - mPressY) <= kDragPixels)
            return;
        mState = 2;
    }
    drag(*widget, *view, position, x, y);
}

void CUIStitchEditor::CTouchInput::press(UIF::CUIFWidget&, CUICSewStitchView& view, std::int32_t x, std::int32_t y,
    std::int32_t pixelX, std::int32_t pixelY)
{
    CUIStitchEditorImpl& editor = *mEditor;
    const std::int32_t mode = mTouchModeModel->getMode();
    if (mode == 0 || mode == 1) {
        CNode* before = editor.getCurrentNode();
        if (before != nullptr) {
            const PegPoint on = view.mapping.toScreen(before->x, before->y);
            // Each axis is caught by itself, so a press roughly beside or below the current point
            // gives a stitch exactly in line with it. With that point drawn at 200, 300, a press
            // at 205, 340 takes its x and a new y.
            if (std::abs(on.x - pixelX) < kCatchPixels)
                x = before->x;
            if (std::abs(on.y - pixelY) < kCatchPixels)
                y = before->y;
        }
        // Told even when no anchor was set: a press that adds no node (it
        // caught the current one) still refreshes what is bound.
        editor.setAnchorNode(nullptr);
        editor.notifyListeners();
        // Clamped here as well as in snapPoint, which returns without doing anything when the grid
        // is off.
        x = editor.clampWidth(x);
        editor.snapPoint(x, y);
        const bool triple = before != nullptr && before->has(CNode::kTriple);
        editor.appendNode(x, y);
        CNode* added = editor.getCurrentNode();
        // A line of triple stitches goes on as triples. The check for a truly added point keeps a
        // press that only caught the current one from changing any flag.
        if (added != nullptr && added != before && triple)
            added->flags |= CNode::kTriple;
        editor.trimToMaxNodes();
        return;
    }
    if (mode == 3) {
        CNode* nearest = nullptr;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (CNode* node = editor.getNodes().first(); node != nullptr; node = node->next) {
            const std::int64_t d = squared(std::int64_t(node->x) - x, std::int64_t(node->y) - y);
            // Compared strictly, so of several points at the same distance the first in the list
            // is taken.
            if (d < best) {
                best = d;
                nearest = node;
            }
        }
        // Pressing nearest to the current point leaves a range selected, so the drag that follows
        // moves all of it. Choosing another point makes the range reach from the anchor to there.
        if (nearest == nullptr || nearest == editor.getCurrentNode())
            return;
        editor.setCurrentNode(nearest);
        if (editor.getAnchorNode() == nearest)
            editor.setAnchorNode(nullptr);
        editor.notifyListeners();
    }
}

namespace {
    constexpr std::int32_t kStrokeMargin = 10;

    // Marks the part of the widget round the nodes (10 pixels margin) for
    // repainting through the kit's dirty rectangle.
    void redrawAround(UIF::CUIFWidget& widget, const CStitchMapping& mapping, std::initializer_list<const CNode*> nodes)
    {
        if (!widget.isShown() || !widget.isVisible())
            return;
        PegRect area(1, 1, 0, 0);
        // The neighbours of the new point are null at either end of the list and are passed over.
        for (const CNode* node : nodes) {
            if (node == nullptr)
                continue;
            const PegPoint p = mapping.toScreen(node->x, node->y);
            area = area | PegRect(p.x - kStrokeMargin, p.y - kStrokeMargin, p.x + kStrokeMargin, p.y + kStrokeMargin);
        }
        UIF::CUIFWidget::addDirtyRect(area & widget.clipRect());
    }
} // namespace

void CUIStitchEditor::CTouchInput::drag(UIF::CUIFWidget& widget, CUICSewStitchView& view,
    const UIF::CUIFPositionRecord& position, std::int32_t x, std::int32_t y)
{
    CUIStitchEditorImpl& editor = *mEditor;
    switch (mTouchModeModel->getMode()) {
    case 0:
        // The point follows the finger: the selection goes and the point
        // takes its place.
        editor.executeAction(2);
        x = editor.clampWidth(x);
        editor.snapPoint(x, y);
        editor.appendNode(x, y);
        editor.trimToMaxNodes();
        break;
    case 1: {
        if (editor.getAnchorNode() == nullptr) {
            // The point set by the press becomes the stroke's start, so the selection spans the
            // stroke while it grows, and simplifyStroke can find it on release.
            editor.setAnchorNode(editor.getCurrentNode());
            editor.notifyListeners();
        }
        x = editor.clampWidth(x);
        CNode* added = editor.insertNode(x, y);
        // Marks the point as raw: it is drawn without its small square and is snapped, and its
        // step divided if long, when the finger lifts.
        added->flags |= CNode::kUnsimplified;
        mStartX = x;
        mStartY = y;
        // Only the stroke's new piece changes, so only it is repainted; the
        // listeners hear of the stroke when it is lifted.
        redrawAround(widget, view.mapping, { editor.getNodes().before(added), added, added->next });
        break;
    }
    case 2:
        view.mapping.targetY += position.movementY;
        // With a width lock the drawing is pinned to the middle by placeMapping, so only the feed
        // direction can be panned.
        if (editor.getWidthLock() <= 0)
            view.mapping.targetX += position.movementX;
        widget.redraw(false);
        break;
    case 3:
        // Moves by the finger's way since the last call, not to the finger, so the point does not
        // jump at the start. The start follows the finger even when the lock stopped the
        // selection, so turning back moves it at once.
        editor.shiftSelection(clampToInt32(std::int64_t(x) - mStartX), clampToInt32(std::int64_t(y) - mStartY));
        mStartX = x;
        mStartY = y;
        break;
    default:
        break;
    }
}

void CUIStitchEditor::CTouchInput::lift()
{
    // Simplifying and snapping come before the snapshot, so a whole stroke or move is one undo
    // step in its final shape. Snapping waits until now because small drag steps would each be
    // rounded away. Panning changes no points and adds no step.
    const std::int32_t mode = mTouchModeModel->getMode();
    if (mState == 2 && mode == 1)
        mEditor->simplifyStroke();
    if (mState == 2 && mode == 3)
        mEditor->snapSelection();
    if ((mState == 1 || mState == 2) && mode != 2)
        mEditor->pushSnapshot();
    mState = 0;
}

// ---- the drawing

namespace {
    constexpr const char* kEditorViewName = "EditorView";
    constexpr std::int32_t kMarginX = 15;
    constexpr std::int32_t kMarginY = 30;
    constexpr std::int32_t kAnchorMarker = 6;

    PegColor pen(TColour colour) { return PegColor(colour, colour, PegColor::fill); }

    // Pixels per millimetre of the mapping, sideways.
    double pixelsPerMillimetre(const CStitchMapping& mapping)
    {
        // Scaling a millimetre means 1000 drawing units; the absolute value allows for a mirrored
        // axis, and a denominator of 0 is read as 1.
        const double den = mapping.scaleDenX == 0 ? 1.0 : double(mapping.scaleDenX);
        return std::fabs(double(mapping.factorX()) * 1000.0 / den);
    }

    void centreBitmap(PegScreen& screen, PegBitmap* bitmap, const PegPoint& at)
    {
        if (bitmap != nullptr)
            screen.bitmap(PegPoint { at.x - bitmap->width / 2, at.y - bitmap->height / 2 }, bitmap, 0);
    }
} // namespace

void CUIStitchEditorImpl::CDrawer::drawDirect(PegThing* thing)
{
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    if (mEditor == nullptr || widget == nullptr)
        return;
    if (CUICSewStitchView* view = CUICSewStitchView::findView(widget->getName()))
        mEditor->drawInView(*widget, *view);
}

// Sets where the drawing lies in the widget before each paint. The editor's own view keeps its
// mapping between paints and is moved as little as needed; a view of any other name is placed
// afresh, with x = 0 in the middle and the smallest y at the top.
void CUIStitchEditorImpl::placeMapping(UIF::CUIFWidget& widget, CUICSewStitchView& view)
{
    const PegRect r = widget.outerRect();
    CStitchMapping& mapping = view.mapping;
    const std::int32_t centreX = (r.left + r.right) / 2;
    const std::int32_t centreY = (r.top + r.bottom) / 2;
    if (view.getName() != kEditorViewName) {
        std::int32_t minY = 0;
        bool any = false;
        for (const CNode* node = mNodes.first(); node != nullptr; node = node->next) {
            minY = any ? std::min(minY, node->y) : node->y;
            any = true;
        }
        mapping.sourceX = 0;
        mapping.targetX = centreX;
        mapping.sourceY = minY;
        mapping.targetY = r.top;
        return;
    }
    if (mRecentreView) {
        const CNode* shown = mPlay != nullptr ? mPlay : mCurrent;
        if (shown != nullptr) {
            const PegPoint at = mapping.toScreen(shown->x, shown->y);
            // Shifts just far enough to bring the point inside the margin. With the left edge at
            // 100 and the point at 90, the target moves by 100 + 15 - 90 = 25 and the point lands
            // at 115. A point already inside causes no shift.
            if (at.x < r.left + kMarginX)
                mapping.targetX += r.left + kMarginX - at.x;
            else if (at.x > r.right - kMarginX)
                mapping.targetX -= at.x - (r.right - kMarginX);
            if (at.y < r.top + kMarginY)
                mapping.targetY += r.top + kMarginY - at.y;
            else if (at.y > r.bottom - kMarginY)
                mapping.targetY -= at.y - (r.bottom - kMarginY);
        } else {
            mapping.sourceX = 0;
            mapping.sourceY = 0;
            mapping.targetX = centreX;
            mapping.targetY = r.top;
        }
        // The request is used up by the editor's own view only; the others return earlier and
        // leave it standing.
        mRecentreView = false;
    }
    // Re-based at the centre without moving the picture.
    std::int32_t x = 0;
    std::int32_t y = 0;
    mapping.toSource(centreX, centreY, x, y);
    if (mapping.factorX() != 0) {
        mapping.sourceX = x;
        mapping.targetX = centreX;
    }
    if (mapping.factorY() != 0) {
        mapping.sourceY = y;
        mapping.targetY = centreY;
    }
    // Comes last, as it overrides any sideways pan or recentring: with a lock, x = 0 stays in the
    // middle.
    if (getWidthLock() > 0) {
        mapping.sourceX = 0;
        mapping.targetX = centreX;
    }
}

void CUIStitchEditorImpl::drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view)
{
    PegScreen* screen = PegThing::screen();
    PegBitmap* marker = namedBitmap("sew_penetration_marker");
    placeMapping(widget, view);
    if (screen == nullptr)
        return;
    const CStitchMapping& mapping = view.mapping;
    const PegRect r = widget.outerRect();
    const bool fine = pixelsPerMillimetre(mapping) > 10.0;
    const TColour selectionColour = view.highlightColour.value_or(view.lineColour);
    if (view.gridColour) {
        const std::int32_t lock = getWidthLock();
        if (lock > 0) {
            // Half the lock on each side in micrometres, lock * 1000 / 2: a lock of 9 draws the
            // limits at -4500 and 4500, where clampWidth stops the points.
            const std::int32_t left = mapping.toScreen(-lock * 500, 0).x;
            const std::int32_t right = mapping.toScreen(lock * 500, 0).x;
            const TColour limit = (selectionColour & 0xFFFFFFu) | (200u << 24);
            screen->rectangle(
                PegRect(std::max<int>(left, r.left), r.top, std::min<int>(right, r.right), r.bottom), pen(limit), 0);
        }
        if (fine)
            drawFineGrid(mapping, r, *view.gridColour);
    }
    // The line goes over the grid, and the markers below go over the line, so the order of these
    // steps decides what stays visible.
    drawLine(*screen, widget, view, fine);
    if (!view.markCurrentStitch)
        return;
    if (mPlay != nullptr) {
        const CNode* shown = mPlay;
        // The middle phase of a triple stitch shows the needle back at the hole before; the first
        // point has none and is shown itself.
        if (mPlay->has(CNode::kTriple) && mPlayPhase == 1)
            if (const CNode* previous = mNodes.before(mPlay))
                shown = previous;
        centreBitmap(*screen, marker, mapping.toScreen(shown->x, shown->y));
        return;
    }
    if (mAnchor != nullptr) {
        const PegPoint at = mapping.toScreen(mAnchor->x, mAnchor->y);
        const std::int32_t half = kAnchorMarker / 2;
        screen->rectangle(PegRect(at.x - half, at.y - half, at.x + half, at.y + half), pen(selectionColour), 0);
    }
    if (mCurrent != nullptr)
        centreBitmap(*screen, marker, mapping.toScreen(mCurrent->x, mCurrent->y));
}

void CUIStitchEditorImpl::drawFineGrid(const CStitchMapping& mapping, const PegRect& r, TColour colour)
{
    PegScreen* screen = PegThing::screen();
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    mapping.toSource(r.left, r.top, minX, minY);
    mapping.toSource(r.right, r.bottom, maxX, maxY);
    // A mirrored axis gives the corners in the other order, and the loops below need them
    // ascending.
    if (minX > maxX)
        std::swap(minX, maxX);
    if (minY > maxY)
        std::swap(minY, maxY);
    const PegColor line = pen(colour);
    const std::int64_t stepX = mGridOn ? kGridStep : 1000;
    const std::int64_t stepY = mGridOn ? kGridStep : 1000;
    // The division cuts towards zero, so a left edge of 1500 with step 1000 starts at 1000,
    // outside, and the pixel test drops that line, while -1500 starts at -1000. The counter has 64
    // bits, as the last step may pass the 32-bit range.
    for (std::int64_t v = std::int64_t(minX) / stepX * stepX; v <= maxX; v += stepX) {
        const int s = mapping.toScreen(static_cast<std::int32_t>(v), 0).x;
        if (s >= r.left && s <= r.right)
            screen->line(s, r.top, s, r.bottom, line, 1);
    }
    for (std::int64_t v = std::int64_t(minY) / stepY * stepY; v <= maxY; v += stepY) {
        const int s = mapping.toScreen(0, static_cast<std::int32_t>(v)).y;
        if (s >= r.top && s <= r.bottom)
            screen->line(r.left, s, r.right, s, line, 1);
    }
}

void CUIStitchEditorImpl::drawLine(PegScreen& screen, UIF::CUIFWidget& widget, CUICSewStitchView& view, bool fine)
{
    const CNode* first = mNodes.first();
    if (view.repeatCount < 1 || first == nullptr)
        return;
    const CStitchMapping& mapping = view.mapping;
    const PegRect r = widget.outerRect();
    const TColour selectionColour = view.highlightColour.value_or(view.lineColour);
    const bool highlight = view.highlightMode != 0 && hasRangeSelection();
    // One repetition is as long as the feed from first to last point. With y from 0 to 3000 the
    // second repetition is drawn 3000 further on and begins at the height where the first ended.
    const std::int64_t period = std::int64_t(mNodes.last()->y) - first->y;
    PegPoint lastDrawn = mapping.toScreen(first->x, first->y);
    for (std::int32_t repetition = 0; repetition < view.repeatCount; ++repetition) {
        const std::int64_t shift = period * repetition;
        bool inRange = false;
        const CNode* previous = nullptr;
        PegPoint from {};
        for (const CNode* node = first; node != nullptr; previous = node, node = node->next) {
            const bool end = node == mCurrent || node == mAnchor;
            const PegPoint to = mapping.toScreen(node->x, clampToInt32(node->y + shift));
            if (previous != nullptr && (r.contains(from) || r.contains(to))) {
                if (highlight && inRange)
                    screen.line(from.x, from.y, to.x, to.y, pen(selectionColour), 1);
                else
                    screen.line(from.x, from.y, to.x, to.y, pen(view.lineColour),
                        node->has(CNode::kTriple) ? 2 : view.lineWidth);
            }
            // Switched after the segment into this point is drawn, so the stitches inside the
            // range are highlighted and the one leading to it is not. With points 2 and 4 as ends,
            // the segments 2 to 3 and 3 to 4 take the colour.
            if (end && hasRangeSelection())
                inRange = !inRange;
            if (view.markCurrentStitch && fine && !node->has(CNode::kUnsimplified))
                screen.rectangle(PegRect(to.x - 1, to.y - 1, to.x + 1, to.y + 1), pen(view.lineColour), 0);
            lastDrawn = to;
            from = to;
            // During playback the line is drawn only as far as the point being shown, and the
            // check after the loop leaves out further repetitions.
            if (view.markCurrentStitch && node == mPlay)
                break;
        }
        if (view.markCurrentStitch && mPlay != nullptr)
            break;
    }
    // With more than one repetition, a level line runs from the last point drawn back to the x of
    // the first, which shows the sideways offset between the pattern's end and its start.
    if (view.repeatCount > 1) {
        const TColour join = view.markerColour.value_or(view.lineColour);
        const std::int32_t firstX = mapping.toScreen(first->x, first->y).x;
        screen.line(lastDrawn.x, lastDrawn.y, firstX, lastDrawn.y, pen(join), 1);
    }
}

} // namespace UICSew
