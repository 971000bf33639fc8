#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {
class CUIModelVectorParam;
}

namespace UICSew {

// The presser feet that suit the selected pattern as a list; choosing one
// asks for it and makes its help page the foot help's. UI thread.
class CUICSewModelFootList : public UIF::CUIFValueModel, public UICI::IUIThing, public UIF::CUIFModelCB {
public:
    static constexpr const char* kPrefix = "presser_foot_";

    // The help page of the foot last chosen in the list.
    class CUICSewModelFootHelp : public UIF::CUIFValueModel {
    public:
        explicit CUICSewModelFootHelp(CUICSewModelFootList* list)
            : mList(list)
        {
        }
        // Empty when the list has no row there.
        const char* getHelpId() override;
        void setRow(float row) { mRow = row; }
        float getRow() const { return mRow; }
        // The list went: no row any more.
        void detach() { mList = nullptr; }

    private:
        float mRow = 0.0F;
        CUICSewModelFootList* mList;
    };

    CUICSewModelFootList() = default;
    ~CUICSewModelFootList() override;

    // The ready step: makes the list over ZEL_PRESSER_FOOT_ALTERNATIVES and
    // the help.
    bool create() override;
    void terminate() override;

    float getMax() override;
    float getMin() override;
    float getValue() override;
    void setValue(float value) override;
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    void modelChanged() override;

    CUICSewModelFootHelp* getHelp() const { return mHelp; }
    UICUtil::CUIModelVectorParam* getAlternatives() const { return mAlternatives; }

private:
    void dropParts();

    UICUtil::CUIModelVectorParam* mAlternatives = nullptr;
    CUICSewModelFootHelp* mHelp = nullptr;
    bool mReady = false;
};

} // namespace UICSew
