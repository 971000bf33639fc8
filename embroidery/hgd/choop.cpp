/*
 * Holds one hoop definition, answers whether a point lies in its outline, and derives scaled edges
 * from that outline. The describe method binds the stored fields, create supplies the elements of
 * the line collections, and readFrom builds the edges once both have done their work. Hit tests
 * use the outline in its stored coordinates, whereas the edges are relative to the hoop centre, so
 * values of the two must not be mixed.
 */
#include "embroidery/hgd/choop.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/seritrace.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace HGD {

namespace {

    std::int32_t signOf(std::int32_t value) { return value < 0 ? -1 : 1; }

} // namespace

// Each collection gets this hoop as its element factory, so the hoop has to outlive them; as
// members they do not. The key comes only from here, as describe does not list it.
CHoop::CHoop(std::uint16_t key)
    : mSize(std::make_unique<CPoint>())
    , mStartPoint(std::make_unique<CPoint>())
    , mBobbinChange(std::make_unique<CPoint>())
    , mHoopCentre(std::make_unique<CPoint>())
    , mOutline(std::make_unique<CLineCollection>(this))
    , mGridVertical(std::make_unique<CLineCollection>(this))
    , mGridHorizontal(std::make_unique<CLineCollection>(this))
    , mCrossHair(std::make_unique<CLineCollection>(this))
    , mKey(key)
{
}

CHoop::~CHoop() = default;

void CHoop::readFrom(SERI::IInputStreamer& streamer)
{
    // Has to come first: the hardware id copy and the edges below are derived from the fields it
    // fills.
    SERI::IComplexType::readFrom(streamer);
    mModuleHardwareId = mHardwareId;
    buildOutlineEdges();
}

void CHoop::writeTo(SERI::IOutputStreamer& streamer) { SERI::IComplexType::writeTo(streamer); }

void CHoop::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("HoopName", &mHoopName);
    SERI::CSimpleAttribute<std::string> pathButton("PathButton", &mPathButton);
    SERI::CSimpleAttribute<std::string> help("HelpText", &mHelpText);
    SERI::CSimpleCollection<std::vector<std::string>> feet("PresserFootNames", &mPresserFootNames);
    SERI::CSimpleAttribute<std::uint32_t> hardwareId("HardwareId", &mHardwareId);
    SERI::CSimpleAttribute<std::int32_t> basic("Basic", &mBasic);
    // The nested objects are passed as plain pointers, so the hoop keeps ownership and the
    // instances made in the constructor stay in place.
    SERI::CComplexAttribute size("Size", mSize.get());
    SERI::CSimpleAttribute<std::int32_t> verticalOffset("VerticalOffset", &mVerticalOffset);
    SERI::CSimpleAttribute<std::int32_t> threader("ThreaderCollisionOffset", &mThreaderCollisionOffset);
    SERI::CComplexAttribute start("StartPoint", mStartPoint.get());
    SERI::CComplexAttribute bobbin("BobbinChange", mBobbinChange.get());
    SERI::CComplexAttribute centre("HoopCentre", mHoopCentre.get());
    SERI::CComplexAttribute outline("Outline", mOutline.get());
    SERI::CComplexAttribute gridVertical("GridVertical", mGridVertical.get());
    SERI::CComplexAttribute gridHorizontal("GridHorizontal", mGridHorizontal.get());
    SERI::CComplexAttribute crossHair("CrossHair", mCrossHair.get());
    sink.addSimpleAttribute(name);
    sink.addSimpleAttribute(pathButton);
    sink.addSimpleAttribute(help);
    sink.addCollection(feet);
    sink.addSimpleAttribute(hardwareId);
    sink.addSimpleAttribute(basic);
    sink.addComplexAttribute(size);
    sink.addSimpleAttribute(verticalOffset);
    sink.addSimpleAttribute(threader);
    sink.addComplexAttribute(start);
    sink.addComplexAttribute(bobbin);
    sink.addComplexAttribute(centre);
    sink.addComplexAttribute(outline);
    sink.addComplexAttribute(gridVertical);
    sink.addComplexAttribute(gridHorizontal);
    sink.addComplexAttribute(crossHair);
}

// Compares class names by content and returns a new object that the caller has to take over. A
// null name takes the same path as an unknown one: it is traced and yields null.
SERI::IComplexType* CHoop::create(const char* className)
{
    if (className != nullptr) {
        if (std::strcmp(className, CLine::kClassName) == 0)
            return new CLine();
        if (std::strcmp(className, CPoint::kClassName) == 0)
            return new CPoint();
        if (std::strcmp(className, CLineCollection::kClassName) == 0)
            return new CLineCollection(this);
    }
    // The definition is stored data: an element of another class is
    // reported and left out.
    SERI::traceText(TCSI::eTraceError,
        "Hoop " + std::to_string(getObjectId()) + ": no element of class " + (className != nullptr ? className : "")
            + " in a hoop definition");
    return nullptr;
}

