/*
 * Offers sewing advice as a list of fabrics with their techniques and applies the chosen technique
 * to the machine. The tree is read on the first query, from persistence or else from the advice
 * file. The advice object keeps both selected indices, which fabrics ask for through their pointer
 * back to it, while a proxy keeps the technique list on the selected fabric. Applying runs in
 * timed steps: leave combination mode, select the pattern, reset the stitch settings, then send
 * the technique's parameters.
 */
#include "ui/uicsew/cuicsewsolvaro.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/uicsewtrace.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuifstreamreader.h"

#include <cmath>
#include <memory>

namespace UICSew {

namespace {

    // Cuts a list position towards zero: 2.9 gives 2, -0.5 gives 0. NaN and anything below -1
    // become -1, no selection, and large values stop at 1000000, because converting a float
    // outside the integer's range is undefined.
    std::int32_t toIndex(float value)
    {
        if (std::isnan(value))
            return -1;
        const float truncated = std::trunc(value);
        if (truncated < -1.0F)
            return -1;
        if (truncated > 1.0e6F)
            return 1000000;
        return static_cast<std::int32_t>(truncated);
    }

    // Null for an index outside the list, so -1 and positions past the end both mean no item. The
    // pointer carries no reference of its own.
    template <class T> T* itemAt(const std::vector<T*>& items, std::int32_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
            return nullptr;
        return items[static_cast<std::size_t>(index)];
    }

    void describeRow(SERI::ISerContext& sink, std::string& label, std::string& image, std::string& help)
    {
        SERI::CSimpleAttribute<std::string> labelAttribute("Label", &label);
        sink.addSimpleAttribute(labelAttribute);
        SERI::CSimpleAttribute<std::string> imageAttribute("Image", &image);
        sink.addSimpleAttribute(imageAttribute);
        SERI::CSimpleAttribute<std::string> helpAttribute("Help", &help);
        sink.addSimpleAttribute(helpAttribute);
    }

    // A text provider of the label, or without text.
    UIF::IUIFTextProvider* makeText(const std::string& label, bool withText)
    {
        auto* provider = new UIF::CUIFSimpleTextProvider(withText && !label.empty() ? label.c_str() : nullptr, true);
        // This reference belongs to the caller, who stores the pointer directly and drops it
        // later.
        provider->addRef();
        return provider;
    }

    // Whether the installed bitmap factory can open an image of that name.
    bool canOpenImage(const std::string& name)
    {
        UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
        if (factory == nullptr)
            return false;
        const std::unique_ptr<UIF::IUIFStreamReader> reader(factory->openBitmap(name.c_str()));
        return reader != nullptr;
    }

