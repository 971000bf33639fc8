#pragma once

#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICUtil {

// The language selection: one value per language archive of the data
// folder; setting a value switches the UI language. UI thread.
class CUIBitmapStreamFactory::CModelLanguages : public UIF::CUIFValueModel {
public:
    static constexpr const char* kArchiveMark = "ui_language_";

    // One language: its name and its button images from its own archive.
    class CLanguagePresentationModel : public UIF::CUIFDefaultPresentationModel {
    public:
        CLanguagePresentationModel(std::string displayName, std::string archive);
        ~CLanguagePresentationModel() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        // The pressed image while selected, else the normal one; none while
        // the archive lacks it.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

        const std::string& getDisplayName() const { return mDisplayName; }
        const std::string& getArchive() const { return mArchive; }

    private:
        UIF::CUIFStreamedBitmapProvider* loadImage(const char* member);

        std::string mDisplayName;
        std::string mArchive;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
        UIF::CUIFStreamedBitmapProvider* mNormal = nullptr;
        UIF::CUIFStreamedBitmapProvider* mPressed = nullptr;
    };

    explicit CModelLanguages(CUIBitmapStreamFactory* factory);
    ~CModelLanguages() override;

    float getMin() override { return 0.0F; }
    float getMax() override;
    // The language shown at that value, none outside the list.
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    // The current language's place, -1 while no entry has its name.
    float getValue() override;
    void setValue(float value) override;

    // The display name of an archive name.
    static std::string displayNameOf(const std::string& archive);

private:
    void build();

    CUIBitmapStreamFactory* mFactory;
    std::vector<CLanguagePresentationModel*> mLanguages;
    std::int32_t mIndex = -1;
};

} // namespace UICUtil
