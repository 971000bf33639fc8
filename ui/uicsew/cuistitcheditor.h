#pragma once

#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifreferencecounted.h"

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
}

namespace UICSew {

// The sewing window's stitch editor as the screens bind it: its value is the
// current point, its maximum the last point. The editor's module makes it
// through the window's parts factory; without that module there is none.
// UI thread.
class CUIStitchEditor : public UIF::CUIFValueModel {
public:
    // The current point's position, in thousandths of a millimetre.
    class CModelXDistance;
    class CModelYDistance;
    // The drawing's pointer down, up and move callbacks, with its touch
    // mode (CModelTouchMode: 1 draw, 2 pan, 3 move).
    class CTouchInput;
    class CModelWidthLock;

    // Setting any value runs the editor's action of its number; enabled
    // and selected as the editor says. Holds one reference to the editor.
    class CModelAction : public UIF::CUIFValueModel {
    public:
        CModelAction(CUIStitchEditor* editor, std::int32_t action)
            : mAction(action)
        {
            UIF::assignReference(mEditor, editor);
        }
        ~CModelAction() override { UIF::dropReference(mEditor); }
        CModelAction(const CModelAction&) = delete;
        CModelAction& operator=(const CModelAction&) = delete;

        void setValue(float) override
        {
            if (mEditor != nullptr)
                mEditor->runAction(mAction);
        }
        bool isEnabled() override { return mEditor != nullptr && mEditor->isActionEnabled(mAction); }
        bool isSelected() override { return mEditor != nullptr && mEditor->isActionSelected(mAction); }
        std::int32_t getAction() const { return mAction; }

    private:
        CUIStitchEditor* mEditor = nullptr;
        std::int32_t mAction;
    };

    // Action n of the editor, and whether it may run and is the active mode.
    virtual void runAction(std::int32_t action) = 0;
    virtual bool isActionEnabled(std::int32_t action) = 0;
    virtual bool isActionSelected(std::int32_t action) = 0;
    // The size of the drawing as text.
    virtual UIF::CUIFPresentationModel* getSizeTextModel() = 0;
};

} // namespace UICSew
