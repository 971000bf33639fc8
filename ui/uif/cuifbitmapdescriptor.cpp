/*
 * Holds one counted reference to the provider: each path that copies or replaces it goes through
 * assignReference, and the destructor gives the reference up.
 */
#include "ui/uif/cuifbitmapdescriptor.h"

#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

CUIFBitmapDescriptor::CUIFBitmapDescriptor()
    : mAlignment(1, 0, 1, 0, false)
{
}

CUIFBitmapDescriptor::CUIFBitmapDescriptor(const CUIFBitmapDescriptor& other)
    : IUIFReferenceCounted(other)
    , mAlignment(other.mAlignment)
    , mDrawMode(other.mDrawMode)
{
    assignReference(mProvider, other.mProvider);
}

CUIFBitmapDescriptor::~CUIFBitmapDescriptor() { dropReference(mProvider); }

void CUIFBitmapDescriptor::setBitmap(IUIFBitmapProvider* provider, const CUIFAlignment& alignment)
{
    assignReference(mProvider, provider);
    // Draw mode falls back to plain, so an effect has to be set after this call.
    mDrawMode = 0;
    mAlignment = alignment;
}

void CUIFBitmapDescriptor::setProvider(IUIFBitmapProvider* provider) { assignReference(mProvider, provider); }

} // namespace UIF
