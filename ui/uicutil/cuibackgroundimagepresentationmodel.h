#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/cuimodelsingleton.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <string>

namespace UIF {
class CUIFStreamedBitmapProvider;
}

namespace UICUtil {

// The wallpaper of the current skin and texture behind full-screen roots.
// One instance, made by the bitmap stream factory. UI thread.
class CUIBackgroundImagePresentationModel : public UIF::CUIFDefaultPresentationModel,
                                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                            public CUIModelSingleton<CUIBackgroundImagePresentationModel> {
public:
    // A second instance is a fault of its maker (fatal).
    CUIBackgroundImagePresentationModel();
    ~CUIBackgroundImagePresentationModel() override;

    // The wallpaper, read once per style; none while the style or the
    // picture is missing.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Where the widget's current look has an icon, the wallpaper becomes its
    // background; elsewhere a background of that look is cleared.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // "ui_skin_%d.zip|wallpapertexture%02d.png" of a style.
    static std::string wallpaperPath(std::int32_t style);

private:
    UIF::CUIFStreamedBitmapProvider* mWallpaper = nullptr;
};

} // namespace UICUtil
