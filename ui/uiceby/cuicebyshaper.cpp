/*
 * Lays copies of the selected design along an outline read from an archive and keeps them as
 * marked designs in the document until the user applies or cancels. A start takes a snapshot of
 * the document's combination; later changes of scale, hoop or a watched model run one chain: load
 * the shape, measure it, place, copy, notify. The steps hand their results on through members, so
 * their order matters. A drag only shifts the drawing, and the offset reaches the designs on
 * apply. Cancel puts the snapshot back, while apply hands it to the document as the replaced
 * state.
 */
#include "ui/uiceby/cuicebyshaper.h"

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/istitchcoord.h"
#include "embroidery/uepi/istitchiterator.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/exmi/iexmmgr.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/fsai/ireader.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace UICEby {

namespace {

    CUICEbyShaper* gShaper = nullptr;
    constexpr double kPi = 3.14159265;
    // Counted in points along the outline, not in distance: the direction at a point is taken from
    // the points 50 before and 50 after it.
    constexpr std::int32_t kLookAround = 50;

    // The model comes back with one reference already taken, which the caller must drop; the
    // shaper does so in its destructor.
    UIF::CUIFDefaultValueModel* valueModel(float value, float def, float min, float max)
    {
        auto* model = new UIF::CUIFDefaultValueModel();
        model->setMin(min);
        model->setMax(max);
        model->setDefault(def);
        model->setValue(value);
        model->addRef();
        return model;
    }

    // The name is the only mark of a copy. A null design or one without a name is not a copy.
    bool isCopy(UEPI::IDesign* design)
    {
        const char* name = design != nullptr ? design->getName() : nullptr;
        return name != nullptr && std::strcmp(name, CUICEbyShaper::kCopyName) == 0;
    }

    // The point of an index along the shape: wrapped round a closed shape,
    // held at the ends of an open one, (0, 0) when still outside.
    CUICEbyShaper::SPoint pointAt(const std::vector<CUICEbyShaper::SPoint>& points, std::int64_t index, bool closed)
    {
        const auto n = static_cast<std::int64_t>(points.size());
        if (index >= n)
            index = closed ? index - n : n - 1;
        else if (index < 0)
            index = closed ? index + n : 0;
        // A single wrap may not be enough: with 30 points on a closed shape, index 50 becomes 20,
        // but -50 becomes -20 and ends here. An empty list ends here too.
        if (index < 0 || index >= n)
            return {};
        return points[static_cast<std::size_t>(index)];
    }

    // The y difference is reversed, so a path towards growing y has a negative angle: from (0, 0)
    // to (0, 10) gives -90. Rotation mode 1 makes that 0, and an anticlockwise shape adds another
    // 180. The result is not brought back into 0..360.
    double angleOf(const CUICEbyShaper::SPoint& behind, const CUICEbyShaper::SPoint& ahead, bool clockwise,
        std::int32_t rotationMode)
    {
        double a = std::atan2(behind.y - ahead.y, ahead.x - behind.x) * 180.0 / kPi;
        if (rotationMode > 0)
            a += 90.0 * rotationMode;
        return clockwise ? a : a + 180.0;
    }

} // namespace

// ---- Shapes

CUICEbyShaper::CUIModelShapes::CFile::CFile(std::string member)
    : mMember(std::move(member))
    , mPath(std::string(kShapesArchive) + "|" + mMember)
{
}

CUICEbyShaper::CUIModelShapes::CFile::~CFile()
{
    UIF::dropReference(mNormal);
    UIF::dropReference(mPressed);
}

std::string CUICEbyShaper::CUIModelShapes::CFile::imagePath(bool pressed) const
{
    // Members are listed by "*.exp", so the last dot is the member's own and not the archive's:
    // "eby_shapes.zip|a.exp" becomes "eby_shapes.zip|anormal.png".
    const std::size_t dot = mPath.rfind('.');
    const std::string stem = dot == std::string::npos ? mPath : mPath.substr(0, dot);
    return stem + (pressed ? "pressed.png" : "normal.png");
}

