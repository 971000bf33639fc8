#include "drive/umsi/cmsgumspositionoffset.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <optional>
#include <utility>

namespace UMSI {

CMsgUMSPositionOffset::CMsgUMSPositionOffset(
    std::string windowName, const std::int32_t* startOffset, const std::int32_t* endOffset)
    : mWindowName(std::move(windowName))
    , mStartOffset(CNullableLong::make(startOffset != nullptr ? std::optional<std::int32_t>(*startOffset) : std::nullopt))
    , mEndOffset(CNullableLong::make(endOffset != nullptr ? std::optional<std::int32_t>(*endOffset) : std::nullopt))
{
}

CMsgUMSPositionOffset::~CMsgUMSPositionOffset()
{
    delete mStartOffset;
    delete mEndOffset;
}

void CMsgUMSPositionOffset::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("WindowName", &mWindowName, false);
    sink.addSimpleAttribute(name);
    SERI::CComplexAttribute start("StartOffset", &mStartOffset, &CNullableLong::factory());
    sink.addComplexAttribute(start);
    SERI::CComplexAttribute end("EndOffset", &mEndOffset, &CNullableLong::factory());
    sink.addComplexAttribute(end);
}

} // namespace UMSI
