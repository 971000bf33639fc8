#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <cstdint>
#include <string>

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFSimpleTextProvider;
} // namespace UIF

namespace UICUtil {

// A picture chosen by the text of a parameter: prefix + text, when the
// factory has such a picture (the status bar's needle, for one). UI thread.
class CUIBitmapStreamFactory::CModelParamToBitmap
    : public UIF::CUIFPresentationModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public UIF::CUIFModelCB {
public:
    // helpPrefix none: the bitmap prefix. Listens to the parameter on this
    // thread, where its notices arrive.
    CModelParamToBitmap(std::int32_t id, const char* bitmapPrefix, const char* helpPrefix, bool threadFlag);
    ~CModelParamToBitmap() override;

    // The parameter's value as text; none while it has no value.
    UIF::IUIFTextProvider* getTextProvider() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    const char* getHelpId() override;
    // Without a picture the widget shows its active look.
    bool isActive() override;
    // The value is a text other than the default text.
    bool isSelected() override;
    bool isVisible() override;
    bool isEnabled() override { return true; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void modelChanged() override;

private:
    // The next queries compute everything again.
    void dropCache();

    std::int32_t mId;
    std::string mBitmapPrefix;
    std::string mHelpPrefix;
    bool mThreadFlag;
    UIF::CUIFSimpleTextProvider* mText = nullptr;
    UIF::CUIFLoadableBitmapProvider* mBitmap = nullptr;
    std::string mHelpId;
};

} // namespace UICUtil
