/*
 * Combines three hoops, lower, middle and upper, into one large hoop. Reading fills the parts
 * first and then gives them their keys, a common module id and links to each other. Questions
 * about a point go to the parts, and the answer is the key of the part hit.
 */
#include "embroidery/hgd/cmegahoop.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace HGD {

// All parts start with key 1; reading or setObjectId() gives them their real ones.
CMegaHoop::CMegaHoop(std::uint16_t key)
    : CHoop(key)
    , mLower(std::make_unique<CHoop>(1))
    , mMiddle(std::make_unique<CHoop>(1))
    , mUpper(std::make_unique<CHoop>(1))
{
}

CMegaHoop::~CMegaHoop() = default;

void CMegaHoop::describe(SERI::ISerContext& sink)
{
    CHoop::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> middleId("MiddleHoopId", &mMiddleId);
    SERI::CComplexAttribute middle("MiddleHoop", mMiddle.get());
    SERI::CSimpleAttribute<std::uint16_t> upperId("UpperHoopId", &mUpperId);
    SERI::CComplexAttribute upper("UpperHoop", mUpper.get());
    SERI::CSimpleAttribute<std::uint16_t> lowerId("LowerHoopId", &mLowerId);
    SERI::CComplexAttribute lower("LowerHoop", mLower.get());
    sink.addSimpleAttribute(middleId);
    sink.addComplexAttribute(middle);
    sink.addSimpleAttribute(upperId);
    sink.addComplexAttribute(upper);
    sink.addSimpleAttribute(lowerId);
    sink.addComplexAttribute(lower);
}

void CMegaHoop::readFrom(SERI::IInputStreamer& streamer)
{
    CHoop::readFrom(streamer);
    // The part keys are stored beside the parts, so they can be passed on only after the base
    // class has read everything.
    mMiddle->setObjectId(mMiddleId);
    mUpper->setObjectId(mUpperId);
    mLower->setObjectId(mLowerId);
    mUpper->setModuleHardwareId(mMiddle->getModuleHardwareId());
    mLower->setModuleHardwareId(mMiddle->getModuleHardwareId());
    mUpper->setFirstSibling(mLower.get());
    mUpper->setSecondSibling(mMiddle.get());
    mLower->setFirstSibling(mUpper.get());
    mLower->setSecondSibling(mMiddle.get());
    mMiddle->setFirstSibling(mLower.get());
    mMiddle->setSecondSibling(mUpper.get());
}

void CMegaHoop::writeTo(SERI::IOutputStreamer& streamer)
{
    // Takes the keys from the parts before describe() hands these fields to the writer; otherwise
    // keys set on the parts would not be stored.
    mMiddleId = mMiddle->getObjectId();
    mUpperId = mUpper->getObjectId();
    mLowerId = mLower->getObjectId();
    CHoop::writeTo(streamer);
}

void CMegaHoop::buildOutlineEdges()
{
    mLower->buildOutlineEdges();
    mMiddle->buildOutlineEdges();
    mUpper->buildOutlineEdges();
}

std::uint16_t CMegaHoop::getHoopKeyAt(std::int32_t x, std::int32_t y)
{
    // The order decides where parts overlap: a point in both lower and middle yields the lower
    // key.
    for (CHoop* part : { mLower.get(), mMiddle.get(), mUpper.get() })
        if (part->isInside(x, y))
            return part->getObjectId();
    return 0;
}

std::uint16_t CMegaHoop::getHoopKeyAtPoint(const CPoint& point) { return getHoopKeyAt(point.getX(), point.getY()); }

// Relies on part keys other than 0, since 0 means no part was hit.
bool CMegaHoop::isInside(std::int32_t x, std::int32_t y) { return getHoopKeyAt(x, y) != 0; }

bool CMegaHoop::isPointInside(const CPoint& point) { return isInside(point.getX(), point.getY()); }

} // namespace HGD
