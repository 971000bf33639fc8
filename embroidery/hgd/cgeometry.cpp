/*
 * Describes the points, lines and line collections of a hoop definition to the serialiser: a
 * collection nests lines, and a line nests its two end points. The attributes point at the members
 * themselves, so the values stay in these objects.
 */
#include "embroidery/hgd/clinecollection.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace HGD {

void CPoint::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int16_t> x("X", &mX);
    SERI::CSimpleAttribute<std::int16_t> y("Y", &mY);
    sink.addSimpleAttribute(x);
    sink.addSimpleAttribute(y);
}

void CLine::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute start("StartPoint", &mStartPoint);
    SERI::CComplexAttribute end("EndPoint", &mEndPoint);
    sink.addComplexAttribute(start);
    sink.addComplexAttribute(end);
}

CLineCollection::CLineCollection(SERI::IComplexTypeFactory* factory)
    : mFactory(factory)
{
    ZEL_ASSERT_AT("hgd\\defaultconfig\\clinecollection", 56, factory != nullptr);
}

CLineCollection::~CLineCollection()
{
    // The collection owns its lines through raw pointers, so each must come from new and belong to
    // one collection only.
    for (CLine* line : mLines)
        delete line;
}

void CLineCollection::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> color("Color", &mColor);
    // The factory goes along because the elements are polymorphic objects that have to be created
    // by class name.
    SERI::CComplexCollection<TLines> lines("Lines", &mLines, mFactory);
    sink.addSimpleAttribute(color);
    sink.addCollection(lines);
}

} // namespace HGD
