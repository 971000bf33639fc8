#pragma once

// For tests: a binder that hands a generated builder one plain value model
// per value binding and one plain presentation model per presentation
// binding (kept for the test, the same on every request) and records the
// shared models and the built widgets by their table names. Actions,
// parameter adapters and the close action are none.

#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/iscreenbinder.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX::test {

class CRecordingScreenBinder : public IScreenBinder {
public:
    CRecordingScreenBinder() = default;
    CRecordingScreenBinder(const CRecordingScreenBinder&) = delete;
    CRecordingScreenBinder& operator=(const CRecordingScreenBinder&) = delete;
    ~CRecordingScreenBinder() override
    {
        for (auto& [binding, model] : mModels)
            UIF::dropReference(model);
        for (auto& [binding, model] : mPresentations)
            UIF::dropReference(model);
        for (auto& [binding, model] : shared)
            UIF::dropReference(model);
    }

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override { return presentation(binding); }
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override { return model(binding); }
    UIF::IUIFActionCB* getBoundAction(std::int32_t) override { return nullptr; }
    UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t) override { return nullptr; }
    UIF::IUIFActionCB* getBoundCloseAction() override { return nullptr; }
    void onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model) override
    {
        UIF::CUIFValueModel* kept = nullptr;
        UIF::assignReference(kept, model);
        shared.emplace_back(binding, kept);
    }
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override
    {
        index[name] = widget;
        built.emplace_back(name, widget);
    }

    // The models of a binding, made on their first request.
    UIF::CUIFDefaultValueModel* model(std::int32_t binding)
    {
        UIF::CUIFDefaultValueModel*& model = mModels[binding];
        if (model == nullptr)
            UIF::assignReference(model, new UIF::CUIFDefaultValueModel());
        return model;
    }
    UIF::CUIFDefaultPresentationModel* presentation(std::int32_t binding)
    {
        UIF::CUIFDefaultPresentationModel*& model = mPresentations[binding];
        if (model == nullptr)
            UIF::assignReference(model, new UIF::CUIFDefaultPresentationModel());
        return model;
    }
    UIF::CUIFWidget* operator[](const std::string& name) const
    {
        auto found = index.find(name);
        return found == index.end() ? nullptr : found->second;
    }

    std::map<std::string, UIF::CUIFWidget*> index;
    // The built widgets in the order the builder handed them over.
    std::vector<std::pair<std::string, UIF::CUIFWidget*>> built;
    std::vector<std::pair<std::int32_t, UIF::CUIFValueModel*>> shared;

private:
    std::map<std::int32_t, UIF::CUIFDefaultValueModel*> mModels;
    std::map<std::int32_t, UIF::CUIFDefaultPresentationModel*> mPresentations;
};

} // namespace UIMRX::test
