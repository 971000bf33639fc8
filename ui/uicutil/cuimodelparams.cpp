/*
 * Shows the parameter table as list rows and lets the user edit one. A position is turned into a
 * parameter id by idAt, and getItemModel wraps that id in a new row object. The row listens for
 * changes of its parameter and keeps the value as text, while label and colour are worked out at
 * drawing time. setValue does not touch the rows: it sends the edit out as messages, and a row
 * follows when the change comes back through onMessage.
 */
#include "ui/uicutil/cuimodelparams.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <cstdio>

namespace UICUtil {

using CRow = CUIModelParams::CParamItemModel;

CRow::CParamItemModel(std::int32_t id)
    : mId(id)
{
    // Listening starts before the first read, so a change cannot slip in between the two.
    listenToParameter(mId, true);
    updateValue();
}

CRow::~CParamItemModel()
{
    UIF::dropReference(mLabelProvider);
    UIF::dropReference(mValueProvider);
}

UIF::IUIFTextProvider* CRow::getTextProvider()
{
    if (mValueProvider == nullptr)
        UIF::assignReference(mValueProvider, new UIF::CUIFSimpleTextProvider(mValue, false));
    return mValueProvider;
}

bool CRow::isEnabled() { return PARI::getParameter(mId).hasValue(PARI::LAYER_TEMP, true); }

void CRow::updateLabel()
{
    // With a count of 3, a peak of 100 gives "name(3)" and a peak of 101 gives "name(3/101)".
    const char* name = PARI::getParameterName(mId);
    const std::int32_t count = PARI::CParameter::getInstanceCount(mId);
    const std::int32_t peak = PARI::CParameter::getMaxInstanceCount(mId);
    // Bounded: a longer name is cut to the label.
    if (peak <= kPeakShown)
        std::snprintf(mLabel, sizeof mLabel, "%s(%d)", name, static_cast<int>(count));
    else
        std::snprintf(mLabel, sizeof mLabel, "%s(%d/%d)", name, static_cast<int>(count), static_cast<int>(peak));
}

void CRow::updateValue()
{
    // The pointer stays in a local while value is read from it. A parameter without a current
    // value gives an empty text.
    const PARI::CParameterPtr latest = PARI::getParameter(mId);
    const PARI::CVariant* value = currentValue(latest);
    const std::string text = value != nullptr ? displayText(*value, kValueLength) : std::string();
    std::snprintf(mValue, sizeof mValue, "%s", text.c_str());
}

void CRow::beforeDraw(UIF::CUIFWidget* widget)
{
    if (widget == nullptr)
        return;
    // onMessage renews just the value text, so the counts are brought up to date here at drawing.
    updateLabel();
    if (mLabelProvider == nullptr)
        UIF::assignReference(mLabelProvider, new UIF::CUIFSimpleTextProvider(mLabel, false));
    widget->setTextForAllAspects(mLabelProvider);
    UIF::CUIFVisualAspect* aspect = widget->getCurrentVisualAspect();
    if (aspect == nullptr)
        return;
    UIF::CUIFColor& colour = aspect->getTextDescriptor()->getColor();
    // Black marks a value in the temporary layer, dark grey a parameter that has value objects but
    // none there, and light grey one with no value objects.
    if (PARI::getParameter(mId).hasValue(PARI::LAYER_TEMP, true))
        colour.setRGB(0, 0, 0);
    else if (PARI::CParameter::getInstanceCount(mId) > 0)
        colour.setRGB(70, 70, 70);
    else
        colour.setRGB(180, 180, 180);
}

void CRow::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != mId)
        return;
    // The text is renewed before the listeners are told, so they read the new value.
    updateValue();
    notifyListeners();
}

std::int32_t CUIModelParams::idAt(std::int32_t position)
{
    if (position < 0 || position >= kRows)
        return -1;
    return PARI::getParameterId(PARI::getParameterNameAt(position));
}

UIF::CUIFPresentationModel* CUIModelParams::getItemModel(float position)
{
    const std::int32_t id = idAt(truncatedIndex(position));
    return id >= 0 ? new CParamItemModel(id) : nullptr;
}

void CUIModelParams::setValue(float position)
{
    const std::int32_t id = idAt(truncatedIndex(position));
    if (id < 0)
        return;
    const PARI::CParameterPtr latest = PARI::getParameter(id);
    // The box edits a clone, so a cancelled edit leaves the published parameter as it was. An id
    // with nothing published yet starts from a fresh parameter.
    const PARI::CParameterPtr edited(latest ? latest->clone() : new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    if (IUIWinMsgBox::showMsgBox(kEditBox, "", edited, nullptr, "") != IUIWinMsgBox::kResultConfirmed)
        return;
    // The change goes out before the save request, so that the settings stored can include it.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(edited);
    PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
}

} // namespace UICUtil