UIF::IUIFBitmapProvider* CUICEbyShaper::CUIModelShapes::CFile::getBitmapProvider()
{
    // A reference to the member pointer, so the picture opened below is stored in the matching
    // member and opened only once per state.
    UIF::CUIFStreamedBitmapProvider*& image = isSelected() ? mPressed : mNormal;
    if (image == nullptr)
        image = UICUtil::openPngEntry(imagePath(isSelected()));
    return image;
}

// An archive that cannot be opened or listed leaves the list empty; getMax() is then -1 and
// loadShape() finds no file to load.
CUICEbyShaper::CUIModelShapes::CUIModelShapes()
{
    SERI::IFileContainer::TContainerPtr container
        = SERI::IFileContainer::CFactory::getInstance().getContainer(kShapesArchive);
    FSAI::CFileEnumeratorPtr names;
    if (container.isEmpty() || !container->createEnumerator(names, "*.exp") || names.get() == nullptr)
        return;
    while (names->hasMore()) {
        const std::string name = names->getNext().name;
        if (name.empty())
            continue;
        auto* file = new CFile(name);
        // The list holds one reference per file, which the destructor gives back.
        file->addRef();
        mFiles.push_back(file);
    }
}

CUICEbyShaper::CUIModelShapes::~CUIModelShapes()
{
    for (CFile* file : mFiles)
        file->release();
}

UIF::CUIFPresentationModel* CUICEbyShaper::CUIModelShapes::getItemModel(float value)
{
    // The finite and range checks come before the cast, which is undefined for values an index
    // cannot hold. Fractions are cut off, so 1.7 gives item 1.
    if (!std::isfinite(value) || value < 0.0F || value >= static_cast<float>(mFiles.size()))
        return nullptr;
    return mFiles[static_cast<std::size_t>(value)];
}

// The index is not checked against the list: one outside it deselects all files, and loadShape()
// checks the range again. Listeners are told even when the same shape is chosen twice.
void CUICEbyShaper::CUIModelShapes::setValue(float value)
{
    // Keeps the cast to a 32-bit integer defined.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e6F)
        return;
    mSelected = static_cast<std::int32_t>(value);
    for (std::size_t i = 0; i < mFiles.size(); ++i)
        mFiles[i]->setSelected(static_cast<std::int32_t>(i) == mSelected);
    notifyListeners();
}

// ---- Scale, actions, drawer

CUICEbyShaper::CModelScale::CModelScale(CUICEbyShaper* shaper, std::int32_t axis)
    : mShaper(shaper)
    , mAxis(axis)
{
    // The reference keeps the shaper alive as long as this model can still ask it for the scale.
    mShaper->addRef();
    mShaper->addListener(this);
}

CUICEbyShaper::CModelScale::~CModelScale()
{
    // Listening ends before the release, as the release may destroy the shaper.
    mShaper->removeListener(this);
    mShaper->release();
}

float CUICEbyShaper::CModelScale::getValue()
{
    // A factor of 1.5 reads as 150. Axis 0 is x, and any other number is y.
    return (mAxis == 0 ? mShaper->getScaleX() : mShaper->getScaleY()) * 100.0F;
}

void CUICEbyShaper::CModelScale::setValue(float value)
{
    // The shaper's rebuild tells every scale model.
    mShaper->setScale(mAxis, value);
}

void CUICEbyShaper::CAction::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mShaper != nullptr)
        mShaper->endShaping(mKind);
}

void CUICEbyShaper::CActionMoveShape::execute(UIF::CUIFWidget* /*widget*/, const UIF::CUIFPositionRecord& position)
{
    // Positions without a press are ignored. The position's x and y are added to the offset as
    // steps, not taken as a place.
    if (mShaper != nullptr && position.pressed)
        mShaper->moveShape(position.x, position.y);
}

void CUICEbyShaper::CDrawer::drawDirect(PegThing* thing)
{
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing))
        mShaper->draw(widget);
}

// ---- The shaper

