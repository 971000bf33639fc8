/*
 * Opens the wallpaper picture at the first request and puts it behind widgets just before they are
 * drawn. A change of the GUI style drops the picture and tells the listeners, so the next request
 * opens the one of the new style.
 */
#include "ui/uicutil/cuibackgroundimagepresentationmodel.h"

#include "parameters/pari/paramids.h"
#include "ui/uicutil/cuimodelskinchoices.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <cstdio>

namespace UICUtil {

CUIBackgroundImagePresentationModel::CUIBackgroundImagePresentationModel()
{
    if (claimInstance(this, "cuibackgroundimagepresentationmodel", __LINE__))
        listenToParameter(PARI::ZEL_GUI_STYLE, true);
}

CUIBackgroundImagePresentationModel::~CUIBackgroundImagePresentationModel() { UIF::dropReference(mWallpaper); }

std::string CUIBackgroundImagePresentationModel::wallpaperPath(std::int32_t style)
{
    char entry[32];
    // The texture number gets at least two digits: texture 3 gives "|wallpapertexture03.png" after
    // the archive name.
    std::snprintf(entry, sizeof entry, "|wallpapertexture%02d.png", static_cast<int>(GuiStyle::textureOf(style)));
    return GuiStyle::archiveOf(GuiStyle::skinOf(style)) + entry;
}

UIF::IUIFBitmapProvider* CUIBackgroundImagePresentationModel::getBitmapProvider()
{
    // A failed attempt leaves the pointer null, so the next request tries again.
    if (mWallpaper == nullptr) {
        if (const std::optional<std::int32_t> style = GuiStyle::current())
            mWallpaper = openPngEntry(wallpaperPath(*style));
    }
    return mWallpaper;
}

void CUIBackgroundImagePresentationModel::beforeDraw(UIF::CUIFWidget* widget)
{
    UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->getCurrentVisualAspect() : nullptr;
    if (aspect == nullptr)
        return;
    const UIF::CUIFBitmapDescriptor* icon = aspect->findIconBitmap();
    if (icon != nullptr && icon->getProvider() != nullptr)
        aspect->getBackgroundBitmap()->setProvider(getBitmapProvider());
    else if (UIF::CUIFBitmapDescriptor* background = aspect->findBackgroundBitmap())
        background->setProvider(nullptr);
}

void CUIBackgroundImagePresentationModel::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // Dropped before the listeners hear of it: one that asks for the picture at once must not get
    // the old one.
    UIF::dropReference(mWallpaper);
    notifyListeners();
}

} // namespace UICUtil
