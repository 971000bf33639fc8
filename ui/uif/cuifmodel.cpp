/*
 * Keeps a model's listeners and carries a change to them. The list holds plain pointers, each at
 * most once, so a listener has to be removed before it is destroyed. A notification walks a copy
 * but checks the live list before each call, which lets listeners add and remove while it runs.
 * The provider getters return null unless a derived model overrides them.
 */
#include "ui/uif/cuifmodel.h"

#include <algorithm>

#include "ui/uif/cuifmodelcb.h"

namespace UIF {

CUIFModel::~CUIFModel() = default;

IUIFBitmapProvider* CUIFModel::getBitmapProvider() { return nullptr; }

IUIFTextProvider* CUIFModel::getLabelProvider() { return nullptr; }

IUIFNumericValueProvider* CUIFModel::getNumericValueProvider() { return nullptr; }

IUIFTextProvider* CUIFModel::getTextProvider() { return nullptr; }

void CUIFModel::notifyListeners()
{
    if (mListeners.empty())
        return;
    // A listener may drop the last reference to this model: a held model
    // stays until the run is over.
    const bool held = getRefCount() > 0;
    // A model nobody holds yet is left alone: taking and dropping a reference would bring its
    // count back to zero and end it.
    if (held)
        addRef();
    // Walking mListeners itself would break when a listener adds or removes one, since that can
    // move the vector's elements.
    const std::vector<CUIFModelCB*> snapshot = mListeners;
    for (CUIFModelCB* listener : snapshot) {
        // Only the pointer is compared, so a listener that was removed and destroyed during the
        // run is never touched.
        if (hasListener(listener))
            listener->modelChanged();
    }
    // This may delete the model, so it comes last and no member is used after it.
    if (held)
        release();
}

void CUIFModel::addListener(CUIFModelCB* listener)
{
    if (listener != nullptr && !hasListener(listener))
        mListeners.push_back(listener);
}

void CUIFModel::removeListener(CUIFModelCB* listener) { std::erase(mListeners, listener); }

bool CUIFModel::hasListener(const CUIFModelCB* listener) const
{
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

} // namespace UIF
