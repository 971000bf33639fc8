#pragma once

#include <vector>

#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class CUIFModelCB;
class IUIFBitmapProvider;
class IUIFNumericValueProvider;
class IUIFTextProvider;

// The base of every model behind a widget: its listeners, told in
// registration order. A provider it returns is reference counted; the
// caller takes its own reference while it uses it.
class CUIFModel : public IUIFReferenceCounted {
public:
    ~CUIFModel() override;

    // The widget's icon when its aspect gives none.
    virtual IUIFBitmapProvider* getBitmapProvider();
    // The widget's first text.
    virtual IUIFTextProvider* getLabelProvider();
    // The widget's second text when there is no text provider.
    virtual IUIFNumericValueProvider* getNumericValueProvider();
    // The widget's second text.
    virtual IUIFTextProvider* getTextProvider();

    // Tells every listener, in registration order, over the list as it
    // stands when the call begins: a listener added meanwhile is first told
    // next time, one removed meanwhile is not told any more.
    virtual void notifyListeners();
    // Appends listener unless it is registered already.
    virtual void addListener(CUIFModelCB* listener);
    virtual void removeListener(CUIFModelCB* listener);

    bool hasListener(const CUIFModelCB* listener) const;
    std::size_t getListenerCount() const { return mListeners.size(); }

protected:
    // Stores value and tells the listeners when it differs from the stored
    // one (a NaN compares unequal: always a change).
    template <class T> void change(T& stored, T value)
    {
        if (stored == value)
            return;
        stored = value;
        notifyListeners();
    }

private:
    std::vector<CUIFModelCB*> mListeners;
};

// Moves listener and the reference from held to model; false when model
// is held already. None on either side is allowed.
template <class T> bool listenTo(T*& held, T* model, CUIFModelCB* listener)
{
    if (held == model)
        return false;
    if (held != nullptr)
        held->removeListener(listener);
    assignReference(held, model);
    if (held != nullptr)
        held->addListener(listener);
    return true;
}

// Stops listening to held and drops it.
template <class T> void stopListening(T*& held, CUIFModelCB* listener)
{
    if (held != nullptr)
        held->removeListener(listener);
    dropReference(held);
}

} // namespace UIF