CUICEbyShaper::CUICEbyShaper(CUICEbyCombinedDesign* document, CUICEbyControl* owner)
    : mDocument(document)
    , mOwner(owner)
{
    ZEL_ASSERT(gShaper == nullptr);
    ZEL_ASSERT(document != nullptr && owner != nullptr);
    // The first shaper keeps this pointer, and the destructor clears it only for the shaper that
    // set it.
    if (gShaper == nullptr)
        gShaper = this;
    IUICEbyShaper::setInstance(this);
    if (mDocument != nullptr)
        mDocument->addRef();
    if (mOwner != nullptr)
        mOwner->addRef();
    UIF::assignReference(mDrawer, new CDrawer(this));
    mRotationMode = valueModel(0, 0, 0, 3);
    mClosedShape = valueModel(0, 0, 0, 1);
    mMirrorAlternate = valueModel(0, 0, 0, 1);
    mCopyCount = valueModel(1, 1, 1, 50);
    mKeepProportions = valueModel(1, 0, 0, 1);
    UIF::assignReference(mShapes, new CUIModelShapes());
    // The closed-shape model is left out on purpose: loadShape() sets it during a rebuild, and
    // listening to it would start another rebuild from within the first.
    for (UIF::CUIFModel* model : std::initializer_list<UIF::CUIFModel*> {
             mCopyCount, mKeepProportions, mRotationMode, mMirrorAlternate, mShapes })
        model->addListener(this);
    // The shaper already listens, so this choice runs a rebuild. No design is selected yet, so
    // createCopies() returns without touching the document.
    mShapes->setValue(0.0F);
    if (UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance())
        mShapeDesign = manager->createCombinedDesign();
}

CUICEbyShaper::~CUICEbyShaper()
{
    if (mHoopRegistered && mDocument != nullptr && mDocument->getHoopModel() != nullptr)
        mDocument->getHoopModel()->unregisterHoopCB(this);
    // Others may still hold these models, so the shaper stops listening before it gives up its
    // references; a later change would otherwise call a destroyed object.
    for (UIF::CUIFModel* model : std::initializer_list<UIF::CUIFModel*> {
             mCopyCount, mKeepProportions, mRotationMode, mMirrorAlternate, mShapes })
        if (model != nullptr)
            model->removeListener(this);
    UIF::dropReference(mShapes);
    UIF::dropReference(mRotationMode);
    UIF::dropReference(mClosedShape);
    UIF::dropReference(mMirrorAlternate);
    UIF::dropReference(mCopyCount);
    UIF::dropReference(mKeepProportions);
    UIF::dropReference(mDrawer);
    dropSnapshot();
    mShapeDesign = nullptr;
    if (mOwner != nullptr)
        mOwner->release();
    if (mDocument != nullptr)
        mDocument->release();
    if (gShaper == this)
        gShaper = nullptr;
    if (IUICEbyShaper::getInstance() == this)
        IUICEbyShaper::setInstance(nullptr);
}

CUICEbyShaper* CUICEbyShaper::getInstance() { return gShaper; }

UIF::IUIFBitmapProvider* CUICEbyShaper::getBitmapProvider() { return mDrawer; }

// Each member is cleared before its object is released, so nothing reached during the release
// finds a stale pointer, and a second call does nothing.
void CUICEbyShaper::dropSnapshot()
{
    if (UEPI::IDesign* design = std::exchange(mSelectedDesign, nullptr))
        design->release();
    if (UEPI::ICombinedDesign* snapshot = std::exchange(mSnapshot, nullptr))
        snapshot->release();
}