    const char* helpOf(const std::string& help) { return help.empty() ? nullptr : help.c_str(); }

} // namespace

// The proxy.

CUICSewSolvaro::CProxyValueModel::~CProxyValueModel() { UIF::stopListening(mTarget, this); }

// Null takes the proxy off its model. The technique list keeps the one proxy while the fabric
// behind it changes, and selectFabric tells the proxy's listeners after the switch.
void CUICSewSolvaro::CProxyValueModel::setTarget(UIF::CUIFValueModel* target)
{
    if (target == nullptr)
        UIF::stopListening(mTarget, this);
    else
        UIF::listenTo(mTarget, target, this);
}

float CUICSewSolvaro::CProxyValueModel::getMin() { return mTarget != nullptr ? mTarget->getMin() : -1.0F; }

float CUICSewSolvaro::CProxyValueModel::getMax() { return mTarget != nullptr ? mTarget->getMax() : 0.0F; }

float CUICSewSolvaro::CProxyValueModel::getValue() { return mTarget != nullptr ? mTarget->getValue() : 0.0F; }

void CUICSewSolvaro::CProxyValueModel::setValue(float value)
{
    if (mTarget != nullptr)
        mTarget->setValue(value);
}

UIF::CUIFPresentationModel* CUICSewSolvaro::CProxyValueModel::getItemModel(float value)
{
    return mTarget != nullptr ? mTarget->getItemModel(value) : nullptr;
}

// The technique.

CUICSewSolvaro::CFabric::CTechnic::CTechnic(CUICSewSolvaro* advice)
    : mAdvice(advice)
{
    ZEL_ASSERT(advice != nullptr);
}

CUICSewSolvaro::CFabric::CTechnic::~CTechnic()
{
    // The timer and the control could otherwise still call a technique that is gone, so both are
    // let go first.
    stopTimer();
    if (mRegistered && mAdvice != nullptr && mAdvice->getSewControl() != nullptr)
        mAdvice->getSewControl()->registerListener(this, false);
    UIF::dropReference(mBitmapProvider);
    UIF::dropReference(mTextProvider);
}

void CUICSewSolvaro::CFabric::CTechnic::describe(SERI::ISerContext& sink)
{
    describeRow(sink, mLabel, mImage, mHelp);
    SERI::CComplexAttribute parameters("Parameters", &mParameters);
    sink.addComplexAttribute(parameters);
}

// Null when the image has no name or cannot be opened, so that getTextProvider gives the label
// instead. A failed attempt is not remembered and is made again at the next call.
UIF::IUIFBitmapProvider* CUICSewSolvaro::CFabric::CTechnic::getBitmapProvider()
{
    if (mBitmapProvider != nullptr)
        return mBitmapProvider;
    if (mImage.empty() || !canOpenImage(mImage))
        return nullptr;
    UIF::assignReference(mBitmapProvider,
        static_cast<UIF::IUIFBitmapProvider*>(UIF::CUIFLoadableBitmapProvider::getByName(mImage.c_str())));
    return mBitmapProvider;
}

UIF::IUIFTextProvider* CUICSewSolvaro::CFabric::CTechnic::getTextProvider()
{
    if (getBitmapProvider() != nullptr)
        return nullptr;
    if (mTextProvider == nullptr)
        mTextProvider = makeText(mLabel, true);
    return mTextProvider;
}

const char* CUICSewSolvaro::CFabric::CTechnic::getHelpId() { return helpOf(mHelp); }

// Starts the steps over. In combination mode it asks to leave that and selects the pattern on the
// next timer tick; otherwise it selects the pattern at once. During the parameter pause the call
// is put off until finishParameters.
void CUICSewSolvaro::CFabric::CTechnic::apply()
{
    if (mPausing) {
        mDeferred.push_back(EDeferred::Apply);
        return;
    }
    mApplyState = eIdle;
    bool combination = false;
    if (PARI::getBoolParameterValue(PARI::SEW_MODE_IS_COMBINATION, combination) && combination) {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(PARI::SEW_MODE_IS_COMBINATION, false);
        mApplyState = eSelectPattern;
    }
    if (mApplyState == eIdle) {
        // Without a pattern number nothing is selected and nothing waits.
        selectPattern();
        return;
    }
    restartTimer();
}

// Needs a pattern number among the parameters and a sew control, else it does nothing. A number
// without a Temp value selects pattern 0.
void CUICSewSolvaro::CFabric::CTechnic::selectPattern()
{
    PARI::CParameter* number = mParameters.find(PARI::SEW_COMBINATION_NUMBER);
    CUICSewControl* control = mAdvice->getSewControl();
    if (number == nullptr || control == nullptr)
        return;
    std::int32_t value = 0;
    // The advice file may hold a number of any kind, or none.
    if (PARI::CVariant* variant = number->getValue(PARI::LAYER_TEMP); variant != nullptr)
        variant->readInt(value);
    // Registered before the selection, so that the control's report of it is not missed.
    control->registerListener(this, true);
    mRegistered = true;
    control->selectPatternByNumber(value);
}

void CUICSewSolvaro::CFabric::CTechnic::restartTimer()
{
    stopTimer();
    startTimerCyclic(kApplyPeriodMs);
}

// Reached when the control reports a selection. The parameters go out from a later tick, not from
// within this call, and which pattern was selected is not looked at.
void CUICSewSolvaro::CFabric::CTechnic::onPatternSelected(const PCC::CCatalogNodePtr&)
{
    if (mPausing) {
        mDeferred.push_back(EDeferred::PatternSelected);
        return;
    }
    mApplyState = eSendParameters;
    restartTimer();
}

// One timer serves two purposes: the cyclic tick that carries out the waiting step, and the single
// shot that ends the pause. mPausing tells them apart.
void CUICSewSolvaro::CFabric::CTechnic::onApplyTimer()
{
    if (mPausing) {
        finishParameters();
        return;
    }
    switch (mApplyState) {
    case eSelectPattern:
        selectPattern();
        mApplyState = eIdle;
        break;
    case eSendParameters:
        // The reset goes out ahead of the technique's parameters, so that these are set over the
        // reset settings.
        SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender::send(1, 1);
        // The parameters follow after a pause that leaves the thread free.
        stopTimer();
        mPausing = true;
        startTimerOnce(kParameterPauseMs);
        return;
    default:
        mApplyState = eIdle;
        break;
    }
    if (mApplyState == eIdle)
        stopTimer();
}

// Sends the parameters once the pause is over, stops listening to the control and then works off
// what came in meanwhile. mPausing is cleared first, or those steps would be put off again.
void CUICSewSolvaro::CFabric::CTechnic::finishParameters()
{
    mPausing = false;
    for (mParameters.begin(); mParameters.hasMore();) {
        const PARI::PARAM_ID id = mParameters.getNextId();
        // selectPattern has already used the number to choose the pattern, so it is not sent with
        // the others.
        if (id == PARI::SEW_COMBINATION_NUMBER)
            continue;
        const PARI::CParameterPtr parameter(mParameters.find(id));
        if (parameter.hasValue())
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(parameter);
    }
    mApplyState = eIdle;
    // From here a pattern chosen elsewhere no longer makes this technique send its parameters.
    if (CUICSewControl* control = mAdvice->getSewControl(); control != nullptr)
        control->registerListener(this, false);
    mRegistered = false;
    stopTimer();
    // What waited for the pause runs now, in its order.
    std::vector<EDeferred> deferred;
    deferred.swap(mDeferred);
    // mRegistered was cleared above, so a put-off report counts only if a put-off apply before it
    // has registered again: Apply followed by PatternSelected can go on to the parameters,
    // PatternSelected alone is dropped.
    for (const EDeferred step : deferred) {
        if (step == EDeferred::Apply)
            apply();
        else if (mRegistered)
            onPatternSelected(PCC::CCatalogNodePtr());
    }
}

// The fabric.

CUICSewSolvaro::CFabric::CFabric(CUICSewSolvaro* advice)
    : mAdvice(advice)
{
    ZEL_ASSERT(advice != nullptr);
}

CUICSewSolvaro::CFabric::~CFabric()
{
    for (CTechnic* technique : mTechniques)
        technique->release();
    mTechniques.clear();
    UIF::dropReference(mBitmapProvider);
    UIF::dropReference(mTextProvider);
}

void CUICSewSolvaro::CFabric::describe(SERI::ISerContext& sink)
{
    describeRow(sink, mLabel, mImage, mHelp);
    SERI::CComplexCollection<std::vector<CTechnic*>> techniques("Technics", &mTechniques, this);
    sink.addCollection(techniques);
}

void CUICSewSolvaro::CFabric::readFrom(SERI::IInputStreamer& streamer)
{
    // Only techniques added by this read get a reference: with 2 before and 5 after, indices 2 to
    // 4 are counted and the first two keep the one they have.
    const std::size_t before = mTechniques.size();
    SERI::IComplexType::readFrom(streamer);
    for (std::size_t i = before; i < mTechniques.size(); ++i)
        mTechniques[i]->addRef();
}

SERI::IComplexType* CUICSewSolvaro::CFabric::create(const char*) { return new CTechnic(mAdvice); }

// Unlike a technique, a fabric does not test whether its image opens; a name is enough to ask for
// the provider.
UIF::IUIFBitmapProvider* CUICSewSolvaro::CFabric::getBitmapProvider()
{
    if (mBitmapProvider == nullptr && !mImage.empty())
        UIF::assignReference(mBitmapProvider,
            static_cast<UIF::IUIFBitmapProvider*>(UIF::CUIFLoadableBitmapProvider::getByName(mImage.c_str())));
    return mBitmapProvider;
}

UIF::IUIFTextProvider* CUICSewSolvaro::CFabric::getTextProvider()
{
    if (mTextProvider == nullptr)
        mTextProvider = makeText(mLabel, getBitmapProvider() == nullptr);
    return mTextProvider;
}

const char* CUICSewSolvaro::CFabric::getHelpId() { return helpOf(mHelp); }

// Compares objects, not indices: a selected index outside the list gives null, which no fabric
// equals.
bool CUICSewSolvaro::CFabric::isSelected() { return mAdvice->getFabric(mAdvice->getSelectedFabric()) == this; }

float CUICSewSolvaro::CFabric::getMax() { return static_cast<float>(mTechniques.size()) - 1.0F; }

UIF::CUIFPresentationModel* CUICSewSolvaro::CFabric::getItemModel(float value)
{
    return itemAt(mTechniques, toIndex(value));
}

// The advice keeps the selected technique, not the fabric, so the answer belongs to this fabric
// only while it is the selected one.
float CUICSewSolvaro::CFabric::getValue() { return static_cast<float>(mAdvice->getSelectedTechnique()); }

void CUICSewSolvaro::CFabric::setValue(float value)
{
    mAdvice->selectTechnique(toIndex(value));
    notifyListeners();
}

void CUICSewSolvaro::CFabric::applySelectedTechnique()
{
    if (CTechnic* technique = itemAt(mTechniques, mAdvice->getSelectedTechnique()); technique != nullptr)
        technique->apply();
}

// The action.

CUICSewSolvaro::CActionApplySettings::CActionApplySettings(CUICSewSolvaro* advice)
    : mAdvice(advice)
{
    ZEL_ASSERT(advice != nullptr);
}

// Looks up the selection when pressed, so one action serves whatever is chosen then; without a
// fabric or technique it does nothing.
void CUICSewSolvaro::CActionApplySettings::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mAdvice == nullptr)
        return;
    if (CFabric* fabric = mAdvice->getFabric(mAdvice->getSelectedFabric()); fabric != nullptr)
        fabric->applySelectedTechnique();
}

