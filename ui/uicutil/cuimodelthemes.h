#pragma once

#include "ui/uicutil/cuimodelskinchoices.h"

namespace UICUtil {

// The skins: the "ui_skin_" archives of the working directory. Read once.
class CUIModelThemes : public CUIModelSkinChoices {
public:
    static constexpr const char* kSkinMark = "ui_skin_";

    CUIModelThemes()
        : CUIModelSkinChoices("cuithemepresentationmodel", 132)
    {
    }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    void build(std::vector<CUISkinItemModel*>& items) override;
    std::int32_t numberOf(std::int32_t style) override { return GuiStyle::skinOf(style); }
    std::int32_t styleWith(std::int32_t number) override { return GuiStyle::withSkin(number); }
};

} // namespace UICUtil
