/*
 * Streams a gain table's lines under fixed attribute names and frees them when their collection is
 * cleared or destroyed.
 */
#include "thread/ttang1/ckpline.h"

#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace TTANG1 {

namespace {

    void addDouble(SERI::ISerContext& sink, const char* name, double* field)
    {
        SERI::CSimpleAttribute<double> attribute(name, field, false);
        sink.addSimpleAttribute(attribute);
    }

} // namespace

CKpLine::CKpLine(double beginX, double endX, double slope, double offset)
    : mBeginX(beginX)
    , mEndX(endX)
    , mSlope(slope)
    , mOffset(offset)
{
}

void CKpLine::describe(SERI::ISerContext& sink)
{
    addDouble(sink, "BeginX", &mBeginX);
    addDouble(sink, "EndX", &mEndX);
    addDouble(sink, "Slope", &mSlope);
    addDouble(sink, "Offset", &mOffset);
}

CKpLineCollection::~CKpLineCollection() { clear(); }

// Deletes the lines as well, so pointers got from getAt must not be used afterwards.
void CKpLineCollection::clear()
{
    for (CKpLine* line : mLines)
        delete line;
    // Emptied after the deletes, so a later clear, such as the destructor's, does not delete the
    // lines again.
    mLines.clear();
}

void CKpLineCollection::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CKpLine*>> lines("Lines", &mLines, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(lines);
}

} // namespace TTANG1
