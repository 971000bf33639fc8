#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace UICEby {

namespace {
    void copyText(std::array<char, 32>& buffer, const std::string& text)
    {
        const std::size_t length = std::min(text.size(), buffer.size() - 1);
        std::memcpy(buffer.data(), text.data(), length);
        buffer[length] = '\0';
    }

    std::string minutesText(std::int32_t minutes)
    {
        return minutes > 0 ? std::to_string(minutes) + " min." : std::string("<1 min.");
    }

    std::vector<std::string> stringList(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = PARI::definedValue(parameter);
        return value != nullptr ? value->getStringVector() : std::vector<std::string>();
    }
} // namespace

CUICEbyControl::CControlValueModel::CControlValueModel(CUICEbyControl* control)
    : mControl(control)
{
    ZEL_ASSERT(mControl != nullptr);
}

CUICEbyControl::CTextValueModel::~CTextValueModel() { UIF::dropReference(mProvider); }

UIF::IUIFTextProvider* CUICEbyControl::CTextValueModel::getTextProvider()
{
    if (mProvider == nullptr)
        UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText.data(), false));
    return mProvider;
}

void CUICEbyControl::CTextValueModel::setText(const std::string& text) { copyText(mText, text); }

float CUICEbyControl::CModelSkipStitches::getValue() { return static_cast<float>(mControl->mSkippedStitches); }

void CUICEbyControl::CModelSkipStitches::setValue(float value)
{
    mControl->postSkipStitches(static_cast<std::int32_t>(value));
}

float CUICEbyControl::CModelTotalRemainingStitches::getValue()
{
    return static_cast<float>(static_cast<std::int64_t>(mControl->mCurrentStitch) + 1);
}

float CUICEbyControl::CModelTotalRemainingStitches::getMax()
{
    return static_cast<float>(mControl->mDocument->getStitchCount());
}

float CUICEbyControl::CModelLayerRemainingStitches::getValue()
{
    CUICEbyCombinedDesign* document = mControl->mDocument;
    const std::int32_t first = document->getFirstStitchOfStopLayer(document->getCurrentStopLayerIndex());
    return static_cast<float>(static_cast<std::int64_t>(mControl->mCurrentStitch) - first);
}

float CUICEbyControl::CModelLayerRemainingStitches::getMax()
{
    CUICEbyCombinedDesign* document = mControl->mDocument;
    return static_cast<float>(document->getStopLayerStitchCount(document->getCurrentStopLayerIndex()));
}

void CUICEbyControl::CModelLayerRemainingStitches::beforeDraw(UIF::CUIFWidget* widget)
{
    if (widget == nullptr)
        return;
    CUICEbyCombinedDesign* document = mControl->mDocument;
    UEPI::IStopLayer* layer = document->getStopLayer(document->getCurrentStopLayerIndex());
    UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
    if (thread == nullptr)
        return;
    UIF::CUIFVisualAspect* normal = widget->findVisualAspect(0);
    UIF::CUIFVisualAspect* selected = widget->findVisualAspect(2);
    const bool normalFilled = normal != nullptr && normal->getFillColor().isSet();
    const bool selectedFilled = selected != nullptr && selected->getFillColor().isSet();
    if (!normalFilled && !selectedFilled)
        return;
    const std::uint8_t red = thread->getRed();
    const std::uint8_t green = thread->getGreen();
    const std::uint8_t blue = thread->getBlue();
    if (normalFilled)
        normal->getFillColor().setRGB(red, green, blue);
    if (selectedFilled)
        selected->getFillColor().setRGB(red, green, blue);
    if (selected != nullptr && selected->getBorderColor().isSet())
        selected->getBorderColor().setRGB(red, green, blue);
    const std::uint8_t text = red + green + blue <= 450 ? 255 : 0;
    for (UIF::CUIFVisualAspect* aspect : { normal, selected })
        if (aspect != nullptr)
            aspect->getTextDescriptor()->getColor().setRGB(text, text, text);
}

CUICEbyControl::CModelRemainingStitchingTime::CModelRemainingStitchingTime(CUICEbyControl* control)
    : UIF::CUIFSimpleTextPresentationModel(nullptr, false)
{
    ZEL_ASSERT(control != nullptr);
    copyText(mText, minutesText(0));
}

CUICEbyControl::CModelRemainingStitchingTime::~CModelRemainingStitchingTime() { UIF::dropReference(mProvider); }

UIF::IUIFTextProvider* CUICEbyControl::CModelRemainingStitchingTime::getTextProvider()
{
    if (mProvider == nullptr)
        UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText.data(), false));
    return mProvider;
}

void CUICEbyControl::CModelRemainingStitchingTime::setMinutes(std::int32_t minutes)
{
    copyText(mText, minutesText(minutes));
    notifyListeners();
}

float CUICEbyControl::CModelTutorialIsActive::getValue() { return mControl->mTutorialActive ? 1.0F : 0.0F; }

