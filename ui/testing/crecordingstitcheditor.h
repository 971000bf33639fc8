#pragma once

// For tests only: a stitch editor that writes down what it is asked and
// answers from fields the test sets, and the parts factory that hands it to
// a sewing window as the editor's module would.

#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace UIMRX::test {

class CRecordingEditor : public UICSew::CUIStitchEditor {
public:
    using EAxis = UICSew::CUIStitchEditor::EAxis;
    using EPointer = UICSew::CUIStitchEditor::EPointer;

    CRecordingEditor() { UIF::assignReference<UIF::CUIFPresentationModel>(mSizeText, new UIF::CUIFDefaultPresentationModel()); }
    ~CRecordingEditor() override { UIF::dropReference(mSizeText); }

    void runAction(std::int32_t action) override { actions.push_back(action); }
    bool isActionEnabled(std::int32_t action) override { return allEnabled || enabled.count(action) != 0; }
    bool isActionSelected(std::int32_t action) override { return selected.count(action) != 0; }
    float getDistance(EAxis axis) override { return axis == EAxis::eX ? x : y; }
    float getDistanceMin(EAxis) override { return -distanceLimit; }
    float getDistanceMax(EAxis) override { return distanceLimit; }
    void setDistance(EAxis axis, float distance) override
    {
        (axis == EAxis::eX ? x : y) = distance;
        notifyListeners();
    }
    void onPointer(EPointer pointer, UIF::CUIFWidget*, std::int32_t px, std::int32_t py) override
    {
        const char* kind = pointer == EPointer::eDown ? "down" : pointer == EPointer::eUp ? "up" : "move";
        pointers.push_back(std::string(kind) + " " + std::to_string(px) + "," + std::to_string(py));
    }
    std::int32_t getTouchMode() override { return touchMode; }
    void setTouchMode(std::int32_t mode) override
    {
        touchMode = mode;
        notifyListeners();
    }
    float getWidthLock() override { return widthLock; }
    float getWidthLockMax() override { return 9.0F; }
    void setWidthLock(float width) override
    {
        widthLock = width;
        notifyListeners();
    }
    UIF::CUIFPresentationModel* getSizeTextModel() override { return mSizeText; }

    // The current point and the last one.
    float getValue() override { return point; }
    float getMax() override { return last; }
    void setValue(float value) override
    {
        point = value;
        notifyListeners();
    }

    std::vector<std::int32_t> actions;
    std::vector<std::string> pointers;
    bool allEnabled = true;
    std::set<std::int32_t> enabled;
    std::set<std::int32_t> selected;
    float x = 0.0F;
    float y = 0.0F;
    float distanceLimit = 100000.0F;
    std::int32_t touchMode = 1;
    float widthLock = 0.0F;
    float point = 0.0F;
    float last = 0.0F;

private:
    UIF::CUIFPresentationModel* mSizeText = nullptr;
};

// Hands out one editor, with one reference for each window.
class CEditorParts : public UICSew::CUICSewWin::IPartsFactory {
public:
    UICSew::CUIStitchEditor* createStitchEditor(UICSew::CUICSewWin&) override
    {
        editor->addRef();
        return editor;
    }
    void releaseStitchEditor(UICSew::CUIStitchEditor* made) override { made->release(); }
    UICSew::CUICSewUSBStickDevice* createUsbStickDevice(
        UICUtil::CUIStorageDeviceCatalog*, UICSew::IUICSewStitchSnapshotCombination*, UICSew::CUIStitchEditor*) override
    {
        return nullptr;
    }
    void deleteUsbStickDevice(UICSew::CUICSewUSBStickDevice*) override {}
    CRecordingEditor* editor = nullptr;
};

} // namespace UIMRX::test
