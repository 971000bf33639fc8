#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICUtil {

// The GUI style parameter 335: skin number x 100 + texture number; a part
// of 0 or less reads as 1.
namespace GuiStyle {
    // The latest published value, none without one.
    std::optional<std::int32_t> current();
    std::int32_t skinOf(std::int32_t style);
    std::int32_t textureOf(std::int32_t style);
    // The current style with that texture (skin); 1 without a current one.
    std::int32_t withTexture(std::int32_t texture);
    std::int32_t withSkin(std::int32_t skin);
    // "ui_skin_%d.zip".
    std::string archiveOf(std::int32_t skin);
    // The number printed after the first skip characters of name, less its
    // last drop characters; -1 when the name is too short or none is read.
    std::int32_t numberIn(const std::string& name, std::size_t skip, std::size_t drop, const char* format);
} // namespace GuiStyle

// An entry of the skin and texture lists: its number as its text and a
// preview from a skin archive, looked for again until found.
class CUISkinItemModel : public UIF::CUIFDefaultPresentationModel {
public:
    explicit CUISkinItemModel(std::int32_t number);
    ~CUISkinItemModel() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    std::int32_t getNumber() const { return mNumber; }

protected:
    // A new provider with one reference for the caller, or none.
    virtual UIF::CUIFStreamedBitmapProvider* loadPreview() = 0;

private:
    std::int32_t mNumber;
    UIF::CUIFSimpleTextProvider* mText = nullptr;
    UIF::CUIFStreamedBitmapProvider* mPreview = nullptr;
};

// The list of skins or of the current skin's textures over parameter 335:
// its value is the entry of the current number, setting one asks for the
// style with it. Every operation first builds an empty list. UI thread.
class CUIModelSkinChoices : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static constexpr const char* kPreviewPrefix = "WallpaperTextureSmall";

    ~CUIModelSkinChoices() override;

    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override;
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    // The entry of the current number; that number when no entry has it; -1
    // without a current style.
    float getValue() override;
    void setValue(float value) override;

    std::size_t getItemCount();

protected:
    // The record the sort reports for a missing item.
    CUIModelSkinChoices(const char* sortSource, std::int32_t sortLine);
    // Appends the entries, in any order.
    virtual void build(std::vector<CUISkinItemModel*>& items) = 0;
    // The number of the style that the list shows.
    virtual std::int32_t numberOf(std::int32_t style) = 0;
    // The style with that entry's number.
    virtual std::int32_t styleWith(std::int32_t number) = 0;
    void ensureBuilt();
    void releaseItems();
    bool isEmpty() const { return mItems.empty(); }

    std::string mPrefix = kPreviewPrefix;
    std::string mSuffix;

private:
    std::vector<CUISkinItemModel*> mItems;
    const char* mSortSource;
    std::int32_t mSortLine;
};

} // namespace UICUtil
