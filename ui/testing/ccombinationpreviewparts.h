#pragma once

// For tests only: the sewing control's parts with its combination preview
// (no history), the preview kept for the test to fill.

#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"

namespace UICSew::test {

class CCombinationPreviewParts : public CUICSewControl::IPartsFactory {
public:
    IUICSewStitchSnapshotCombination* createCombinationSnapshot(CUICSewControl&) override
    {
        return preview = new CUICSewStitchSnapshotCombination();
    }
    IUICSewModelHistory* createHistory(CUICSewControl&) override { return nullptr; }
    CUICSewStitchSnapshotCombination* preview = nullptr;
};

} // namespace UICSew::test
