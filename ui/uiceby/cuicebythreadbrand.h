#pragma once

#include "embroidery/uepi/ithreaddata.h"
#include "ui/uiceby/iuicebythreadbrand.h"
#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FSAI {
class IReader;
}

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICUtil {
class CUIModelFileContainer;
}

namespace UICEby {

class CUICEbyCombinedDesign;

// The thread brands: the colour charts of "EmbroideryThreadCharts.zip" as a
// file list, the chosen chart as a list of threads, following the document's
// current stop layer (its brand's chart and its thread), writing a chosen
// thread into it, and mapping stop layers to their nearest threads. Deletes
// itself when it is terminated. UI thread.
class CUICEbyThreadBrand : public UICI::IUIBehavior, public UIF::CUIFModelCB, public IUICEbyThreadBrand {
public:
    static constexpr const char* kArchive = "EmbroideryThreadCharts.zip";
    static constexpr std::size_t kLineLength = 499;

    // One chart row as read from its line.
    struct SRow {
        std::string number;
        std::string brand;
        std::string name;
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };

    class CThreadList;

    // One thread of a chart.
    class CThread : public UIF::CUIFDefaultPresentationModel, public UEPI::IThreadData {
    public:
        explicit CThread(const SRow& row);
        ~CThread() override;

        std::uint8_t getBlue() const override { return mBlue; }
        std::uint8_t getGreen() const override { return mGreen; }
        std::uint8_t getRed() const override { return mRed; }
        const char* getBrand() const override { return mBrand.c_str(); }
        const char* getCode() const override { return mNumber.c_str(); }
        const char* getColorName() const override { return mName.c_str(); }
        void setBlue(std::uint8_t value) override;
        void setGreen(std::uint8_t value) override;
        void setRed(std::uint8_t value) override;
        void setBrand(const char* text) override;
        void setCode(const char* text) override;
        void setColorName(const char* text) override;

        // "number. name", made once.
        UIF::IUIFTextProvider* getTextProvider() override;
        // A new swatch of the thread's colour per call.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // White text on dark threads, black on light ones.
        void beforeDraw(UIF::CUIFWidget* widget) override;

    private:
        std::uint8_t mBlue;
        std::uint8_t mGreen;
        std::uint8_t mRed;
        std::string mBrand;
        std::string mNumber;
        std::string mName;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // Maps every layer of another brand to the chart, with undo.
    class CActionMapAllDesignStopLayersIfBrandDiffers : public UICI::IUIAction {
    public:
        explicit CActionMapAllDesignStopLayersIfBrandDiffers(CThreadList* list);
        ~CActionMapAllDesignStopLayersIfBrandDiffers() override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CThreadList* mList;
    };

    // The rows of the chosen chart as a list value model; its value is the
    // selected row.
    class CThreadList : public UIF::CUIFValueModel, public IUIEbyDesignCB, public UICUtil::CUIModelText::ITextCB {
    public:
        explicit CThreadList(CUICEbyThreadBrand* brand);
        ~CThreadList() override;

        virtual void loadChart(FSAI::IReader* reader);
        virtual const char* getClassName() const { return "CThreadList"; }

        float getValue() override { return static_cast<float>(mSelectedIndex); }
        float getDefault() override { return 0.0F; }
        float getMin() override { return 0.0F; }
        float getMax() override { return static_cast<float>(mThreads.size()) - 1.0F; }
        // An index outside the rows selects nothing and changes nothing.
        void setValue(float value) override;
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        bool isSelected() override { return mSelectedIndex >= 0; }
        bool isEnabled() override { return true; }
        bool isVisible() override { return true; }

        void onStopLayerSelected(int previousLayer, int selectedLayer) override;
        void onTextChanged(float value) override;

        void selectForCurrentStopLayer(bool switchChart);
        void mapAllStopLayers(bool onlyOtherBrands);
        // A new action for the builder.
        CActionMapAllDesignStopLayersIfBrandDiffers* getActionMapAllDesignStopLayersIfBrandDiffers();

        std::int32_t getSelectedIndex() const { return mSelectedIndex; }
        const std::vector<CThread*>& getThreads() const { return mThreads; }
        UICUtil::CUIModelText* getNumberEntry() const { return mNumberEntry; }
        // Before the brand goes.
        void detach();

    private:
        void clearRows();
        void clearNumberEntry();
        std::int32_t findNumber(const std::string& number) const;

        std::int32_t mSelectedIndex = -1;
        std::vector<CThread*> mThreads;
        CUICEbyThreadBrand* mBrand;
        UICUtil::CUIModelText* mNumberEntry = nullptr;
    };

    explicit CUICEbyThreadBrand(CUICEbyCombinedDesign* document);
    ~CUICEbyThreadBrand() override;

    bool create() override;
    void terminate() override;
    void modelChanged() override;
    void mapAllStopLayers(bool onlyOtherBrands) override;

    CUICEbyCombinedDesign* getDocument() const { return mDocument; }
    UICUtil::CUIModelFileContainer* getFileList() const { return mFileList; }
    CThreadList* getThreadList() const { return mThreadList; }

    // One chart line; none for fewer than seven fields.
    static std::optional<SRow> parseLine(const std::string& line);
    // The low 8 bits of a decimal number; text that is no number reads 0.
    static std::uint8_t parseColour(const std::string& field);
    // Distance of two colours by the integer weighting, or CIE 1976.
    static std::int64_t integerDistance(
        std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2, std::int32_t b2);
    static double cieDistance(
        std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2, std::int32_t b2);
    // Whether a layer's brand matches a chart's brand.
    static bool brandMatches(const std::string& layerBrand, const std::string& chartBrand);

private:
    CUICEbyCombinedDesign* mDocument;
    UICUtil::CUIModelFileContainer* mFileList = nullptr;
    CThreadList* mThreadList = nullptr;
};

} // namespace UICEby
