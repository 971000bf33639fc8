#pragma once

#include "ui/uicutil/cuimodelskinchoices.h"

namespace UICUtil {

// The wallpaper textures of the current skin, read from the previews in
// its archive; rebuilt on every change of the style.
class CUIModelTextures : public CUIModelSkinChoices {
public:
    CUIModelTextures()
        : CUIModelSkinChoices("cuitexturepresentationmodel", 123)
    {
    }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    void build(std::vector<CUISkinItemModel*>& items) override;
    std::int32_t numberOf(std::int32_t style) override { return GuiStyle::textureOf(style); }
    std::int32_t styleWith(std::int32_t number) override { return GuiStyle::withTexture(number); }
};

} // namespace UICUtil