// Sets up a new session: the old snapshot goes, the document gets a combination without the
// selected design, and the models return to their starting values before one rebuild makes the
// first copy.
void CUICEbyShaper::startShaping()
{
    mShapeOffsetX = 0;
    mShapeOffsetY = 0;
    mScaleX = 1.0F;
    mScaleY = 1.0F;
    dropSnapshot();
    // Snapshot and selected design need references of their own, because the document's
    // combination is replaced below while cancel and the copies still depend on both.
    mSnapshot = mDocument->getCombinedDesign();
    mSelectedDesign = mDocument->getSelectedDesign();
    if (mSnapshot != nullptr)
        mSnapshot->addRef();
    if (mSelectedDesign != nullptr)
        mSelectedDesign->addRef();
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    ZEL_ASSERT(manager != nullptr);
    if (mSnapshot != nullptr && manager != nullptr) {
        mDocument->ensureStitchCapacity(mSnapshot->getStitchCount());
        MMU::CRcPtr<UEPI::ICombinedDesign> rest(manager->createCombinedDesign());
        if (rest.get() != nullptr) {
            for (std::int32_t i = 0; UEPI::IDesign* design = mSnapshot->getDesignAt(i); ++i) {
                // The selected design is left out because its copies stand in for it; it lives on
                // in the snapshot and as the source of the clones.
                if (design == mSelectedDesign)
                    continue;
                // A clone comes without a reference: the combination holds it,
                // or the pointer's end deletes it.
                const MMU::CRcPtr<UEPI::IDesign> copy(design->clone(false));
                if (copy.get() != nullptr)
                    rest->addDesign(copy.get(), 0);
            }
            mDocument->replaceCombinedDesign(rest.get());
        }
    }
    // Without telling the shaper.
    for (auto [model, value] : { std::pair { mKeepProportions, 1.0F }, std::pair { mRotationMode, 0.0F },
             std::pair { mMirrorAlternate, 0.0F } }) {
        // Listening is paused because each of these values would otherwise start a rebuild while
        // the session is only half set up.
        model->removeListener(this);
        model->setValue(value);
        model->addListener(this);
    }
    const std::int32_t free
        = mDocument->getFreeStitchCapacity() - (mSnapshot != nullptr ? mSnapshot->getStitchCount() : 0);
    const std::int32_t n = mSelectedDesign != nullptr ? mSelectedDesign->getStitchCount() : 0;
    // Each copy is reckoned as its stitches plus 1000: with 100000 free and a design of 4000
    // stitches, 100000 / 5000 allows 20 copies. The limit never exceeds 50, and a negative
    // remainder or an empty design gives 0.
    const std::int32_t limit = n > 0 ? std::clamp(free / (n + 1000), 0, 50) : 0;
    mCopyCount->removeListener(this);
    mCopyCount->setMax(static_cast<float>(limit));
    // Without room for a copy the range shrinks to 0..0, which makes both createCopies() and
    // applyShaping() return early.
    const float one = limit > 0 ? 1.0F : 0.0F;
    mCopyCount->setMin(one);
    mCopyCount->setDefault(one);
    mCopyCount->setValue(one);
    mCopyCount->addListener(this);
    // The flag prevents a second registration when shaping is started again without having ended.
    if (CUICEbyModelHoop* hoop = mDocument->getHoopModel(); hoop != nullptr && !mHoopRegistered) {
        hoop->registerHoopCB(this);
        mHoopRegistered = true;
    }
    // Only the start fits the shape to the hoop; later rebuilds reuse the scale found here.
    rebuild(true);
}

void CUICEbyShaper::endShaping(std::int32_t kind)
{
    // Runs before the document is changed, so a hoop callback cannot rebuild copies in the middle
    // of ending. Clearing the flag lets the next start register again.
    const auto deregister = [this] {
        if (mHoopRegistered && mDocument->getHoopModel() != nullptr)
            mDocument->getHoopModel()->unregisterHoopCB(this);
        mHoopRegistered = false;
    };
    switch (kind) {
    case 0:
        if (mOwner != nullptr)
            mOwner->postOK();
        break;
    case 1:
        deregister();
        applyShaping();
        break;
    case 2: {
        deregister();
        if (mSnapshot != nullptr) {
            // The snapshot goes back first, because the index of the selected design must be
            // looked up in the restored combination. The snapshot itself is kept until clean up or
            // the next start.
            mDocument->replaceCombinedDesign(mSnapshot);
            mDocument->selectDesign(mDocument->getDesignIndex(mSelectedDesign));
        }
        break;
    }
    case 3:
        deregister();
        mDocument->removeDesignsByName(kCopyName, true);
        // This also clears the selected design, so a later rebuild makes no copies until shaping
        // starts again.
        dropSnapshot();
        break;
    default:
        break;
    }
}

void CUICEbyShaper::modelChanged() { rebuild(false); }

