/*
 * Builds, serialises and frees an offset request whose two offsets may each be absent.
 */
#include "drive/umsi/cmsgumspositionoffset.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <optional>
#include <utility>

namespace UMSI {

namespace {

    // Keeps "no offset" apart from an offset of 0: null gives an empty optional, a pointer to 0
    // gives one that holds 0. The value is copied, so the caller's variable may go away
    // afterwards.
    std::optional<std::int32_t> given(const std::int32_t* offset)
    {
        return offset != nullptr ? std::optional<std::int32_t>(*offset) : std::nullopt;
    }

} // namespace

CMsgUMSPositionOffset::CMsgUMSPositionOffset(
    std::string windowName, const std::int32_t* startOffset, const std::int32_t* endOffset)
    : mWindowName(std::move(windowName))
    , mStartOffset(CNullableLong::make(given(startOffset)))
    , mEndOffset(CNullableLong::make(given(endOffset)))
{
}

CMsgUMSPositionOffset::~CMsgUMSPositionOffset()
{
    // The message owns both holders; one that is missing is a null pointer, which delete accepts.
    delete mStartOffset;
    delete mEndOffset;
}

void CMsgUMSPositionOffset::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("WindowName", &mWindowName, false);
    sink.addSimpleAttribute(name);
    // Takes the address of the pointer rather than the holder, with the factory that makes a
    // CNullableLong by class name.
    SERI::CComplexAttribute start("StartOffset", &mStartOffset, &CNullableLong::factory());
    sink.addComplexAttribute(start);
    SERI::CComplexAttribute end("EndOffset", &mEndOffset, &CNullableLong::factory());
    sink.addComplexAttribute(end);
}

} // namespace UMSI
