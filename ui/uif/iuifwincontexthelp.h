#pragma once

#include "ui/uif/cuifdefaultpresentationmodel.h"

class PegThing;

namespace UIF {

class CUIFDefaultValueModel;
class CUIFLoadableBitmapProvider;
class CUIFWidget;

// The context-help window: its layout shows the selection overlay while
// the mode model is 0 and the page view (an HTML panel on the page model)
// once it is 1.
class IUIFWinContextHelp {
public:
    // The page shown: its name (borrowed, not copied) as text and picture.
    class CModelHelp : public CUIFDefaultPresentationModel {
    public:
        ~CModelHelp() override;
        IUIFBitmapProvider* getBitmapProvider() override;
        // A new provider with its own copy of the page name; none without.
        IUIFTextProvider* getTextProvider() override;
        void setPageName(const char* name) { mPageName = name; }
        const char* getPageName() const { return mPageName; }

    private:
        const char* mPageName = nullptr;
        CUIFLoadableBitmapProvider* mBitmap = nullptr;
    };

    IUIFWinContextHelp();
    IUIFWinContextHelp(const IUIFWinContextHelp&) = delete;
    IUIFWinContextHelp& operator=(const IUIFWinContextHelp&) = delete;
    virtual ~IUIFWinContextHelp();

    // The window's root widget, or none.
    virtual CUIFWidget* getLayout() = 0;

    // Stores the name (which must outlive the window) and switches to the
    // page view.
    void showPage(const char* pageName);
    CModelHelp* getPageModel() const { return mPage; }
    CUIFDefaultValueModel* getModeModel() const { return mMode; }

private:
    CModelHelp* mPage = nullptr;
    CUIFDefaultValueModel* mMode = nullptr;
};

} // namespace UIF
