#include "drive/umsi/cmsgumspositionoffset.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <utility>

namespace UMSI {

CMsgUMSPositionOffset::CMsgUMSPositionOffset(
    std::string windowName, const std::int32_t* startOffset, const std::int32_t* endOffset)
    : mWindowName(std::move(windowName))
    , mStartOffset(startOffset != nullptr ? new CNullableLong(*startOffset) : nullptr)
    , mEndOffset(endOffset != nullptr ? new CNullableLong(*endOffset) : nullptr)
{
}

CMsgUMSPositionOffset::~CMsgUMSPositionOffset()
{
    delete mStartOffset;
    delete mEndOffset;
}

void CMsgUMSPositionOffset::describe(SERI::ISerContext& sink)
{
    static CNullableLong::CFactory factory;
    SERI::CSimpleAttribute<std::string> name("WindowName", &mWindowName, false);
    sink.addSimpleAttribute(name);
    SERI::CComplexAttribute start("StartOffset", &mStartOffset, &factory);
    sink.addComplexAttribute(start);
    SERI::CComplexAttribute end("EndOffset", &mEndOffset, &factory);
    sink.addComplexAttribute(end);
}

} // namespace UMSI
