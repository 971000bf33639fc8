#pragma once

#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/iuiaction.h"

#include <cstdint>

namespace UICUtil {

// The action a layout binds to a button of a model: it runs one operation
// of the model.
template <class M, void (M::*Run)()> class CUIModelAction : public UICI::IUIAction {
public:
    // A missing model is a fault of its maker, reported at source and line.
    CUIModelAction(M* model, const char* source, std::int32_t line)
        : mModel(model)
    {
        if (mModel == nullptr)
            TCSI::assertFailed(source, line);
    }

    void doAction(UICI::CUIConfirmationTokenPtr) override
    {
        if (mModel != nullptr)
            (mModel->*Run)();
    }

    // A widget may hold the action longer than the model lives.
    void detach() { mModel = nullptr; }

private:
    M* mModel;
};

} // namespace UICUtil
