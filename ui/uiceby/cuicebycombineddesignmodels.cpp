#include "ui/uiceby/cuicebycombineddesignmodels.h"

#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istitchiterator.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/uicebytext.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uif/cuifcolorbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

namespace UICEby {

namespace {

    namespace R = UICI::ParamReads;

    // The longest thread text a model shows.
    constexpr std::size_t kThreadTextLength = 49;
    // Stitches per minute of one layer and of the whole, without a speed
    // limit, and the share of the limit each takes.
    constexpr std::int32_t kLayerSpeed = 700;
    constexpr std::int32_t kLayerSpeedPercent = 70;
    constexpr std::int32_t kTotalSpeed = 580;
    constexpr std::int32_t kTotalSpeedPercent = 58;
    constexpr std::int16_t kSwatchSize = 28;

    std::int32_t truncated(float value) { return EbyText::saturatingTrunc(value); }

    UIF::CUIFColor colourOf(UEPI::IStopLayer* layer)
    {
        const UEPI::IThreadData* thread = layer->getThreadData();
        if (thread == nullptr)
            return UIF::CUIFColor(0, 0, 0, 0);
        return UIF::CUIFColor(thread->getRed(), thread->getGreen(), thread->getBlue(), 0);
    }

    std::int32_t sumOf(const UIF::CUIFColor& colour)
    {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        colour.getRGB(r, g, b);
        return r + g + b;
    }

    UEPI::IStopLayer* currentLayer(CUICEbyCombinedDesign* document)
    {
        return document != nullptr ? document->getStopLayer(document->getCurrentStopLayerIndex()) : nullptr;
    }

    std::int32_t kindOf(UEPI::IStopLayer* layer) { return layer != nullptr ? layer->getLayerType() : 0; }

    std::int32_t stitchesOf(UEPI::IStopLayer* layer)
    {
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
        layer->createStitchIterator(stitches);
        std::int32_t count = 0;
        if (stitches) {
            while (stitches->getNext() != nullptr)
                ++count;
        }
        return count;
    }

    // The speed limit's share in stitches per minute, or the fallback.
    std::int32_t speedOf(std::int32_t fallback, std::int32_t percent)
    {
        const PARI::CParameterPtr limitParameter = PARI::getParameter(PARI::EBY_SPEED_LIMIT);
        const PARI::CVariant* limit = R::value(limitParameter);
        if (!R::isNumeric(limit))
            return fallback;
        const std::int32_t speed = truncated(limit->getFloat()) * percent / 100;
        // A limit below 2 would leave no speed to divide by.
        return speed > 0 ? speed : 1;
    }

    const char* threadText(UEPI::IStopLayer* layer, bool brand)
    {
        const UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
        if (thread == nullptr)
            return "";
        const char* text = brand ? thread->getBrand() : thread->getCode();
        return text != nullptr ? text : "";
    }

    template <class T> T* made(T* model)
    {
        model->addRef();
        return model;
    }

    void notify(UIF::CUIFModel* model)
    {
        if (model != nullptr)
            model->notifyListeners();
    }

    void detachProvider(CTextInPlace*& provider)
    {
        if (provider != nullptr)
            provider->detach();
        UIF::dropReference(provider);
    }

