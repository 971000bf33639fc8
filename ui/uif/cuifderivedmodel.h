#pragma once

#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

// One source of a derived model: one reference and, unless told otherwise,
// the derived model's listener registration, both dropped with the holder.
template <class T> class CUIFModelSource {
public:
    CUIFModelSource(T* model, CUIFModelCB* listener, bool listen = true)
        : mListener(listen ? listener : nullptr)
    {
        assignReference(mModel, model);
        if (mModel != nullptr && mListener != nullptr)
            mModel->addListener(mListener);
    }
    ~CUIFModelSource()
    {
        if (mModel != nullptr && mListener != nullptr)
            mModel->removeListener(mListener);
        dropReference(mModel);
    }
    CUIFModelSource(const CUIFModelSource&) = delete;
    CUIFModelSource& operator=(const CUIFModelSource&) = delete;

    T* get() const { return mModel; }
    T* operator->() const { return mModel; }
    explicit operator bool() const { return mModel != nullptr; }

private:
    T* mModel = nullptr;
    CUIFModelCB* mListener;
};

// The base of the value models computed from other models: every source
// notification is passed on once; the setters keep nothing; the range is
// 0..1 unless the class says otherwise.
class CUIFDerivedValueModel : public CUIFValueModel, public CUIFModelCB {
public:
    float getMax() override { return 1.0F; }
    void modelChanged() override { notifyListeners(); }

protected:
    static float truth(bool value) { return value ? 1.0F : 0.0F; }
};

// The same for presentation models.
class CUIFDerivedPresentationModel : public CUIFPresentationModel, public CUIFModelCB {
public:
    void modelChanged() override { notifyListeners(); }
};

} // namespace UIF
