#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <map>
#include <string>

namespace HGD {
class CHoop;
}

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICEby {

// One selectable hoop of the hoop list: its name and size as text, its
// button picture, its help page, and its hoop data per presser foot (held
// by the hoop manager, cached here by foot name). Its value is its place in
// the list. UI thread.
class CModelHoopDisplayItem : public UIF::CUIFValueModel,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CModelHoopDisplayItem(std::int32_t index, HGD::CHoop* hoop);
    ~CModelHoopDisplayItem() override;
    CModelHoopDisplayItem(const CModelHoopDisplayItem&) = delete;
    CModelHoopDisplayItem& operator=(const CModelHoopDisplayItem&) = delete;

    float getValue() override { return static_cast<float>(mIndex); }
    float getMin() override { return getValue(); }
    float getMax() override { return getValue(); }
    float getDefault() override { return 0.0F; }
    const char* getHelpId() override { return mHelpText.c_str(); }
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // "<name>\n<size text>", made on first request.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override { return mActive != 0; }
    void setActive(bool active) override { mActive = active ? 1 : 0; }
    bool isSelected() override { return mSelected != 0; }
    void setSelected(bool selected) override { mSelected = selected ? 1 : 0; }
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }

    // Inches ("%.1fx%.1f") while EBY_SCALE_UNIT is published true, else
    // millimetres ("%dx%d").
    std::string getSizeText() const;
    const std::string& getHoopName() const { return mHoopName; }
    std::uint16_t getHoopTypeNumber() const { return mHoopTypeNumber; }
    std::int32_t getIndex() const { return mIndex; }
    void setIndex(std::int32_t index) { mIndex = index; }
    // The hoop data for the presser foot: cached, else the hoop manager's,
    // which is then cached; none when the manager has none.
    HGD::CHoop* getHoopDataForFoot(const std::string& footName);
    // Enters hoop data of this item's name under each of its presser feet
    // not yet known; false for another name.
    bool addHoopData(HGD::CHoop* hoop);

    // EBY_SCALE_UNIT: the text is made anew at the next request.
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    void loadButton(const std::string& path);

    std::int32_t mIndex;
    std::string mHoopName;
    std::string mHelpText;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::uint16_t mHoopTypeNumber = 0;
    std::map<std::string, HGD::CHoop*> mHoopDataByFoot;
    std::uint8_t mActive = 0;
    std::uint8_t mSelected = 0;
    UIF::CUIFSimpleTextProvider* mTextProvider = nullptr;
    UIF::CUIFStreamedBitmapProvider* mBitmapProvider = nullptr;
};

} // namespace UICEby