// The drag offset is in screen pixels of the old hoop's view, so it starts again from zero. The
// shape is centred on the new hoop but keeps its fitted scale.
void CUICEbyShaper::onHoopDataChanged()
{
    mShapeOffsetX = 0;
    mShapeOffsetY = 0;
    rebuild(false);
}

// Spacing needs the loaded points, placements need the spacing, and copies need the placements.
// Listeners come last so that they read finished values.
void CUICEbyShaper::rebuild(bool fitToHoop)
{
    loadShape(fitToHoop);
    computeSpacing();
    buildPlacements();
    createCopies();
    notifyListeners();
}

void CUICEbyShaper::setScale(std::int32_t axis, float percent)
{
    if (!std::isfinite(percent) || percent <= 0.0F)
        return;
    constexpr float kMin = 0.1F;
    constexpr float kMax = 10.0F;
    float& own = axis == 0 ? mScaleX : mScaleY;
    float& other = axis == 0 ? mScaleY : mScaleX;
    const float v = std::clamp(percent / 100.0F, kMin, kMax);
    // Both factors stay within 0.1..10 from the start, so the divisions by them below cannot meet
    // zero and each clamp range includes 1.
    if (mKeepProportions->getValue() == 1.0F) {
        // The lock's ratio is cut short where the other axis would leave
        // 10..1000 %, so both stay in range and keep their proportion.
        const float wanted = v / own;
        // With x at 1, y at 5 and 300 % asked for x, the wanted ratio 3 is cut to 10 / 5 = 2,
        // giving x 2 and y 10.
        const float ratio = std::clamp(wanted, kMin / other, kMax / other);
        other = std::clamp(other * ratio, kMin, kMax);
        // An uncut ratio takes the asked value directly, which spares it the rounding of dividing
        // and multiplying back.
        own = ratio == wanted ? v : std::clamp(own * ratio, kMin, kMax);
    } else {
        own = v;
    }
    rebuild(false);
}

// Gathers pixels and asks for a redraw only. No copy is rebuilt, since draw() shifts the view and
// applyShaping() converts the offset later.
void CUICEbyShaper::moveShape(std::int32_t dx, std::int32_t dy)
{
    mShapeOffsetX = static_cast<std::int16_t>(mShapeOffsetX + dx);
    mShapeOffsetY = static_cast<std::int16_t>(mShapeOffsetY + dy);
    notifyListeners();
}

// Returns the points in their present scale and place, so the result depends on how far
// loadShape() has got. Jumps and other coordinates that are not stitches are skipped.
std::vector<CUICEbyShaper::SPoint> CUICEbyShaper::shapePoints() const
{
    std::vector<SPoint> points;
    if (mShapeDesign.get() == nullptr)
        return points;
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> coords;
    mShapeDesign->createStitchIterator(coords);
    while (UEPI::IStitchCoord* coord = coords ? coords->getNext() : nullptr) {
        if (!coord->isStitch())
            continue;
        float x = 0.0F;
        float y = 0.0F;
        CUICEbyCombinedDesign::positionOf(*coord, x, y);
        points.push_back({ x, y });
    }
    return points;
}

