#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFSimpleTextProvider;
} // namespace UIF

namespace UICUtil {

// What an entry of a choice list shows: the picture prefix + element when
// the bitmap stream factory has one, else the element as text; and its
// help page, help prefix + element.
class CVectorEntryLooks {
public:
    // value: the change request of the entry, its element as the Default.
    CVectorEntryLooks(PARI::CParameterPtr value, std::string imagePrefix, std::string helpPrefix);
    ~CVectorEntryLooks();
    CVectorEntryLooks(const CVectorEntryLooks&) = delete;
    CVectorEntryLooks& operator=(const CVectorEntryLooks&) = delete;

    // A missing picture is asked for again on the next call.
    UIF::IUIFBitmapProvider* getBitmapProvider();
    // None while there is a picture, or when text is empty; made once.
    UIF::IUIFTextProvider* getTextProvider(const std::string& text);
    // Built once; empty without a help prefix.
    const char* getHelpId();

    const PARI::CParameterPtr& getParameter() const { return mValue; }
    // The element; none when it is empty.
    const PARI::CVariant* getElement() const;

private:
    PARI::CParameterPtr mValue;
    std::string mImagePrefix;
    std::string mHelpPrefix;
    bool mHelpBuilt = false;
    std::string mHelpId;
    UIF::CUIFLoadableBitmapProvider* mPicture = nullptr;
    UIF::CUIFSimpleTextProvider* mText = nullptr;
};

// The choices held by a list-valued parameter, offered as a list model:
// each entry stands for one element, the list's value is the entry of the
// element the selection parameter holds now, and setting a value asks the
// parameter's owner for that element. UI thread.
class CUIModelVectorParamList : public UIF::CUIFValueModel,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ~CUIModelVectorParamList() override;

    float getDefault() override { return 0.0F; }
    float getMin() override { return 0.0F; }
    // -1 for an empty list.
    float getMax() override { return static_cast<float>(mItems.size()) - 1.0F; }
    // The entry at the index truncated toward zero; none outside the list.
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    // The first entry equal to the selection, compared as the selection's
    // type; -1 without a selection or when none matches.
    float getValue() override;
    // Asks for the entry's element within the range; tells the listeners
    // in every case. The selection shows once the owner publishes it.
    void setValue(float value) override;

    std::size_t getItemCount() const { return mItems.size(); }

protected:
    struct CItem {
        UIF::CUIFPresentationModel* mModel;
        CVectorEntryLooks* mLooks;
    };

    // keepEmpty: blank pieces of a list text stay; integers: an integer
    // vector gives entries.
    CUIModelVectorParamList(std::int32_t listId, std::int32_t selectionId, const char* imagePrefix, const char* filter,
        const char* helpPrefix, bool keepEmpty, bool integers);

    // A new entry over its looks, which it owns.
    virtual UIF::CUIFPresentationModel* makeEntry(CVectorEntryLooks* looks, const std::string& text) = 0;
    // Lets go of the entries and builds them from the list's latest value.
    void rebuild();
    std::int32_t listId() const { return mListId; }
    std::int32_t selectionId() const { return mSelectionId; }
    // The index named by a value, -1 outside the list.
    std::int32_t indexOf(float value) const;

    std::vector<CItem> mItems;

private:
    void build();

    std::int32_t mListId;
    std::int32_t mSelectionId;
    std::string mImagePrefix;
    std::string mFilter;
    std::string mHelpPrefix;
    bool mKeepEmpty;
    bool mIntegers;
};

// The plain choice list.
class CUIModelVectorParam : public CUIModelVectorParamList {
public:
    class CVectorItemModel : public UIF::CUIFDefaultPresentationModel {
    public:
        CVectorItemModel(CVectorEntryLooks* looks, std::string text);
        ~CVectorItemModel() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override { return mLooks->getBitmapProvider(); }
        UIF::IUIFTextProvider* getTextProvider() override { return mLooks->getTextProvider(mText); }
        const char* getHelpId() override { return mLooks->getHelpId(); }
        const PARI::CParameterPtr& getParameter() const { return mLooks->getParameter(); }

    private:
        CVectorEntryLooks* mLooks;
        std::string mText;
    };

    // An id of -1 is a fault of the maker (fatal).
    CUIModelVectorParam(std::int32_t listId, std::int32_t selectionId, const char* imagePrefix = nullptr,
        const char* filter = nullptr, const char* helpPrefix = nullptr);

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    UIF::CUIFPresentationModel* makeEntry(CVectorEntryLooks* looks, const std::string& text) override;
};

// The choice list whose entries also tell whether they are the recommended
// element (1) or an alternative (2), 0 otherwise, plus 3 while selected: a
// widget shows one of six faces per entry.
class CUIModelVectorParamRecommendedAlternative : public CUIModelVectorParamList {
public:
    class CVectorItemModel : public UIF::CUIFValueModel {
    public:
        CVectorItemModel(CVectorEntryLooks* looks, std::string text, CUIModelVectorParamRecommendedAlternative* owner);
        ~CVectorItemModel() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override { return mLooks->getBitmapProvider(); }
        UIF::IUIFTextProvider* getTextProvider() override { return mLooks->getTextProvider(mText); }
        const char* getHelpId() override { return mLooks->getHelpId(); }
        float getValue() override;
        float getMin() override { return 0.0F; }
        float getMax() override { return 5.0F; }
        float getDefault() override { return 0.0F; }
        bool isSelected() override;
        const std::string& getText() const { return mText; }

    private:
        CVectorEntryLooks* mLooks;
        std::string mText;
        // The list outlives its entries.
        CUIModelVectorParamRecommendedAlternative* mOwner;
    };

    CUIModelVectorParamRecommendedAlternative(std::int32_t listId, std::int32_t selectionId, std::int32_t recommendedId,
        std::int32_t alternativesId, const char* imagePrefix = nullptr, const char* filter = nullptr,
        const char* helpPrefix = nullptr);

    // The current choice is neither recommended nor an alternative while
    // there is a recommendation or an alternative.
    bool isActive() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    bool isRecommended(const std::string& text) const;
    bool isAlternative(const std::string& text) const;

protected:
    UIF::CUIFPresentationModel* makeEntry(CVectorEntryLooks* looks, const std::string& text) override;

private:
    std::int32_t mRecommendedId;
    std::int32_t mAlternativesId;
    std::vector<std::string> mRecommended;
    std::vector<std::string> mAlternatives;
};

} // namespace UICUtil