// The advice model.

CUICSewSolvaro::CUICSewSolvaro(CUICSewControl* sewControl)
    : mSewControl(sewControl)
{
    ZEL_ASSERT(sewControl != nullptr);
}

CUICSewSolvaro::~CUICSewSolvaro()
{
    // The fabrics go first: this takes the proxy off them while it still exists, and their
    // techniques may call into this object when they are destroyed.
    dropFabrics();
    for (UICI::CUIParamAdapter* adapter : mParamAdapters)
        adapter->release();
    mParamAdapters.clear();
    UIF::dropReference(mTechniqueListModel);
    UIF::dropReference(mStageModel);
}

// May be called again, as the self-reference and each model are made only when not yet there. That
// reference keeps the object alive until terminate gives it back.
bool CUICSewSolvaro::create()
{
    if (!mSelfReferenced) {
        UIF::CUIFValueModel::addRef();
        mSelfReferenced = true;
    }
    if (mStageModel == nullptr) {
        UIF::assignReference(mStageModel, new UIF::CUIFDefaultValueModel());
        mStageModel->setMin(0.0F);
        mStageModel->setMax(2.0F);
        mStageModel->setValue(0.0F);
    }
    if (mTechniqueListModel == nullptr)
        UIF::assignReference(mTechniqueListModel, new CProxyValueModel());
    return IUIThing::create();
}

