#pragma once

#include "ui/uif/cuifderivedmodel.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
class CUIFWidget;
} // namespace UIF

namespace UICSew {

// The sewing window's stitch editor as the screens bind it: its value is the
// current point, its maximum the last point, and it tells its listeners of
// every change of the drawing, its modes and its undo steps. The editor's
// module makes it through the window's parts factory; without that module
// there is none. The models below read the editor and pass its
// notifications on; each holds one reference to it. UI thread.
class CUIStitchEditor : public UIF::CUIFValueModel {
public:
    enum class EAxis { eX, eY };
    enum class EPointer { eDown, eUp, eMove };

    // The base of the editor's models: one reference and the editor's
    // notifications.
    class CModel : public UIF::CUIFDerivedValueModel {
    public:
        explicit CModel(CUIStitchEditor* editor)
            : mEditor(editor, this)
        {
        }

    protected:
        CUIStitchEditor* editor() const { return mEditor.get(); }

    private:
        UIF::CUIFModelSource<CUIStitchEditor> mEditor;
    };

    // Setting any value runs the editor's action of its number; enabled
    // and selected as the editor says.
    class CModelAction : public CModel {
    public:
        CModelAction(CUIStitchEditor* editor, std::int32_t action)
            : CModel(editor)
            , mAction(action)
        {
        }
        float getValue() override { return truth(isSelected()); }
        void setValue(float) override
        {
            if (editor() != nullptr)
                editor()->runAction(mAction);
        }
        bool isEnabled() override { return editor() != nullptr && editor()->isActionEnabled(mAction); }
        bool isSelected() override { return editor() != nullptr && editor()->isActionSelected(mAction); }
        std::int32_t getAction() const { return mAction; }

    private:
        std::int32_t mAction;
    };

    // The current point's position on one axis, in thousandths of a
    // millimetre, within the range the editor gives; setting moves it.
    class CModelDistance : public CModel {
    public:
        CModelDistance(CUIStitchEditor* editor, EAxis axis)
            : CModel(editor)
            , mAxis(axis)
        {
        }
        float getValue() override { return editor() != nullptr ? editor()->getDistance(mAxis) : 0.0F; }
        float getMin() override { return editor() != nullptr ? editor()->getDistanceMin(mAxis) : 0.0F; }
        float getMax() override { return editor() != nullptr ? editor()->getDistanceMax(mAxis) : 0.0F; }
        void setValue(float value) override
        {
            if (editor() != nullptr)
                editor()->setDistance(mAxis, value);
        }

    private:
        EAxis mAxis;
    };
    class CModelXDistance : public CModelDistance {
    public:
        explicit CModelXDistance(CUIStitchEditor* editor)
            : CModelDistance(editor, EAxis::eX)
        {
        }
    };
    class CModelYDistance : public CModelDistance {
    public:
        explicit CModelYDistance(CUIStitchEditor* editor)
            : CModelDistance(editor, EAxis::eY)
        {
        }
    };

    // One pointer callback of the drawing: the finger's position, relative
    // to the drawing widget, goes to the editor, which draws, pans or moves
    // by its touch mode.
    class CTouchInput : public UIF::IUIFActionPosCB {
    public:
        // 1 draw, 2 pan, 3 move.
        class CModelTouchMode : public CModel {
        public:
            using CModel::CModel;
            float getValue() override { return editor() != nullptr ? static_cast<float>(editor()->getTouchMode()) : 0.0F; }
            float getMin() override { return 1.0F; }
            float getMax() override { return 3.0F; }
            void setValue(float value) override
            {
                if (editor() != nullptr)
                    editor()->setTouchMode(static_cast<std::int32_t>(value));
            }
        };

        CTouchInput(CUIStitchEditor* editor, EPointer pointer)
            : mPointer(pointer)
        {
            UIF::assignReference(mEditor, editor);
        }
        ~CTouchInput() override { UIF::dropReference(mEditor); }
        CTouchInput(const CTouchInput&) = delete;
        CTouchInput& operator=(const CTouchInput&) = delete;

        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override
        {
            if (mEditor != nullptr)
                mEditor->onPointer(mPointer, widget, x, y);
        }

    private:
        CUIStitchEditor* mEditor = nullptr;
        EPointer mPointer;
    };

    // The width lock: 0 free, or the locked width in millimetres; selected
    // while locked.
    class CModelWidthLock : public CModel {
    public:
        using CModel::CModel;
        float getValue() override { return editor() != nullptr ? editor()->getWidthLock() : 0.0F; }
        float getMax() override { return editor() != nullptr ? editor()->getWidthLockMax() : 0.0F; }
        bool isSelected() override { return getValue() != 0.0F; }
        void setValue(float value) override
        {
            if (editor() != nullptr)
                editor()->setWidthLock(value);
        }
    };

    // Action n of the editor, and whether it may run and is the active mode.
    virtual void runAction(std::int32_t action) = 0;
    virtual bool isActionEnabled(std::int32_t action) = 0;
    virtual bool isActionSelected(std::int32_t action) = 0;
    virtual float getDistance(EAxis axis) = 0;
    virtual float getDistanceMin(EAxis axis) = 0;
    virtual float getDistanceMax(EAxis axis) = 0;
    virtual void setDistance(EAxis axis, float distance) = 0;
    virtual void onPointer(EPointer pointer, UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t getTouchMode() = 0;
    virtual void setTouchMode(std::int32_t mode) = 0;
    virtual float getWidthLock() = 0;
    virtual float getWidthLockMax() = 0;
    virtual void setWidthLock(float width) = 0;
    // The size of the drawing as text.
    virtual UIF::CUIFPresentationModel* getSizeTextModel() = 0;
};

} // namespace UICSew
