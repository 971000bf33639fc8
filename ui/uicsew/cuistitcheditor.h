#pragma once

#include "ui/uif/cuifderivedmodel.h"

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
class IUIFActionPosCB;
} // namespace UIF

namespace UICSew {

// The sewing window's stitch editor as the screens bind it: its value is the
// current point, its maximum the last point, and it tells its listeners of
// every change of the drawing, its modes and its undo steps. It owns the
// small models the screens show (the current point's distances, the width
// lock, the size text) and its touch input. The editor's module makes it
// through the window's parts factory; without that module there is none.
// UI thread.
class CUIStitchEditor : public UIF::CUIFValueModel {
public:
    // The editor's own models and its touch input, made by its module.
    class CModelXDistance;
    class CModelYDistance;
    class CModelWidthLock;
    class CTouchInput;
    // One drawn needle point; every list of the editor takes its nodes
    // from one paged pool.
    class CPointNode;

    // Setting any value runs the editor's action of its number; enabled
    // and selected as the editor says. It holds one reference to the
    // editor and passes the editor's notifications on.
    class CModelAction : public UIF::CUIFDerivedValueModel {
    public:
        CModelAction(CUIStitchEditor* editor, std::int32_t action)
            : mEditor(editor, this)
            , mAction(action)
        {
        }
        float getValue() override { return truth(isSelected()); }
        void setValue(float) override
        {
            if (mEditor)
                mEditor->runAction(mAction);
        }
        bool isEnabled() override { return mEditor && mEditor->isActionEnabled(mAction); }
        bool isSelected() override { return mEditor && mEditor->isActionSelected(mAction); }
        std::int32_t getAction() const { return mAction; }

    private:
        UIF::CUIFModelSource<CUIStitchEditor> mEditor;
        std::int32_t mAction;
    };

    // Action n of the editor, and whether it may run and is the active mode.
    virtual void runAction(std::int32_t action) = 0;
    virtual bool isActionEnabled(std::int32_t action) = 0;
    virtual bool isActionSelected(std::int32_t action) = 0;
    // The current point's X position and the feed step into the selection,
    // in thousandths of a millimetre; setting moves the selection.
    virtual UIF::CUIFValueModel* getXDistanceModel() = 0;
    virtual UIF::CUIFValueModel* getYDistanceModel() = 0;
    // The width lock in millimetres (0 none), selected while locked.
    virtual UIF::CUIFValueModel* getWidthLockModel() = 0;
    // The size of the selection as text.
    virtual UIF::CUIFPresentationModel* getSizeTextModel() = 0;
    // The drawing's pointer-down, pointer-move and pointer-up callback (one
    // for all three), and its touch mode (1 draw, 2 pan, 3 move).
    virtual UIF::IUIFActionPosCB* getTouchInput() = 0;
    virtual UIF::CUIFValueModel* getTouchModeModel() = 0;
};

} // namespace UICSew