void CUICSewSolvaro::terminate()
{
    IUIThing::terminate();
    UIF::dropReference(mStageModel);
    UIF::dropReference(mTechniqueListModel);
    if (mSelfReferenced) {
        mSelfReferenced = false;
        // May be the last reference: nothing of this object is used after.
        UIF::CUIFValueModel::release();
    }
}

float CUICSewSolvaro::getMin()
{
    ensureLoaded();
    return 0.0F;
}

float CUICSewSolvaro::getMax()
{
    ensureLoaded();
    return static_cast<float>(mFabrics.size()) - 1.0F;
}

UIF::CUIFPresentationModel* CUICSewSolvaro::getItemModel(float value)
{
    ensureLoaded();
    return itemAt(mFabrics, toIndex(value));
}

float CUICSewSolvaro::getValue()
{
    ensureLoaded();
    return static_cast<float>(mSelectedFabric);
}

void CUICSewSolvaro::setValue(float value) { selectFabric(toIndex(value)); }

CUICSewSolvaro::CFabric* CUICSewSolvaro::getFabric(std::int32_t index) const { return itemAt(mFabrics, index); }

// The list is emptied before the fabrics are released, so that calls made meanwhile find none that
// is going. The proxy is taken off beforehand, as its target may be one of them.
void CUICSewSolvaro::dropFabrics()
{
    std::vector<CFabric*> fabrics;
    fabrics.swap(mFabrics);
    if (mTechniqueListModel != nullptr)
        mTechniqueListModel->setTarget(nullptr);
    for (CFabric* fabric : fabrics)
        fabric->release();
}

// Tries the stored object first and the advice file second. After a failed attempt the list is
// dropped, as it may have been read in part; while both fail, mLoaded stays false and the next
// query tries again.
void CUICSewSolvaro::ensureLoaded()
{
    if (!mLoaded) {
        dropFabrics();
        PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
        if (persistence != nullptr && persistence->loadObject(*this)) {
            mLoaded = true;
        } else {
            dropFabrics();
            mLoaded = loadAdviceFile(kAdviceFile);
            if (!mLoaded)
                dropFabrics();
        }
    }
    if (!mReceiversBound) {
        OMThread* thread = OMThread::current();
        if (thread != nullptr && thread != OMThread::defaultThread())
            for (CFabric* fabric : mFabrics)
                for (CFabric::CTechnic* technique : fabric->getTechniques())
                    technique->setThread(thread);
        mReceiversBound = true;
    }
}

