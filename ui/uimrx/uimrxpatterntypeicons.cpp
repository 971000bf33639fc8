/*
 * Looks up four bitmap providers by fixed image name and marks white as transparent on each before
 * handing it out. All four routines go through keyedWhite, so the lookup and the colour key are
 * repeated on every call.
 */
#include "ui/uimrx/uimrxpatterntypeicons.h"

#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UIMRX {

namespace {

    UIF::CUIFLoadableBitmapProvider* keyedWhite(const char* name)
    {
        UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getByName(name);
        provider->setTransparentColor(255, 255, 255);
        return provider;
    }

} // namespace

UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon12_015_01() { return keyedWhite("ICON_12_015_01NORMAL"); }
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_014_02() { return keyedWhite("ICON_06_014_02NORMAL"); }
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_014_03() { return keyedWhite("ICON_06_014_03NORMAL"); }
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_042_01() { return keyedWhite("ICON_06_042_01NORMAL"); }

} // namespace UIMRX
