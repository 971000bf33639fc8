#pragma once

#include "trace/tcsi/itracecontroller.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICUtil {

// The recent trace lines as a list on the screen, newest selected, and their
// file "PC_CARD\log.txt" with a dump of every parameter value before them.
// The lines are those of the last snapshot. UI thread.
class CUITraceLog : public UIF::CUIFValueModel, public UICI::IUIThing {
public:
    static constexpr const char* kFileName = "PC_CARD\\log.txt";
    static constexpr std::size_t kMaxValueText = 60;

    // One line of the list: warnings selected, errors and fatal errors active.
    class CTraceEntry : public UIF::CUIFPresentationModel {
    public:
        explicit CTraceEntry(const TCSI::CLogSnapshotEntry& record);
        ~CTraceEntry() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isActive() override;
        bool isSelected() override;
        bool isEnabled() override { return true; }
        bool isVisible() override { return true; }

    private:
        TCSI::CLogSnapshotEntry mRecord;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    CUITraceLog() = default;
    ~CUITraceLog() override;

    bool create() override;
    void terminate() override;

    // The list.
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override { return static_cast<float>(mEntries.size()) - 1.0F; }
    float getValue() override { return getMax(); }
    void setValue(float) override {}
    // A new entry for the caller, none outside the list.
    UIF::CUIFPresentationModel* getItemModel(float index) override;

    // Fills the list from the trace controller, when there is one.
    void takeSnapshot();
    // Writes the file; the snapshot is taken first when the list is empty.
    void writeFile();

    // The two buttons of the screens.
    using CActionDoSnapshot = CUIModelAction<CUITraceLog, &CUITraceLog::takeSnapshot>;
    using CActionWriteSnapshotToUSBStick = CUIModelAction<CUITraceLog, &CUITraceLog::writeFile>;

    const TCSI::TLogSnapshot& getEntries() const { return mEntries; }
    CActionDoSnapshot* getSnapshotAction() const { return mSnapshot; }
    CActionWriteSnapshotToUSBStick* getWriteToUSBStickAction() const { return mWrite; }

    // The display form, area + "/" + thread + ">" + text.
    static std::string displayForm(const TCSI::CLogSnapshotEntry& record);
    // The ten characters before a line of that type.
    static const char* linePrefix(std::int32_t type);
    // The parameter block, in the definition table's order.
    static std::vector<std::string> parameterLines();

private:
    TCSI::TLogSnapshot mEntries;
    CActionDoSnapshot* mSnapshot = nullptr;
    CActionWriteSnapshotToUSBStick* mWrite = nullptr;
    CUISelfReference mSelf;
};

} // namespace UICUtil
