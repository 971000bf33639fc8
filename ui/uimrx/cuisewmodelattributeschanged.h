#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <array>
#include <cstdint>

namespace UIMRX {

// Selected while a stitch setting of the current pattern or combination
// differs from its default; the sewing screens mark their stitch-settings
// buttons and crumbs with it. Every request reads the parameters afresh.
// One instance for the UI, made on first request. UI thread.
class CUISewModelAttributesChanged : public UIF::CUIFPresentationModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // The parameters whose changes notify, in the order they are subscribed;
    // the combination flag takes part in the decision but is not among them.
    static constexpr std::array<std::int32_t, 26> kListened { 226, 319, 34, 37, 183, 213, 128, 56, 23, 22, 12, 13, 408,
        617, 618, 214, 520, 521, 102, 292, 101, 334, 338, 585, 562, 732 };

    static CUISewModelAttributesChanged* getInstance();
    ~CUISewModelAttributesChanged() override;

    bool isSelected() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUISewModelAttributesChanged();
    static CUISewModelAttributesChanged* sInstance;
};

} // namespace UIMRX