void CUICEbyShaper::loadShape(bool fitToHoop)
{
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    // A fresh design for every load keeps scales from piling up on an already transformed shape.
    // The early returns below leave it without an outline, so no placements follow.
    mShapeDesign = manager != nullptr ? manager->createCombinedDesign() : nullptr;
    const std::int32_t index = mShapes != nullptr ? mShapes->getSelected() : -1;
    if (mShapeDesign.get() == nullptr || index < 0 || index >= static_cast<std::int32_t>(mShapes->getFiles().size()))
        return;
    const CUIModelShapes::CFile* file = mShapes->getFiles()[static_cast<std::size_t>(index)];
    SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(file->getPath());
    if (reader.isEmpty())
        return;
    std::string bytes;
    char chunk[4096];
    for (std::int32_t got = reader->read(chunk, sizeof chunk); got > 0; got = reader->read(chunk, sizeof chunk))
        bytes.append(chunk, static_cast<std::size_t>(got));
    SERI::CBinaryBufferReader buffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj stream(&buffer);
    const PCC::CCatalogNodePtr node(new PCC::CCatalogEntry(file->getMember(), nullptr));
    mShapeDesign->loadDesign(stream, node.get(), 0);

    const std::vector<SPoint> points = shapePoints();
    if (points.empty())
        return;
    // The first step that changes x decides the direction: a step to larger x counts as clockwise.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].x != points[i - 1].x) {
            mClockwise = points[i].x - points[i - 1].x > 0;
            break;
        }
    }
    // Measured before scaling, so the user's scale cannot change the answer. Ends at (0, 0) and
    // (30, -49) count as closed; a gap of 50 on either axis does not.
    const bool closed
        = std::fabs(points.front().x - points.back().x) < 50.0 && std::fabs(points.front().y - points.back().y) < 50.0;
    mClosedShape->setValue(closed ? 1.0F : 0.0F);

    UEPI::CBoundingBox box;
    mShapeDesign->getBoundingBox(box, true);
    std::int32_t w = 0;
    std::int32_t h = 0;
    CUICEbyModelHoop* hoop = mDocument->getHoopModel();
    // A hoop without size keeps the shape's scale.
    if (fitToHoop && hoop != nullptr && hoop->getHoopSize(w, h) && w * 8 / 10 > 0 && h * 8 / 10 > 0
        && box.getWidth() > 0 && box.getHeight() > 0) {
        // The shape may fill 80 % of the hoop, and the tighter axis decides. For a hoop of 1000 x
        // 1000 and a shape of 400 x 1600, the ratios are 0.5 and 2, so the scale is 0.5.
        const double fx = static_cast<double>(box.getWidth()) / (w * 8 / 10);
        const double fy = static_cast<double>(box.getHeight()) / (h * 8 / 10);
        mShapeScale = static_cast<float>(1.0 / std::max(fx, fy));
    }
    UEPI::CTransformation scale;
    scale.scale(mScaleX * mShapeScale, mScaleY * mShapeScale);
    mShapeDesign->transform(scale);
    if (hoop != nullptr) {
        std::int32_t cx = 0;
        std::int32_t cy = 0;
        hoop->getHoopCentre(cx, cy);
        // Measured again because scaling also moves the shape's centre.
        mShapeDesign->getBoundingBox(box, true);
        if (box.getCenterX() != cx || box.getCenterY() != cy) {
            UEPI::CTransformation move;
            move.translate(cx - box.getCenterX(), cy - box.getCenterY());
            mShapeDesign->transform(move);
        }
    }
}

// Adds up the steps between neighbouring points; the gap between the last and first point of a
// closed shape is not counted.
void CUICEbyShaper::computeSpacing()
{
    const std::vector<SPoint> points = shapePoints();
    mPathLength = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        mPathLength += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    const auto copies = static_cast<std::int32_t>(mCopyCount->getValue());
    // A closed shape has as many gaps as copies, an open one has one fewer: a length of 1200 with
    // 4 copies gives 300 or 400. A single copy needs no spacing and sits at the start.
    if (copies > 1)
        mSpacing = mClosedShape->getValue() == 1.0F ? mPathLength / copies : mPathLength / (copies - 1);
    else
        mSpacing = 0.0;
}

