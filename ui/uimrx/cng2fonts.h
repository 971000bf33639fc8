#pragma once

#include "ui/uif/iuiffontprovider.h"

namespace UIMRX {

// The UI's font provider. The font files of the working folder are loaded
// on the first request of the process and kept for it, whatever providers
// come and go; the Japanese glyph file continues each of them once.
class CNG2Fonts : public UIF::IUIFFontProvider {
public:
    CNG2Fonts() = default;
    ~CNG2Fonts() override = default;

    // 0 the built-in 13-pixel font; 1 small, 3 medium, 6 to 8 bold, any
    // other the default font. An empty font falls back to the small font,
    // then to the kit's 16-pixel font.
    const PegFont* getFont(std::int32_t index) override;

    // For tests: frees what was loaded, so the next request loads afresh.
    static void forgetLoadedFonts();
};

} // namespace UIMRX