// Returns 0 for a point outside, so a hoop whose own key is 0 cannot be told from a miss.
std::uint16_t CHoop::getHoopKeyAt(std::int32_t x, std::int32_t y) { return isInside(x, y) ? mKey : 0; }

std::uint16_t CHoop::getHoopKeyAtPoint(const CPoint& point) { return getHoopKeyAt(point.getX(), point.getY()); }

bool CHoop::isInside(std::int32_t x, std::int32_t y) { return isInsideOutline(x, y); }

bool CHoop::isPointInside(const CPoint& point) { return isInside(point.getX(), point.getY()); }

// Even-odd test: counts the outline lines met from the point towards larger x, an odd count
// meaning inside. For a square from 0 to 100, point (50, 50) meets only the right side and is
// inside; (150, 50) meets none. An empty outline contains nothing.
bool CHoop::isInsideOutline(std::int32_t x, std::int32_t y) const
{
    bool inside = false;
    for (const CLine* line : mOutline->getLines()) {
        const std::int32_t x1 = line->getStartPoint().getX();
        const std::int32_t y1 = line->getStartPoint().getY();
        const std::int32_t x2 = line->getEndPoint().getX();
        const std::int32_t y2 = line->getEndPoint().getY();
        // Counting an end at exactly y as above makes a corner shared by two lines count
        // consistently. It also drops horizontal lines, which keeps the divisor below from being
        // zero.
        if ((y1 >= y) == (y2 >= y))
            continue;
        // The x where the line crosses height y, in whole units: from (0, 0) to (100, 50) at y =
        // 30 it is 0 + 100 * 30 / 50 = 60.
        const std::int32_t xi = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        if (x <= xi)
            inside = !inside;
    }
    return inside;
}

void CHoop::buildOutlineEdges() { buildOwnOutlineEdges(); }

// Rebuilds the edges from the size, the outline and the vertical offset, so it has to run again
// when one of these changes. Clearing first keeps a repeated read from adding the edges twice.
void CHoop::buildOwnOutlineEdges()
{
    mEdges.clear();
    const auto halfX = static_cast<std::int16_t>(mSize->getX() / 2);
    const auto halfY = static_cast<std::int16_t>(mSize->getY() / 2);
    for (const CLine* line : mOutline->getLines()) {
        // Moves the origin from the hoop's corner to its centre; y also takes off the vertical
        // offset. With a width of 1000, a stored x of 0 becomes -500.
        const auto x = static_cast<std::int16_t>(line->getStartPoint().getX() - halfX);
        const auto y = static_cast<std::int16_t>(line->getStartPoint().getY() - halfY - mVerticalOffset);
        const auto x2 = static_cast<std::int16_t>(line->getEndPoint().getX() - halfX);
        const auto y2 = static_cast<std::int16_t>(line->getEndPoint().getY() - halfY - mVerticalOffset);
        if (x == x2 && y == y2) {
            // The outline is stored data: a line of one point has no
            // direction and makes no edge.
            SERI::traceText(
                TCSI::eTraceError, "Hoop " + std::to_string(getObjectId()) + ": outline line of one point skipped");
            continue;
        }
        SEdge edge;
        if (x == x2) {
            // A vertical line at x = -500 gives the direction (-1, 0) and the distance 500, each
            // times mScale. A line through the centre counts as positive.
            edge = { mScale * signOf(x), 0, mScale * std::abs(x) };
        } else if (y == y2) {
            edge = { 0, mScale * signOf(y), mScale * std::abs(y) };
        } else {
            const float dx = static_cast<float>(x2 - x);
            const float dy = static_cast<float>(y2 - y);
            // Cannot be zero here, since both coordinates differ in this branch.
            const float length = std::sqrt(dx * dx + dy * dy);
            const float nx = -dy / length;
            const float ny = dx / length;
            const auto scale = static_cast<float>(mScale);
            edge = { static_cast<std::int32_t>(scale * nx), static_cast<std::int32_t>(scale * ny),
                static_cast<std::int32_t>(scale * std::fabs(static_cast<float>(x) * nx + static_cast<float>(y) * ny)) };
        }
        mEdges.push_back(edge);
    }
}

// Area of the size rectangle, not of the outline: a size of 100 by 200 gives 20000 even when the
// outline cuts the corners.
std::int32_t CHoop::getArea() const { return mSize ? mSize->getX() * mSize->getY() : 0; }

// The match is exact, including case; an empty list matches nothing.
bool CHoop::hasPresserFootName(const std::string& name) const
{
    for (const std::string& foot : mPresserFootNames)
        if (foot == name)
            return true;
    return false;
}

} // namespace HGD
