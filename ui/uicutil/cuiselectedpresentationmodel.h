#pragma once

#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// Shows whatever entry of a list model is selected now: its pictures,
// texts and flags; nothing while none is.
class CUISelectedPresentationModel : public UIF::CUIFValueModel {
public:
    // Holds the list.
    explicit CUISelectedPresentationModel(UIF::CUIFValueModel* list);
    ~CUISelectedPresentationModel() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getLabelProvider() override;
    UIF::IUIFNumericValueProvider* getNumericValueProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;

private:
    UIF::CUIFPresentationModel* selected();
    // The selected entry's answer, or none.
    template <class R> R ask(R (UIF::CUIFPresentationModel::*question)(), R none)
    {
        UIF::CUIFPresentationModel* entry = selected();
        return entry != nullptr ? (entry->*question)() : none;
    }

    UIF::CUIFValueModel* mList = nullptr;
};

} // namespace UICUtil