bool CUICSewSolvaro::loadAdviceFile(const std::string& name)
{
    SERI::CTextFileInput input(name, "V:");
    if (input.isGood())
        input.streamObject(*this);
    // Asked again because reading can fail after the file has opened well.
    const bool good = input.isGood();
    if (!good)
        traceText(TCSI::eTraceError, "Failed to load: " + name);
    return good;
}

void CUICSewSolvaro::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CFabric*>> fabrics("Fabrics", &mFabrics, this);
    sink.addCollection(fabrics);
}

void CUICSewSolvaro::readFrom(SERI::IInputStreamer& streamer)
{
    const std::size_t before = mFabrics.size();
    SERI::IComplexType::readFrom(streamer);
    for (std::size_t i = before; i < mFabrics.size(); ++i)
        mFabrics[i]->addRef();
}

SERI::IComplexType* CUICSewSolvaro::create(const char*) { return new CFabric(this); }

// Both indices are set before anyone is told, since listeners read them back. The adapters showed
// the old technique, so they get an empty parameter. An index outside the list leaves the
// technique list without a target and the stage at 0.
void CUICSewSolvaro::selectFabric(std::int32_t index)
{
    mSelectedFabric = index;
    mSelectedTechnique = -1;
    for (UICI::CUIParamAdapter* adapter : mParamAdapters)
        adapter->onParameter(PARI::CParameterPtr());
    notifyListeners();
    CFabric* fabric = getFabric(index);
    if (fabric != nullptr) {
        if (mTechniqueListModel != nullptr)
            mTechniqueListModel->setTarget(fabric);
        if (mStageModel != nullptr)
            mStageModel->setValue(1.0F);
    } else {
        if (mTechniqueListModel != nullptr)
            mTechniqueListModel->setTarget(nullptr);
        if (mStageModel != nullptr)
            mStageModel->setValue(0.0F);
    }
    if (mTechniqueListModel != nullptr)
        mTechniqueListModel->notifyListeners();
}

// A negative index goes back a stage: to 1 with a fabric selected, to 0 without. Otherwise the
// adapters are filled before the stage turns to 2, so that whoever follows the stage finds them
// ready.
void CUICSewSolvaro::selectTechnique(std::int32_t index)
{
    mSelectedTechnique = index;
    if (index < 0) {
        if (mStageModel != nullptr)
            mStageModel->setValue(mSelectedFabric < 0 ? 0.0F : 1.0F);
        return;
    }
    for (UICI::CUIParamAdapter* adapter : mParamAdapters)
        refreshAdapter(*adapter);
    if (mStageModel != nullptr)
        mStageModel->setValue(2.0F);
}

// Without a selected fabric the adapter stays as it is; with one but no technique, or a technique
// that lacks the parameter, it gets an empty pointer.
void CUICSewSolvaro::refreshAdapter(UICI::CUIParamAdapter& adapter)
{
    CFabric* fabric = getFabric(mSelectedFabric);
    if (fabric == nullptr)
        return;
    PARI::CParameterPtr shown;
    if (CFabric::CTechnic* technique = itemAt(fabric->getTechniques(), mSelectedTechnique); technique != nullptr)
        if (PARI::CParameter* parameter
            = technique->getParameters().find(static_cast<PARI::PARAM_ID>(adapter.getParameterId()));
            parameter != nullptr)
            shown = PARI::CParameterPtr(parameter);
    adapter.onParameter(shown);
}

// One adapter for each id, made at the first request and kept until the destructor, so the same id
// gives the same model. The adapter returned carries no extra reference for the caller.
UIF::CUIFValueModel* CUICSewSolvaro::getParamAdapter(std::int32_t id)
{
    UICI::CUIParamAdapter* found = nullptr;
    for (UICI::CUIParamAdapter* adapter : mParamAdapters)
        if (adapter->getParameterId() == id) {
            found = adapter;
            break;
        }
    if (found == nullptr) {
        found = new UICI::CUIParamAdapter(id);
        found->addRef();
        mParamAdapters.push_back(found);
    }
    refreshAdapter(*found);
    return found;
}

CUICSewSolvaro::CActionApplySettings* CUICSewSolvaro::createApplyAction() { return new CActionApplySettings(this); }

// The fabric list is the advice object itself, seen as a value model.
UIF::CUIFValueModel* CUICSewSolvaro::getFabricListModel(CUICSewSolvaro* advice)
{
    return advice != nullptr ? static_cast<UIF::CUIFValueModel*>(advice) : nullptr;
}

} // namespace UICSew