    CTextInPlace* providerOver(CTextInPlace*& provider, const std::string& text)
    {
        if (provider == nullptr)
            UIF::assignReference(provider, new CTextInPlace(&text));
        return provider;
    }

} // namespace

// ---- text models

CUICEbyCombinedDesign::CTextModel::CTextModel(std::size_t size)
    : mSize(size)
{
}

CUICEbyCombinedDesign::CTextModel::~CTextModel() { detachProvider(mProvider); }

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CTextModel::getTextProvider() { return providerOver(mProvider, mText); }

void CUICEbyCombinedDesign::CTextModel::setText(const std::string& text)
{
    mText = text.substr(0, mSize - 1);
    notifyListeners();
}

CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::CModelCurrentStopLayerThreadBrand(
    CUICEbyCombinedDesign* document)
    : CTextModel(kThreadTextLength + 1)
    , mDocument(document)
{
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::publishCuttingTool(std::int32_t tool)
{
    mChangedSender.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_USE_CUTTING_TOOL, new PARI::CVariant(tool))));
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::withdrawCuttingTool()
{
    const PARI::CParameterPtr toolParameter = PARI::getParameter(PARI::EBY_USE_CUTTING_TOOL);
    const PARI::CVariant* tool = R::value(toolParameter);
    if (R::isNumeric(tool) && tool->getFloat() > 0.0F)
        publishCuttingTool(0);
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::refresh()
{
    UEPI::IStopLayer* layer = currentLayer(mDocument);
    const std::string brand = EbyText::cut(threadText(layer, true), kThreadTextLength);
    if (!brand.empty()) {
        const std::int32_t kind = kindOf(layer);
        if (kind >= 1 && kind <= 4) {
            publishCuttingTool(kind);
        } else {
            const PARI::CParameterPtr toolParameter = PARI::getParameter(PARI::EBY_USE_CUTTING_TOOL);
            const PARI::CVariant* tool = R::value(toolParameter);
            if (!R::isNumeric(tool) || tool->getFloat() > 0.0F)
                publishCuttingTool(0);
        }
    }
    setText(brand);
}

// ---- design selector

bool CUICEbyCombinedDesign::CModelDesignSelector::CModelIsLetteringDesign::isVisible()
{
    UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr;
    return design != nullptr && design->getLetteringData() != nullptr;
}

CUICEbyCombinedDesign::CModelDesignSelector::CModelDesignSelector(CUICEbyCombinedDesign* document)
    : mDocument(document)
    , mLettering(made(new CModelIsLetteringDesign(document)))
{
}

CUICEbyCombinedDesign::CModelDesignSelector::~CModelDesignSelector()
{
    detachProvider(mProvider);
    UIF::dropReference(mLettering);
}

float CUICEbyCombinedDesign::CModelDesignSelector::getValue()
{
    return static_cast<float>(mDocument->getSelectedDesignIndex());
}

float CUICEbyCombinedDesign::CModelDesignSelector::getMax()
{
    return static_cast<float>(mDocument->getDesignCount() - 1);
}

void CUICEbyCombinedDesign::CModelDesignSelector::setValue(float value) { mDocument->selectDesign(truncated(value)); }

bool CUICEbyCombinedDesign::CModelDesignSelector::isSelected() { return mDocument->getSelectedDesignIndex() < 0; }

bool CUICEbyCombinedDesign::CModelDesignSelector::isVisible() { return mDocument->getDesignCount() > 1; }

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelDesignSelector::getTextProvider()
{
    return providerOver(mProvider, mText);
}

void CUICEbyCombinedDesign::CModelDesignSelector::refreshText(const std::string& text)
{
    mText = text.substr(0, 19);
    notifyListeners();
    mLettering->notifyListeners();
}

// ---- stop-layer selector and its rows

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::CModelColor(
    CUICEbyCombinedDesign* document, std::int32_t index)
    : mDocument(document)
    , mIndex(index)
{
    ZEL_ASSERT(mDocument != nullptr);
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::~CModelColor()
{
    detachProvider(mLabelProvider);
    detachProvider(mTextProvider);
    UIF::dropReference(mSwatch);
}

std::int32_t CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::layerMinutes(std::int32_t stitches)
{
    const std::int32_t minutes = stitches / speedOf(kLayerSpeed, kLayerSpeedPercent);
    return minutes < 1 ? 1 : minutes;
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::getValue()
{
    return static_cast<float>(kindOf(mDocument != nullptr ? mDocument->getStopLayer(mIndex) : nullptr));
}

bool CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::isSelected()
{
    return mDocument != nullptr && mIndex == mDocument->getCurrentStopLayerIndex();
}

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::getBitmapProvider()
{
    UEPI::IStopLayer* layer = mDocument != nullptr ? mDocument->getStopLayer(mIndex) : nullptr;
    if (layer == nullptr)
        return nullptr;
    const UIF::CUIFColor colour = colourOf(layer);
    if (mSwatch == nullptr)
        UIF::assignReference(mSwatch, new UIF::CUIFColorBitmapProvider());
    mSwatch->setFirstColor(colour);
    mSwatch->setSecondColor(colour);
    return mSwatch;
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::getLabelProvider()
{
    if (!CUICEbySettings::get().detailedStopLayerDisplay)
        return nullptr;
    mLabel = EbyText::format("%d", mIndex + 1);
    return providerOver(mLabelProvider, mLabel);
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::getTextProvider()
{
    UEPI::IStopLayer* layer = mDocument != nullptr ? mDocument->getStopLayer(mIndex) : nullptr;
    if (layer == nullptr)
        return nullptr;
    if (!CUICEbySettings::get().detailedStopLayerDisplay) {
        mText = EbyText::format("%d", mIndex + 1);
    } else {
        // A row shows the whole texts; only the current layer's read-outs are cut.
        mText = EbyText::format("%s%s\n%s%s / %d min.", "     ", threadText(layer, true), "     ",
            threadText(layer, false), layerMinutes(stitchesOf(layer)));
    }
    return providerOver(mTextProvider, mText);
}

void CUICEbyCombinedDesign::CModelStopLayerSelector::CModelColor::beforeDraw(UIF::CUIFWidget* widget)
{
    UEPI::IStopLayer* layer = mDocument != nullptr ? mDocument->getStopLayer(mIndex) : nullptr;
    if (widget == nullptr || layer == nullptr || !CUICEbySettings::get().detailedStopLayerDisplay)
        return;
    UIF::CUIFVisualAspect* aspect = widget->getCurrentVisualAspect();
    if (aspect == nullptr)
        return;
    const bool dark = sumOf(colourOf(layer)) < 451;
    const std::uint8_t level = dark ? 255 : 0;
    if (aspect->getFillColor().isSet())
        aspect->getFillColor().setRGB(level, level, level);
    if (UIF::CUIFTextDescriptor* first = aspect->findTextDescriptor())
        first->getColor().setRGB(level, level, level);
    if (UIF::CUIFTextDescriptor* second = aspect->findSecondTextDescriptor())
        second->getColor().setRGB(level, level, level);
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelBrightColor::CModelBrightColor(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::CModelBrightColor::getValue()
{
    UEPI::IStopLayer* layer = currentLayer(mDocument);
    return layer != nullptr && sumOf(colourOf(layer)) > 450 ? 1.0F : 0.0F;
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerType::CModelStopLayerType(
    CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerType::getValue()
{
    return static_cast<float>(kindOf(currentLayer(mDocument)));
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerSelector(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
}

CUICEbyCombinedDesign::CModelStopLayerSelector::~CModelStopLayerSelector()
{
    detachProvider(mProvider);
    UIF::dropReference(mBright);
    UIF::dropReference(mType);
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::getValue()
{
    return static_cast<float>(mDocument->getCurrentStopLayerIndex());
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::getMax()
{
    return static_cast<float>(mDocument->getStopLayerCount() - 1);
}

void CUICEbyCombinedDesign::CModelStopLayerSelector::setValue(float value)
{
    mDocument->setCurrentStopLayer(truncated(value));
}

UIF::CUIFPresentationModel* CUICEbyCombinedDesign::CModelStopLayerSelector::getItemModel(float value)
{
    return new CModelColor(mDocument, truncated(value));
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::getTextProvider()
{
    if (mText.empty()) {
        const std::int32_t current = mDocument->getCurrentStopLayerIndex() + 1;
        mText = CUICEbySettings::get().detailedStopLayerDisplay
            ? EbyText::format("%d", current)
            : EbyText::format("%d/%d", current, mDocument->getStopLayerCount());
    }
    return providerOver(mProvider, mText);
}

void CUICEbyCombinedDesign::CModelStopLayerSelector::reset()
{
    mText.clear();
    notify(mType);
    notify(mBright);
    notifyListeners();
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelBrightColor*
CUICEbyCombinedDesign::CModelStopLayerSelector::getBrightColorModel()
{
    if (mBright == nullptr)
        mBright = made(new CModelBrightColor(mDocument));
    return mBright;
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerType*
CUICEbyCombinedDesign::CModelStopLayerSelector::getStopLayerTypeModel()
{
    if (mType == nullptr)
        mType = made(new CModelStopLayerType(mDocument));
    return mType;
}

// ---- thread colour, stop-layer mode, hoop-position mode

CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::CModelCurrentStopLayerThreadColor(
    CUICEbyCombinedDesign* document)
    : mDocument(document)
{
}

CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::~CModelCurrentStopLayerThreadColor()
{
    UIF::dropReference(mSwatch);
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::refresh()
{
    if (mSwatch == nullptr)
        UIF::assignReference(mSwatch, new UIF::CUIFColorBitmapProvider());
    UEPI::IStopLayer* layer = currentLayer(mDocument);
    if (layer == nullptr)
        return;
    mSwatch->setFirstColor(colourOf(layer));
    mSwatch->setSecondColor(UIF::CUIFColor(0, 0, 0, 0));
    mSwatch->setAlignment(UIF::CUIFAlignment());
    mSwatch->setSize(kSwatchSize, kSwatchSize);
}

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::getBitmapProvider()
{
    refresh();
    return mSwatch;
}

CUICEbyCombinedDesign::CModelStopLayerMode::CModelStopLayerMode(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
}

CUICEbyCombinedDesign::CModelStopLayerMode::~CModelStopLayerMode() { detachProvider(mProvider); }

float CUICEbyCombinedDesign::CModelStopLayerMode::getValue() { return mDocument->isStopLayerMode() ? 1.0F : 0.0F; }

void CUICEbyCombinedDesign::CModelStopLayerMode::setValue(float value) { mDocument->setStopLayerMode(value > 0.0F); }

bool CUICEbyCombinedDesign::CModelStopLayerMode::isSelected() { return mDocument->isStopLayerMode(); }

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerMode::getTextProvider()
{
    return providerOver(mProvider, mText);
}

void CUICEbyCombinedDesign::CModelStopLayerMode::refreshText()
{
    mText = EbyText::format("%d", mDocument->getStopLayerCount());
    notifyListeners();
}

float CUICEbyCombinedDesign::CModelHoopPosMode::getValue() { return mDocument->isHoopPosMode() ? 1.0F : 0.0F; }

void CUICEbyCombinedDesign::CModelHoopPosMode::setValue(float value) { mDocument->setHoopPosMode(value > 0.0F); }

bool CUICEbyCombinedDesign::CModelHoopPosMode::isSelected() { return mDocument->isHoopPosMode(); }

// ---- the document's questions

bool CUICEbyCombinedDesign::CModelCanDeleteSelectedDesign::isEnabled() { return mDocument->canDeleteSelectedDesign(); }

bool CUICEbyCombinedDesign::CModelCanCloneSelectedDesign::isEnabled() { return mDocument->getDesignCount() >= 1; }

bool CUICEbyCombinedDesign::CModelHasMultipleStopLayers::isEnabled() { return mDocument->getStopLayerCount() > 1; }

bool CUICEbyCombinedDesign::CModelHasDesign::isVisible() { return !mDocument->isEmpty(); }

CUICEbyCombinedDesign::CModelSelectedDesignChanged::CModelSelectedDesignChanged(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

CUICEbyCombinedDesign::CModelSelectedDesignChanged::~CModelSelectedDesignChanged()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
}

void CUICEbyCombinedDesign::CModelSelectedDesignChanged::onDesignChanged(bool /*restartRedraw*/, int /*reason*/)
{
    const bool now = mDocument->isSelectedDesignTransformed();
    if (now == mTransformed)
        return;
    mTransformed = now;
    notifyListeners();
}

// ---- counters, group and ungroup

CUICEbyCombinedDesign::CModelUndoCounter::CModelUndoCounter(CUndoRedoControl* control)
    : mControl(control)
{
    if (mControl != nullptr)
        mControl->addRef();
}

CUICEbyCombinedDesign::CModelUndoCounter::~CModelUndoCounter()
{
    if (mControl != nullptr)
        mControl->release();
}

float CUICEbyCombinedDesign::CModelUndoCounter::getValue()
{
    return mControl != nullptr ? static_cast<float>(mControl->getUndoCount()) : -1.0F;
}

CUICEbyCombinedDesign::CModelRedoCounter::CModelRedoCounter(CUndoRedoControl* control)
    : mControl(control)
{
    if (mControl != nullptr)
        mControl->addRef();
}

CUICEbyCombinedDesign::CModelRedoCounter::~CModelRedoCounter()
{
    if (mControl != nullptr)
        mControl->release();
}

float CUICEbyCombinedDesign::CModelRedoCounter::getValue()
{
    return mControl != nullptr ? static_cast<float>(mControl->getRedoCount()) : -1.0F;
}

CUICEbyCombinedDesign::CModelGroup::CModelGroup(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    if (mDocument != nullptr)
        mDocument->addRef();
}

CUICEbyCombinedDesign::CModelGroup::~CModelGroup()
{
    if (mDocument != nullptr)
        mDocument->release();
}

float CUICEbyCombinedDesign::CModelGroup::getValue()
{
    UEPI::ICombinedDesign* combined = mDocument != nullptr ? mDocument->getCombinedDesign() : nullptr;
    if (combined == nullptr)
        return -1.0F;
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    const bool whole = design == combined;
    if (whole && mDocument->getDesignCount() > 1)
        return 1.0F;
    return combined->canGroupDesigns(design->getId(), whole ? 0 : 2) ? 1.0F : 0.0F;
}

CUICEbyCombinedDesign::CModelUngroup::CModelUngroup(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    if (mDocument != nullptr)
        mDocument->addRef();
}

CUICEbyCombinedDesign::CModelUngroup::~CModelUngroup()
{
    if (mDocument != nullptr)
        mDocument->release();
}

float CUICEbyCombinedDesign::CModelUngroup::getValue()
{
    UEPI::ICombinedDesign* combined = mDocument != nullptr ? mDocument->getCombinedDesign() : nullptr;
    if (combined == nullptr)
        return -1.0F;
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    if (!combined->hasStops(design->getId()))
        return 0.0F;
    // A single cut, stone or special layer has nothing to ungroup.
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
    design->createStopLayerIterator(layers);
    UEPI::IStopLayer* first = layers ? layers->getNext() : nullptr;
    const bool single = first == nullptr || layers->getNext() == nullptr;
    const std::int32_t kind = kindOf(first);
    if (single && ((kind >= 1 && kind <= 9) || (kind >= 20 && kind <= 22)))
        return 0.0F;
    return 1.0F;
}

// ---- actions

void CUICEbyCombinedDesign::CActionCloneSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    mDocument->cloneSelectedDesign();
}

void CUICEbyCombinedDesign::CActionDeleteSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    mDocument->deleteSelectedDesign();
}

void CUICEbyCombinedDesign::CActionGroupSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    const bool none = mDocument->getSelectedDesignIndex() < 0;
    mDocument->groupDesigns(mDocument->getSelectedDesign(), none ? 0 : 2, true);
}

void CUICEbyCombinedDesign::CActionUngroupSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    mDocument->ungroupSelectedDesign(true);
}

void CUICEbyCombinedDesign::CActionMoveUpSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    mDocument->moveSelectedDesignInOrder(false);
}

void CUICEbyCombinedDesign::CActionMoveDownSelectedDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    mDocument->moveSelectedDesignInOrder(true);
}

void CUICEbyCombinedDesign::CActionUndo::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { mDocument->undo(); }

void CUICEbyCombinedDesign::CActionRedo::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { mDocument->redo(); }

void CUICEbyCombinedDesign::CActionResetTransformations::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (CUndoRedoControl* control = mDocument->getUndoControl())
        control->clear();
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    CDesignTransformationShare* share = mDocument->findShareOf(design);
    if (share == nullptr)
        return;
    share->resetTransformations();
    mDocument->centreDesignOnHoop(false, design, false);
}

// ---- the set

CUICEbyCombinedDesign::CViewModels::CViewModels(CUICEbyCombinedDesign* document)
    : width(made(new CModelDesignWidth()))
    , height(made(new CModelDesignHeight()))
    , extent(made(new CModelDesignExtent()))
    , extentInch(made(new CModelDesignExtentInch()))
    , stitchingTime(made(new CModelStitchingTime()))
    , designSelector(made(new CModelDesignSelector(document)))
    , stopLayerSelector(made(new CModelStopLayerSelector(document)))
    , threadColor(made(new CModelCurrentStopLayerThreadColor(document)))
    , threadCode(made(new CModelCurrentStopLayerThreadCode()))
    , threadBrand(made(new CModelCurrentStopLayerThreadBrand(document)))
    , stopLayerMode(made(new CModelStopLayerMode(document)))
    , hoopPosMode(made(new CModelHoopPosMode(document)))
    , canDelete(made(new CModelCanDeleteSelectedDesign(document)))
    , deleteAction(made(new CActionDeleteSelectedDesign(document)))
    , canClone(made(new CModelCanCloneSelectedDesign(document)))
    , cloneAction(made(new CActionCloneSelectedDesign(document)))
    , groupAction(made(new CActionGroupSelectedDesign(document)))
    , ungroupAction(made(new CActionUngroupSelectedDesign(document)))
    , moveUpAction(made(new CActionMoveUpSelectedDesign(document)))
    , moveDownAction(made(new CActionMoveDownSelectedDesign(document)))
    , undoAction(made(new CActionUndo(document)))
    , hasMultipleStopLayers(made(new CModelHasMultipleStopLayers(document)))
    , hasDesign(made(new CModelHasDesign(document)))
    , selectedDesignChanged(made(new CModelSelectedDesignChanged(document)))
    , mDocument(document)
{
}

void CUICEbyCombinedDesign::CViewModels::createCounters()
{
    if (undoCounter != nullptr)
        return;
    undoCounter = made(new CModelUndoCounter(mDocument->getUndoControl()));
    redoCounter = made(new CModelRedoCounter(mDocument->getUndoControl()));
    group = made(new CModelGroup(mDocument));
    ungroup = made(new CModelUngroup(mDocument));
}

CUICEbyCombinedDesign::CViewModels::~CViewModels()
{
    UIF::dropReference(ungroup);
    UIF::dropReference(group);
    UIF::dropReference(redoCounter);
    UIF::dropReference(undoCounter);
    UIF::dropReference(selectedDesignChanged);
    UIF::dropReference(hasDesign);
    UIF::dropReference(hasMultipleStopLayers);
    UIF::dropReference(undoAction);
    UIF::dropReference(moveDownAction);
    UIF::dropReference(moveUpAction);
    UIF::dropReference(ungroupAction);
    UIF::dropReference(groupAction);
    UIF::dropReference(cloneAction);
    UIF::dropReference(canClone);
    UIF::dropReference(deleteAction);
    UIF::dropReference(canDelete);
    UIF::dropReference(hoopPosMode);
    UIF::dropReference(stopLayerMode);
    UIF::dropReference(threadBrand);
    UIF::dropReference(threadCode);
    UIF::dropReference(threadColor);
    UIF::dropReference(stopLayerSelector);
    UIF::dropReference(designSelector);
    UIF::dropReference(stitchingTime);
    UIF::dropReference(extentInch);
    UIF::dropReference(extent);
    UIF::dropReference(height);
    UIF::dropReference(width);
}

void CUICEbyCombinedDesign::CViewModels::setDesignSelectorText(const std::string& text)
{
    designSelector->refreshText(text);
}

void CUICEbyCombinedDesign::CViewModels::resetStopLayerSelector() { stopLayerSelector->reset(); }

void CUICEbyCombinedDesign::CViewModels::refreshStopLayerModels()
{
    threadColor->refresh();
    threadColor->notifyListeners();
    threadCode->setText(EbyText::cut(threadText(currentLayer(mDocument), false), kThreadTextLength));
    threadBrand->refresh();
}

void CUICEbyCombinedDesign::CViewModels::refreshStopLayerModeText() { stopLayerMode->refreshText(); }

void CUICEbyCombinedDesign::CViewModels::refreshSelectionModels()
{
    canDelete->notifyListeners();
    canClone->notifyListeners();
    hasMultipleStopLayers->notifyListeners();
    hasDesign->notifyListeners();
}

void CUICEbyCombinedDesign::CViewModels::writeInfoTexts(
    std::int32_t boxWidth, std::int32_t boxHeight, std::int32_t stitches)
{
    width->setText(EbyText::format("%d mm", boxWidth / 10));
    height->setText(EbyText::format("%d mm", boxHeight / 10));
    extent->setText(EbyText::format("%dx%d mm", boxWidth / 10, boxHeight / 10));
    const float inchX = static_cast<float>(static_cast<double>(boxWidth) / 10.0 / 25.4);
    const float inchY = static_cast<float>(static_cast<double>(boxHeight) / 10.0 / 25.4);
    extentInch->setText(EbyText::format("%.1fx%.1f inch", static_cast<double>(inchX), static_cast<double>(inchY)));
    const std::int32_t minutes = stitches / speedOf(kTotalSpeed, kTotalSpeedPercent);
    stitchingTime->setText(minutes < 1 ? std::string("< 1 min.") : EbyText::format("%d min.", minutes));
}

void CUICEbyCombinedDesign::CViewModels::notifyCounters()
{
    notify(undoCounter);
    notify(redoCounter);
    notify(group);
    notify(ungroup);
}

void CUICEbyCombinedDesign::CViewModels::notifyHoopPosMode() { hoopPosMode->notifyListeners(); }

void CUICEbyCombinedDesign::CViewModels::setCuttingToolState(bool active)
{
    if (active)
        threadBrand->refresh();
    else
        threadBrand->withdrawCuttingTool();
}

// ---- the document's part

void CUICEbyCombinedDesign::createViewModels()
{
    if (mViewModels != nullptr)
        return;
    createDrawer();
    mViewModels = new CViewModels(this);
    mModels = mViewModels;
}

void CUICEbyCombinedDesign::createCounterModels()
{
    if (mViewModels != nullptr)
        mViewModels->createCounters();
}

void CUICEbyCombinedDesign::dropViewModels()
{
    if (mModels == mViewModels)
        mModels = nullptr;
    delete mViewModels;
    mViewModels = nullptr;
    dropDrawer();
}

UIF::CUIFPresentationModel* CUICEbyCombinedDesign::getIsLetteringDesignModel() const
{
    return mViewModels != nullptr ? mViewModels->designSelector->getIsLetteringDesignModel() : nullptr;
}

CUICEbyCombinedDesign::CModelStopLayerSelector* CUICEbyCombinedDesign::getStopLayerSelector() const
{
    return mViewModels != nullptr ? mViewModels->stopLayerSelector : nullptr;
}

CModelDesignTransformation* CUICEbyCombinedDesign::createDesignTransformationModel(std::int32_t kind, bool immediate)
{
    return new CModelDesignTransformation(this, kind, immediate);
}

} // namespace UICEby
