#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuipopuptree.h"
#include "ui/uif/cuifmodelcb.h"

#include <cstdint>

namespace UIF {
class CUIFValueModel;
class CUIFWidget;
} // namespace UIF

namespace UICUtil {

// The part the popups share that open and close by themselves as their
// model says: the model held and listened to, and the widget tree built
// anew on every opening and dropped on closing. The layout is the
// implementing window's. UI thread.
class IUIWinModelPopup : public UICI::IUIWinAdapter, public UIF::CUIFModelCB {
public:
    // A missing model is a fault of the maker, reported at its source and
    // line.
    IUIWinModelPopup(UIF::CUIFValueModel* model, const char* source, std::int32_t line);
    ~IUIWinModelPopup() override;

    // Asks the framework to remove the tree; nothing while closed.
    void close() override;
    virtual UIF::CUIFWidget* buildLayout() = 0;

    bool isShown() const { return mTree.isShown(); }
    UIF::CUIFWidget* getRoot() const { return mTree.getRoot(); }

protected:
    // On the screen's root window with beep type 0; modal returns once the
    // dialog has closed. Nothing while shown.
    void open(bool modal);
    // Closes when shown and not wanted, opens when wanted and closed.
    void showWhile(bool wanted, bool modal);
    UIF::CUIFValueModel* getModel() const { return mModel; }

private:
    UIF::CUIFValueModel* mModel;
    CUIPopupTree mTree;
};

} // namespace UICUtil