void CUICEbyControl::CModelTutorialIsActive::setValue(float value)
{
    const bool before = mControl->mTutorialActive;
    if (value > 0.0F)
        mControl->mTutorialActive = !before;
    else
        mControl->mTutorialActive = false;
    if (mControl->mTutorialActive != before)
        notifyListeners();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::onProgress(std::int32_t percent)
{
    mProgress = percent;
    notifyListeners();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::onDone(bool success)
{
    mHandle = nullptr;
    mProgress = 0;
    notifyListeners();
    if (success)
        mControl->postOK();
    else
        mControl->postEscape();
}

CUICEbyControl::CModelAddBastingStitches::CModelAddBastingStitches(CUICEbyControl* control)
    : CControlValueModel(control)
{
    listenToParameter(PARI::EBY_INSERT_BASTING_STITCHES, true);
}

float CUICEbyControl::CModelAddBastingStitches::getValue()
{
    std::int32_t value = 0;
    if (!PARI::getIntParameterValue(PARI::EBY_INSERT_BASTING_STITCHES, value))
        return 0.0F;
    return static_cast<float>(value);
}

void CUICEbyControl::CModelAddBastingStitches::setValue(float value)
{
    mChangeSender.sendInt(PARI::EBY_INSERT_BASTING_STITCHES, static_cast<std::int32_t>(value));
    mSaveSender.send();
}

void CUICEbyControl::CModelAddBastingStitches::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::EBY_INSERT_BASTING_STITCHES)
        return;
    // Anyone may publish it with a value of any type: one that is no
    // integer is none.
    std::int32_t kind = 0;
    PARI::readIntValue(PARI::definedValue(parameter), parameter->getId(), kind, &getTraceArea());
    if (kind == 1)
        mControl->postAddBastingStitches(0);
    else if (kind == 2)
        mControl->postAddBastingStitches(1);
    else
        mControl->post(new evUICEbyRemoveBastingStitches());
    notifyListeners();
}

float CUICEbyControl::CModelResequenceColorLayers::getValue()
{
    return mControl->mDocument->isResequenceMarkerCurrent() ? 1.0F : 0.0F;
}

bool CUICEbyControl::CModelResequenceColorLayers::isVisible() { return mControl->mDocument->canResequence(); }

void CUICEbyControl::CModelResequenceColorLayers::setValue(float value)
{
    CUICEbyCombinedDesign* document = mControl->mDocument;
    if (value > 0.0F) {
        const float basting = mControl->mBasting != nullptr ? mControl->mBasting->getValue() : 0.0F;
        if (basting > 0.0F)
            document->removeBastingDesign();
        document->resequenceColorLayers(true);
        if (basting > 0.0F)
            mControl->prepareStitchData(basting == 2.0F);
    } else {
        document->undoIfResequenceMarkerCurrent();
    }
    if (mControl->isInStitchOut() && document->sendStitchData(0)) {
        mControl->updateTotalRemainingStitchesText();
        mControl->updateLayerRemainingStitchesText();
    }
}

void CUICEbyControl::CModelResequenceColorLayers::setDefault(float /*value*/) { notifyListeners(); }

CUICEbyControl::CSelectDesignByNumberCB::CSelectDesignByNumberCB(CUICEbyControl* control)
    : mControl(control)
{
    ZEL_ASSERT(mControl != nullptr);
}

void CUICEbyControl::CSelectDesignByNumberCB::onTextChanged(const PARI::CParameterPtr& parameter)
{
    find(parameter, false);
}

void CUICEbyControl::CSelectDesignByNumberCB::onTextFinished(const PARI::CParameterPtr& parameter)
{
    find(parameter, true);
}

void CUICEbyControl::CSelectDesignByNumberCB::find(const PARI::CParameterPtr& parameter, bool confirmed)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = mControl->getCatalog();
    if (catalog == nullptr)
        return;
    std::int32_t number = -1;
    PARI::readIntValue(PARI::definedValue(parameter), PARI::ZEL_CATALOG_NODE_INDEX, number, &getTraceArea());
    const PARI::CParameterPtr wanted(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(number)));
    const PCC::CCatalogNodePtr found = catalog->selectNodeInFolder(wanted, confirmed);
    if (!confirmed || mControl->mDesignNumberText == nullptr)
        return;
    if (found)
        mControl->mDesignNumberText->clear();
    else
        mControl->mDesignNumberText->setText("???");
}

CUICEbyControl::CSupportedEbyPresserfeet::CSupportedEbyPresserfeet(CUICEbyControl* control)
    : mControl(control)
{
    ZEL_ASSERT(mControl != nullptr);
    listenToParameter(PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES, true);
    listenToParameter(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, true);
}

CUICEbyControl::CSupportedEbyPresserfeet::~CSupportedEbyPresserfeet()
{
    listenToParameter(PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES, false);
    listenToParameter(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, false);
}

void CUICEbyControl::CSupportedEbyPresserfeet::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr changed = message.getParameter();
    if (!changed)
        return;
    const std::int32_t id = changed->getId();
    if (id != PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES && id != PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES)
        return;
    const std::int32_t otherId = id == PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES
        ? PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES
        : PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES;
    const std::vector<std::string> changedList = stringList(changed);
    const PARI::CParameterPtr other = PARI::getParameter(otherId);
    std::vector<std::string> result;
    if (PARI::definedValue(other) != nullptr) {
        for (const std::string& name : stringList(other))
            if (std::find(changedList.begin(), changedList.end(), name) != changedList.end())
                result.push_back(name);
    } else {
        result = changedList;
    }
    std::string joined;
    for (std::size_t i = 0; i < result.size(); ++i)
        joined += (i == 0 ? "" : ",") + result[i];
    mSender.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, new PARI::CVariant(joined))));
}

CUICEbyControl::CActionSetMode::CActionSetMode(CUICEbyControl* control, std::int32_t mode)
    : mControl(control)
    , mMode(mode)
{
    ZEL_ASSERT(mControl != nullptr);
}

void CUICEbyControl::CActionSetMode::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mControl != nullptr)
        mControl->post(new evUICEbyMode(mMode));
}

CUICEbyControl::CActionSetPendingMode::CActionSetPendingMode(CUICEbyControl* control, std::int32_t mode)
    : mControl(control)
    , mMode(mode)
{
    ZEL_ASSERT(mControl != nullptr);
}

void CUICEbyControl::CActionSetPendingMode::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mControl != nullptr)
        mControl->mPendingMode = mMode;
}

} // namespace UICEby
