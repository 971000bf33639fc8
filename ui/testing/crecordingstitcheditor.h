/*
 * Calls coming in are appended to plain lists, and questions are answered from public fields and
 * models that a test changes directly. The editor holds one reference to each of its models and to
 * its touch log from construction to destruction. The factory gives out the same editor on each
 * request and pairs one added reference with one release, so its pointer must be set before a
 * window asks.
 */
#pragma once

// For tests only: a stitch editor that writes down the actions and touches
// it is given and answers from fields and plain models the test sets, and
// the parts factory that hands it to a sewing window as the editor's module
// would.

#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace UIMRX::test {

class CRecordingEditor : public UICSew::CUIStitchEditor {
public:
    // Writes down each touch as "x,y" with " pressed" while pressed.
    class CTouches : public UIF::IUIFActionPosCB {
    public:
        void execute(UIF::CUIFWidget*, const UIF::CUIFPositionRecord& position) override
        {
            log.push_back(std::to_string(position.x) + "," + std::to_string(position.y)
                + (position.pressed ? " pressed" : ""));
        }
        std::vector<std::string> log;
    };

    CRecordingEditor()
    {
        for (UIF::CUIFValueModel* distance : { xDistance, yDistance }) {
            distance->setMin(-100000.0F);
            distance->setMax(100000.0F);
        }
        widthLock->setMax(9.0F);
        // The range is set first, so that the value and default of 1 already lie inside 0 to 3.
        touchMode->setMin(0.0F);
        touchMode->setMax(3.0F);
        touchMode->setValue(1.0F);
        touchMode->setDefault(1.0F);
        // The element type is spelled out because the six pointers differ in type and share only
        // this base.
        for (UIF::IUIFReferenceCounted* own : std::initializer_list<UIF::IUIFReferenceCounted*> {
                 xDistance, yDistance, widthLock, touchMode, sizeText, touches })
            own->addRef();
    }
    ~CRecordingEditor() override
    {
        // Must name the same six objects as the constructor, or a reference is leaked or dropped
        // once too often.
        for (UIF::IUIFReferenceCounted* own : std::initializer_list<UIF::IUIFReferenceCounted*> {
                 xDistance, yDistance, widthLock, touchMode, sizeText, touches })
            own->release();
    }
    CRecordingEditor(const CRecordingEditor&) = delete;
    CRecordingEditor& operator=(const CRecordingEditor&) = delete;

    void runAction(std::int32_t action) override { actions.push_back(action); }
    // The set counts only once allEnabled is false: with enabled holding 5, action 5 is then
    // enabled and 6 is not.
    bool isActionEnabled(std::int32_t action) override { return allEnabled || enabled.count(action) != 0; }
    bool isActionSelected(std::int32_t action) override { return selected.count(action) != 0; }
    UIF::CUIFValueModel* getXDistanceModel() override { return xDistance; }
    UIF::CUIFValueModel* getYDistanceModel() override { return yDistance; }
    UIF::CUIFValueModel* getWidthLockModel() override { return widthLock; }
    UIF::CUIFPresentationModel* getSizeTextModel() override { return sizeText; }
    UIF::IUIFActionPosCB* getTouchInput() override { return touches; }
    UIF::CUIFValueModel* getTouchModeModel() override { return touchMode; }

    // The current point and the last one.
    float getValue() override { return point; }
    float getMax() override { return last; }
    // Stores before notifying, so a listener that calls getValue() reads the new point. The value
    // is not limited to last, and writing the point field directly notifies nobody.
    void setValue(float value) override
    {
        point = value;
        notifyListeners();
    }

    std::vector<std::int32_t> actions;
    bool allEnabled = true;
    std::set<std::int32_t> enabled;
    std::set<std::int32_t> selected;
    float point = 0.0F;
    float last = 0.0F;
    UIF::CUIFDefaultValueModel* xDistance = new UIF::CUIFDefaultValueModel();
    UIF::CUIFDefaultValueModel* yDistance = new UIF::CUIFDefaultValueModel();
    UIF::CUIFDefaultValueModel* widthLock = new UIF::CUIFDefaultValueModel();
    UIF::CUIFDefaultValueModel* touchMode = new UIF::CUIFDefaultValueModel();
    UIF::CUIFPresentationModel* sizeText = new UIF::CUIFDefaultPresentationModel();
    CTouches* touches = new CTouches();
};

// Hands out one editor, with one reference for each window.
class CEditorParts : public UICSew::CUICSewWin::IPartsFactory {
public:
    UICSew::CUIStitchEditor* createStitchEditor(UICSew::CUICSewWin&) override
    {
        editor->addRef();
        return editor;
    }
    // Releases the editor passed in, not the field, so the count stays right even if the test has
    // since set another editor.
    void releaseStitchEditor(UICSew::CUIStitchEditor* made) override { made->release(); }
    UICSew::CUICSewUSBStickDevice* createUsbStickDevice(
        UICUtil::CUIStorageDeviceCatalog*, UICSew::IUICSewStitchSnapshotCombination*, UICSew::CUIStitchEditor*) override
    {
        return nullptr;
    }
    void deleteUsbStickDevice(UICSew::CUICSewUSBStickDevice*) override {}
    // Borrowed: setting it adds no reference, so a test that needs the editor after its windows
    // are gone holds one itself.
    CRecordingEditor* editor = nullptr;
};

} // namespace UIMRX::test