// Puts the first copy on the first point, then walks the outline and puts one on each point where
// the distance since the last copy reaches the spacing. Copies sit only on existing points, at
// most one per point, so a coarse outline can yield fewer than asked.
std::vector<CUICEbyShaper::SPlacement> CUICEbyShaper::placementsAlong(const std::vector<SPoint>& points,
    std::int32_t copies, double spacing, bool closed, bool clockwise, std::int32_t rotationMode, bool mirrorAlternate)
{
    std::vector<SPlacement> placements;
    const auto n = static_cast<std::int64_t>(points.size());
    if (copies <= 0 || n == 0)
        return placements;
    const auto place = [&](const SPoint& at, const SPoint& behind, const SPoint& ahead) {
        SPlacement p;
        p.number = static_cast<std::int32_t>(placements.size());
        p.angle = angleOf(behind, ahead, clockwise, rotationMode);
        // With alternate mirroring on, copies 1, 3, 5 and so on are mirrored, counting from 0.
        p.mirrored = mirrorAlternate && (p.number & 1) != 0;
        p.x = static_cast<std::int32_t>(std::lround(at.x));
        p.y = static_cast<std::int32_t>(std::lround(at.y));
        placements.push_back(p);
    };
    place(points[0], pointAt(points, -kLookAround, closed), pointAt(points, kLookAround, closed));
    double travelled = 0.0;
    std::int64_t last = 0;
    for (std::int64_t k = 1; k <= n - 2; ++k) {
        const SPoint& here = points[static_cast<std::size_t>(k)];
        const SPoint& before = points[static_cast<std::size_t>(k - 1)];
        travelled += std::hypot(here.x - before.x, here.y - before.y);
        last = k;
        if (spacing > 0.0 && travelled >= spacing && static_cast<std::int32_t>(placements.size()) < copies) {
            place(here, pointAt(points, k - kLookAround, closed), pointAt(points, k + kLookAround, closed));
            // The overshoot is carried on so that errors do not add up: with points 30 apart and a
            // spacing of 100, copies land at 120, 210 and 300.
            travelled -= spacing;
        }
    }
    // The walk stops one point before the end, so an open shape's last copy is usually still due
    // here. It goes on the last point visited, and only one is added.
    if (static_cast<std::int32_t>(placements.size()) < copies) {
        SPoint behind;
        if (n > kLookAround)
            behind = points[static_cast<std::size_t>(n - 1 - kLookAround)];
        else if (!closed)
            behind = points[0];
        else if (n >= 26)
            behind = pointAt(points, 2 * n - 1 - kLookAround - n, closed);
        // On a closed shape, 50 points beyond the last index n - 1 wraps to index 49.
        const SPoint ahead
            = closed ? pointAt(points, kLookAround - 1, closed) : points[static_cast<std::size_t>(n - 1)];
        place(points[static_cast<std::size_t>(last)], behind, ahead);
    }
    return placements;
}

void CUICEbyShaper::buildPlacements()
{
    mPlacements = placementsAlong(shapePoints(), static_cast<std::int32_t>(mCopyCount->getValue()), mSpacing,
        mClosedShape->getValue() == 1.0F, mClockwise, static_cast<std::int32_t>(mRotationMode->getValue()),
        mMirrorAlternate->getValue() == 1.0F);
}

// Replaces the marked copies with new ones, one per placement, each cloned from the selected
// design.
void CUICEbyShaper::createCopies()
{
    UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign();
    // Copies stop at the heap warning; without the exception manager that
    // gives it none are made.
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::peekInstance();
    if (exceptions == nullptr || mSelectedDesign == nullptr || mCopyCount->getValue() <= 0.0F || combined == nullptr)
        return;
    mDocument->removeDesignsByName(kCopyName, false);
    for (const SPlacement& p : mPlacements) {
        if (exceptions->isHeapAlarmRaised())
            break;
        // Room is made where the history can give it; only a copy that
        // cannot be made ends the row.
        mDocument->ensureStitchCapacity(mSelectedDesign->getStitchCount());
        const MMU::CRcPtr<UEPI::IDesign> copy(mSelectedDesign->clone(false));
        if (copy.get() == nullptr)
            break;
        UEPI::IDesign* added = combined->addDesign(copy.get(), 0);
        if (added == nullptr)
            break;
        // The mark by which the next rebuild, draw() and applyShaping() find the copy.
        added->setName(kCopyName);
        UEPI::CBoundingBox box;
        added->getBoundingBox(box, true);
        UEPI::CTransformation t;
        // The copy's centre is moved onto the placement first, so mirroring and turning about that
        // same point leave it in place.
        t.translate(p.x - box.getCenterX(), p.y - box.getCenterY());
        if (p.mirrored)
            t.mirror(p.x, p.y, true, false);
        // The angle is turned the other way round: a placement angle of 90 becomes 270.
        t.rotate(p.x, p.y, 360.0 - p.angle);
        added->transform(t);
    }
    mDocument->syncTransformationShares();
    // Normally startShaping() has already left the original out; this catches the case where it is
    // still in the document. The shaper's own reference keeps it usable as the source for later
    // clones.
    if (mDocument->getDesignIndex(mSelectedDesign) >= 0)
        mDocument->removeDesign(mSelectedDesign, false);
    mDocument->refreshAfterDesignChange();
}

