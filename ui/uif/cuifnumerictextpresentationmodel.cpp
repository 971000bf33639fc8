/*
 * A change of the source runs modelChanged(), which rewrites one fixed buffer through render() and
 * then passes the news on. Reading the text therefore formats nothing.
 */
#include "ui/uif/cuifnumerictextpresentationmodel.h"

#include <cmath>
#include <cstdio>

#include "frame/ossi/ossiassert.h"
#include "ui/uif/cuifsimpletextprovider.h"

namespace UIF {

CUIFNumericTextPresentationModel::CUIFNumericTextPresentationModel(
    CUIFValueModel* source, const char* format, float step)
    : mSource(source, this)
    , mFormat(format)
    , mStep(step)
{
    // The checks report a missing argument; should assertFailed return, render() still copes with
    // either being null by leaving an empty text.
    if (source == nullptr)
        ::OSSI::assertFailed("cuifnumerictextpresentationmodel", 41);
    if (format == nullptr)
        ::OSSI::assertFailed("cuifnumerictextpresentationmodel", 42);
    assignReference(mProvider, new CUIFSimpleTextProvider(mText.data(), false));
    render();
}

CUIFNumericTextPresentationModel::~CUIFNumericTextPresentationModel() { dropReference(mProvider); }

void CUIFNumericTextPresentationModel::render()
{
    if (!mSource || mFormat == nullptr) {
        mText[0] = '\0';
        return;
    }
    const float value = mSource->getValue();
    float shown = value;
    if (mStep > 0.0F) {
        const float half = mStep / 2.0F;
        // Adding half a step away from zero and then truncating rounds both signs alike. With a
        // step of 0.5, 1.3 becomes 1.55 / 0.5 = 3.1, cut to 3 and shown as 1.5; -1.25 becomes
        // -1.5.
        shown = std::trunc((value >= 0.0F ? value + half : value - half) / mStep) * mStep;
    }
    // The layouts' formats take one floating-point argument; the text is cut
    // to the buffer.
    std::snprintf(mText.data(), mText.size(), mFormat, static_cast<double>(shown));
}

IUIFTextProvider* CUIFNumericTextPresentationModel::getTextProvider() { return mProvider; }

bool CUIFNumericTextPresentationModel::isActive() { return mSource && mSource->isActive(); }

bool CUIFNumericTextPresentationModel::isEnabled() { return mSource && mSource->isEnabled(); }

bool CUIFNumericTextPresentationModel::isSelected() { return mSource && mSource->isSelected(); }

bool CUIFNumericTextPresentationModel::isVisible() { return mSource && mSource->isVisible(); }

void CUIFNumericTextPresentationModel::modelChanged()
{
    // Rendering comes first so that a listener reading the text in its callback finds the new one.
    render();
    notifyListeners();
}

} // namespace UIF
