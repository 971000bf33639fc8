#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UIF {

// The picture of a stored pattern or design, decoded from the byte array
// its parameter holds; without one, or when it does not decode, the
// factory's placeholder.
class CUIFThumbnailBitmapProvider : public CUIFStreamedBitmapProvider {
public:
    // The cached thumbnail provider of that name (parameter then ignored),
    // else a new one (cached). No reference is added.
    static CUIFThumbnailBitmapProvider* getThumbnailProvider(const char* name, const PARI::CParameterPtr& parameter);

    CUIFThumbnailBitmapProvider(const char* name, const PARI::CParameterPtr& parameter);
    ~CUIFThumbnailBitmapProvider() override;

    PegBitmap* getBitmap() override;

private:
    PARI::CParameterPtr mParameter;
};

} // namespace UIF
