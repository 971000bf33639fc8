#pragma once

#include "ui/uici/iuireactiveandmsghandler.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// A value model that is also a reactive UI part with bus messages. Layouts
// hold it by reference; its last release ends its chart, which deletes it,
// instead of deleting it under a running chart.
class CUIReactiveValueModel : public UICI::IUIReactiveAndMsgHandler, public UIF::CUIFValueModel {
public:
    explicit CUIReactiveValueModel(OMThread* thread = nullptr)
        : UICI::IUIReactiveAndMsgHandler(thread)
    {
    }

    void destroyUnreferenced() override;

protected:
    // The children end, then the part's own reference goes.
    void releaseAsPart();
};

} // namespace UICUtil