// Turns the copies into one ordinary group, moves it to where the drag left it, and selects it.
// Without a copy in the document nothing happens.
void CUICEbyShaper::applyShaping()
{
    const auto copies = static_cast<std::int32_t>(mCopyCount->getValue());
    if (copies <= 0)
        return;
    UEPI::IDesign* first = nullptr;
    for (std::int32_t i = 0; UEPI::IDesign* design = mDocument->getDesignOrCombined(i); ++i)
        if (isCopy(design)) {
            first = design;
            break;
        }
    if (first == nullptr)
        return;
    // Taking the mark off the first copy means that a later search for copies no longer matches
    // it.
    first->setName("");
    mDocument->groupDesigns(first, copies, false);
    // If the first copy has no index of its own after grouping, the last design is taken as the
    // group.
    const std::int32_t groupIndex
        = mDocument->getDesignIndex(first) >= 0 ? mDocument->getDesignIndex(first) : mDocument->getDesignCount() - 1;
    UEPI::IDesign* group = mDocument->getDesignOrCombined(groupIndex);
    if (mShapeOffsetX != 0 || mShapeOffsetY != 0) {
        // Two screen points are converted and subtracted so that the view's origin drops out and
        // only the distance in design units remains. This uses the mapping set up by the last
        // draw().
        std::int32_t x0 = 0;
        std::int32_t y0 = 0;
        std::int32_t x1 = mShapeOffsetX;
        std::int32_t y1 = mShapeOffsetY;
        mMapping.screenToDesign(x0, y0);
        mMapping.screenToDesign(x1, y1);
        if (CDesignTransformationShare* share = mDocument->findShareOf(group))
            share->applyTransformation(4, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    } else {
        mDocument->centreDesignOnHoop(false, group, false);
    }
    if (mSnapshot != nullptr) {
        // The shaper's own reference is still dropped later by dropSnapshot(), so the document's
        // record gets a separate one.
        mSnapshot->addRef();
        mDocument->recordCombinedDesignReplacement(mSnapshot);
    }
    mDocument->selectDesign(mDocument->getDesignIndex(group));
}

void CUICEbyShaper::draw(UIF::CUIFWidget* widget)
{
    CUICEbyModelHoop* hoop = mDocument->getHoopModel();
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (widget == nullptr || hoop == nullptr || !hoop->getHoopSize(w, h) || w <= 0 || h <= 0)
        return;
    const PegRect& area = widget->clientRect();
    // Starts from a clean mapping each time; otherwise the drag offset added below would pile up
    // with every redraw.
    mMapping.reset();
    mMapping.fitBox(0, h, w, 0, area.left + 2, area.top + 2, area.right - 2, area.bottom - 2, true);
    hoop->drawOutline(widget, mMapping, mDocument->fitsIntoHoop() ? 3 : 4);
    // The designs that stay as they are lie grey beneath the shape and its
    // copies, which follow the drag.
    std::vector<UEPI::IDesign*> copies;
    // Copies are only collected here, because they must be drawn after the mapping is shifted,
    // while the other designs need it unshifted.
    if (UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign()) {
        for (std::int32_t i = 0; UEPI::IDesign* design = combined->getDesignAt(i); ++i) {
            if (isCopy(design))
                copies.push_back(design);
            else if (design != mSelectedDesign)
                mDocument->drawPlainLayers(widget, mMapping, design, false);
        }
    }
    // One shift of the view moves shape and copies together, without changing any design.
    mMapping.screenCentreX += mShapeOffsetX;
    mMapping.screenCentreY += mShapeOffsetY;
    mDocument->drawPlainLayers(widget, mMapping, mShapeDesign.get(), true);
    for (UEPI::IDesign* copy : copies)
        mDocument->drawPlainLayers(widget, mMapping, copy, true);
}

} // namespace UICEby
