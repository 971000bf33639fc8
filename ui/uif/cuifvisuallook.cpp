/*
 * Keeps the four optional parts of a look as counted references and makes them lazily. The plain
 * getters create a missing part through made(), while isEmpty(), freeResources() and copying look
 * at the source's pointers as they are and add nothing to it. A copy gets new descriptors instead
 * of sharing them, so recolouring or re-aiming one look leaves the other as it was.
 */
#include "ui/uif/cuifvisuallook.h"

#include "frame/ossi/ossiassert.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

namespace {

    template <class T> T* made(T*& part)
    {
        if (part == nullptr)
            assignReference(part, new T);
        return part;
    }

    template <class T> void copyPart(T*& part, const T* source)
    {
        // A part the source lacks is dropped here as well, so assigning over a look that had an
        // icon can leave it without one.
        if (source == nullptr)
            dropReference(part);
        else
            assignReference(part, new T(*source));
    }

    bool showsText(const CUIFTextDescriptor* text)
    {
        return text != nullptr && text->getColor().hasRGB() && text->getTextProvider() != nullptr;
    }

    bool showsPicture(const CUIFBitmapDescriptor* picture)
    {
        return picture != nullptr && picture->getProvider() != nullptr;
    }

    void freePicture(const CUIFBitmapDescriptor* picture)
    {
        // The check comes first because the part may be null or may have no provider yet.
        if (showsPicture(picture))
            picture->getProvider()->freeMemory();
    }

} // namespace

CUIFVisualAspect::CUIFVisualAspect(const CUIFVisualAspect& other)
    : IUIFReferenceCounted(other)
{
    copyFrom(other);
}

CUIFVisualAspect& CUIFVisualAspect::operator=(const CUIFVisualAspect& other)
{
    // Stopping here matters: copying on would replace each part by a copy made from that same
    // part.
    if (&other == this) {
        // The report keeps the source name that traces of this look have always shown.
        ::OSSI::assertFailed("cuifvisualaspect", __LINE__);
        return *this;
    }
    copyFrom(other);
    return *this;
}

CUIFVisualAspect::~CUIFVisualAspect() { dropParts(); }

void CUIFVisualAspect::copyFrom(const CUIFVisualAspect& other)
{
    mState = other.mState;
    mBorderStyle = other.mBorderStyle;
    mFillColor = other.mFillColor;
    mBorderColor = other.mBorderColor;
    copyPart(mBackground, other.mBackground);
    copyPart(mIcon, other.mIcon);
    copyPart(mText, other.mText);
    copyPart(mSecondText, other.mSecondText);
}

void CUIFVisualAspect::dropParts()
{
    dropReference(mBackground);
    dropReference(mIcon);
    dropReference(mText);
    dropReference(mSecondText);
}

CUIFBitmapDescriptor* CUIFVisualAspect::getBackgroundBitmap() { return made(mBackground); }

CUIFBitmapDescriptor* CUIFVisualAspect::getIconBitmap() { return made(mIcon); }

CUIFTextDescriptor* CUIFVisualAspect::getTextDescriptor() { return made(mText); }

CUIFTextDescriptor* CUIFVisualAspect::getSecondTextDescriptor() { return made(mSecondText); }

bool CUIFVisualAspect::isEmpty() const
{
    // Only colours and providers count. A border style or a state number alone still leaves the
    // look empty.
    return !mFillColor.hasRGB() && !mBorderColor.hasRGB() && !showsPicture(mBackground) && !showsPicture(mIcon)
        && !showsText(mText) && !showsText(mSecondText);
}

void CUIFVisualAspect::freeResources()
{
    freePicture(mBackground);
    freePicture(mIcon);
}

} // namespace UIF
