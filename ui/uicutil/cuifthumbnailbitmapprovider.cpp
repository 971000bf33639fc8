/*
 * Decodes a thumbnail on demand: getBitmap tries the byte array its parameter holds, then the
 * factory's placeholder, and later calls return the decoded bitmap while the base still has one.
 * Providers are shared by name through the bitmap provider cache, which is touched after a
 * successful decode.
 */
#include "ui/uicutil/cuifthumbnailbitmapprovider.h"

#include "frame/bti/cbytearray.h"
#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

namespace UIF {

CUIFThumbnailBitmapProvider* CUIFThumbnailBitmapProvider::getThumbnailProvider(
    const char* name, const PARI::CParameterPtr& parameter)
{
    // An entry of another provider type under this name fails the cast and counts as not found.
    if (auto* found = dynamic_cast<CUIFThumbnailBitmapProvider*>(
            CUIFBitmapProviderCache::getInstance().findByName(name != nullptr ? name : "")))
        return found;
    return new CUIFThumbnailBitmapProvider(name, parameter);
}

CUIFThumbnailBitmapProvider::CUIFThumbnailBitmapProvider(const char* name, const PARI::CParameterPtr& parameter)
    : CUIFStreamedBitmapProvider(name, true)
    , mParameter(parameter)
{
}

CUIFThumbnailBitmapProvider::~CUIFThumbnailBitmapProvider() { mParameter.reset(); }

PegBitmap* CUIFThumbnailBitmapProvider::getBitmap()
{
    if (PegBitmap* decoded = getDecodedBitmap())
        return decoded;
    bool decoded = false;
    if (mParameter) {
        const PARI::CVariant* value = mParameter->getValue(PARI::LAYER_TEMP, true);
        if (value != nullptr && value->isByteArray()) {
            setTransparentPaletteIndex(255);
            const BTI::CByteArray& bytes = value->getByteArray();
            decoded = bytes.getData() != nullptr && initFromStream(bytes.getData(), bytes.getLength());
        }
    }
    // Also reached when the data pointer is null or the decode fails. The placeholder's own result
    // is not checked here: getDecodedBitmap below tells, and null is returned if that failed too.
    if (!decoded) {
        if (IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance()) {
            std::uint32_t length = 0;
            const std::uint8_t* placeholder = factory->getPlaceholderBitmap(getName().c_str(), length);
            if (placeholder != nullptr)
                initFromStream(placeholder, length);
        }
    }
    PegBitmap* bitmap = getDecodedBitmap();
    if (bitmap != nullptr)
        CUIFBitmapProviderCache::getInstance().touch(this);
    return bitmap;
}

} // namespace UIF
