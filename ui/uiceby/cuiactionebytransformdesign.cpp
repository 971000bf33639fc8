/*
 * Applies a transformation, fixed at construction, straight to the document, using the last knob
 * increment as its value. Between create and terminate the action holds one reference to itself.
 */
#include "ui/uiceby/cuiactionebytransformdesign.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"

namespace UICEby {

CUIActionEbyTransformDesign::CUIActionEbyTransformDesign(CUICEbyCombinedDesign* document, std::int32_t kind)
    : mDocument(document)
    , mKind(kind)
{
    ZEL_ASSERT(mDocument != nullptr);
}

bool CUIActionEbyTransformDesign::create()
{
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUIActionEbyTransformDesign::terminate()
{
    if (mReferenced) {
        // Cleared before the release, since that may delete this object and its members with it.
        mReferenced = false;
        release();
    }
}

void CUIActionEbyTransformDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // A press carries no value: the knob's increment is used once.
    const float argument = mArgument;
    mArgument = 0.0F;
    if (mDocument != nullptr)
        mDocument->transformSelectedDesign(mKind, argument, 0.0F, true);
}

} // namespace UICEby
