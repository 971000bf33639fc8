/*
 * Builds a tree of techniques and fabrics from a stored object and turns the user's choice into a
 * loaded design and sent parameters. The thing creates loader, configuration and control, reads
 * the tree in readConfiguration and fills the first list from it in initialize, so they must run
 * in this order. A choice in a list reaches the control's onSelect, which fills the fabric list or
 * points the proxy at a fabric and then moves the level. The apply action goes from the control to
 * the proxy's target. Rows, crumbs and adapters are reference counted; loader, document and
 * control are plain pointers.
 */
#include "ui/uiceby/cuicebysolvaro.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydesignloader.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuifstreamreader.h"

#include <cmath>
#include <iterator>
#include <memory>

namespace UICEby {

namespace {

    // The position is the value a bread crumb reports, "CutWork" being 3, so inserting or
    // reordering names changes it. The spelling must match the stored labels.
    const char* const kTechnics[] = { "Undefined", "Couching", "CrystalWork", "CutWork", "Embroidery",
        "Embroidery Applique", "Embroidery Quilting", "Free Standing Lace", "Fringe Embroidery", "ZudavArev",
        "Puffy Fonts", "Punchwork", "Trapunto" };
    // "Leather, Suede" is one name, which makes "No Fabric" number 11.
    const char* const kFabrics[] = { "Undefined", "Denim", "Felt", "Heavy Weight Knits", "Heavy Weight Wovens", "Lace",
        "Leather, Suede", "Light Weight Knit", "Light Weight Wovens", "Medium Weight Knits", "Medium Weight Wovens",
        "No Fabric", "Pile Fabrics", "Towelling" };

    // Compares exactly, case included: "Denim" gives 1, "denim" gives 0. An unknown label thus
    // cannot be told from "Undefined".
    template <std::size_t N> std::int32_t indexIn(const char* const (&names)[N], const std::string& label)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (label == names[i])
                return static_cast<std::int32_t>(i);
        return 0;
    }

    // Opens the image just to see whether it can be opened; the reader is destroyed on return.
    // Without a factory the answer is no.
    bool canOpenImage(const std::string& name)
    {
        UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
        if (factory == nullptr)
            return false;
        const std::unique_ptr<UIF::IUIFStreamReader> reader(factory->openBitmap(name.c_str()));
        return reader != nullptr;
    }

    template <class T> void holdAll(const std::vector<T*>& items)
    {
        for (T* item : items)
            item->addRef();
    }

    // Emptying the vector keeps released pointers from being used and makes a second call
    // harmless.
    template <class T> void releaseAll(std::vector<T*>& items)
    {
        for (T* item : items)
            item->release();
        items.clear();
    }

} // namespace

// ---- CUICEbyGenericValue

CUICEbyGenericValue::CUICEbyGenericValue(
    CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control)
    : mDocument(document)
    , mControl(control)
    , mLoader(loader)
{
}

CUICEbyGenericValue::~CUICEbyGenericValue()
{
    UIF::dropReference(mBitmapProvider);
    UIF::dropReference(mTextProvider);
    releaseAll(mParamAdapters);
}

void CUICEbyGenericValue::apply() { applySettings(); }

// Checks everything that can stop it before the load, so a refusal leaves both the design and the
// parameters unchanged.
void CUICEbyGenericValue::applySettings()
{
    const PARI::CParameterPtr design(mParameters.find(PARI::SV_EBY_DESIGN_NAME));
    // During a stitch-out the user gets a message and nothing else happens.
    if (mControl != nullptr && mControl->isInStitchOut()) {
        UICUtil::IUIWinMsgBox::showMsgBox(0, "htm://m33.htm", PARI::CParameterPtr(), nullptr, std::string());
        return;
    }
    // Without a loader or a design path the parameters are not sent either.
    const PARI::CVariant* path = PARI::definedValue(design);
    if (mLoader == nullptr || path == nullptr)
        return;
    // The question comes up only when the document already holds a design; any answer but 0 ends
    // the call.
    if (mDocument != nullptr && mDocument->getDesignCount() != 0
        && UICUtil::IUIWinMsgBox::showMsgBox(2, "htm://m30.htm", PARI::CParameterPtr(), nullptr, std::string()) != 0)
        return;
    // The loader answers at once; the design arrives as stitch data.
    mLoader->loadDesign(path->getString());
    // Fallback for a fabric that brings no tension: the default layer of the published parameter,
    // or the constant 0.275 if there is no such parameter or value.
    float tension = kDefaultThreadTension;
    const PARI::CParameterPtr published = PARI::getParameter(PARI::EBY_THREAD_TENSION);
    if (published) {
        if (const PARI::CVariant* value = published->getValue(PARI::LAYER_DEFAULT, false))
            value->readFloat(tension);
    }
    bool sentTension = false;
    // The set keeps the position of the walk itself, so a second walk started inside this loop
    // would disturb it.
    for (mParameters.begin(); mParameters.hasMore();) {
        const PARI::PARAM_ID id = mParameters.getNextId();
        // The design name has already gone to the loader and is not sent as a parameter.
        if (id == PARI::SV_EBY_DESIGN_NAME)
            continue;
        const PARI::CParameterPtr parameter(mParameters.find(id));
        // An entry without a value is passed over and does not count as a sent tension.
        if (!parameter.hasValue())
            continue;
        send(parameter);
        sentTension = sentTension || id == PARI::EBY_THREAD_TENSION;
    }
    // A tension goes out after every load, so one fabric's value does not linger for the next: if
    // the first sent 0.4 and the second has none, the second sends the default.
    if (!sentTension)
        sendFloat(PARI::EBY_THREAD_TENSION, tension);
}

// Hands over the fields by address under the names used in the stored object; a renamed attribute
// would no longer match the stored data.
void CUICEbyGenericValue::describeRow(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> label("Label", &mLabel, true);
    sink.addSimpleAttribute(label);
    SERI::CSimpleAttribute<std::string> image("Image", &mImage, true);
    sink.addSimpleAttribute(image);
    SERI::CSimpleAttribute<std::string> help("Help", &mHelp, true);
    sink.addSimpleAttribute(help);
}

// One adapter per id. The caller gets a pointer whose reference belongs to this object, so it must
// take its own to keep it longer.
UICI::CUIParamAdapter* CUICEbyGenericValue::getParamAdapter(std::int32_t id)
{
    for (UICI::CUIParamAdapter* adapter : mParamAdapters)
        if (adapter->getParameterId() == id)
            return adapter;
    auto* adapter = new UICI::CUIParamAdapter(id);
    adapter->addRef();
    mParamAdapters.push_back(adapter);
    return adapter;
}

PARI::CParameterPtr CUICEbyGenericValue::getParameter(std::int32_t id)
{
    return PARI::CParameterPtr(mParameters.find(static_cast<PARI::PARAM_ID>(id)));
}

UIF::IUIFBitmapProvider* CUICEbyGenericValue::getBitmapProvider()
{
    // An image that cannot be opened is not remembered, so the next call tries again; one that
    // opens is kept.
    if (mBitmapProvider == nullptr && !mImage.empty() && canOpenImage(mImage))
        UIF::assignReference(mBitmapProvider,
            static_cast<UIF::IUIFBitmapProvider*>(UIF::CUIFLoadableBitmapProvider::getByName(mImage.c_str())));
    return mBitmapProvider;
}

UIF::IUIFTextProvider* CUICEbyGenericValue::getTextProvider()
{
    // The image wins: text is offered only when there is no picture. The text provider takes the
    // label at the first request and does not follow later changes.
    if (getBitmapProvider() != nullptr)
        return nullptr;
    if (mTextProvider == nullptr)
        UIF::assignReference(mTextProvider,
            static_cast<UIF::IUIFTextProvider*>(
                new UIF::CUIFSimpleTextProvider(mLabel.empty() ? "" : mLabel.c_str(), true)));
    return mTextProvider;
}

// ---- Bread crumbs

CUICEbySolvaroBreadCrumbProxy::~CUICEbySolvaroBreadCrumbProxy() { UIF::dropReference(mTarget); }

// Listeners are told on every call, even for the same target. A null target makes the value 0.
void CUICEbySolvaroBreadCrumbProxy::setTarget(CUICEbySolvaroBreadCrumb* target)
{
    UIF::assignReference(mTarget, target);
    notifyListeners();
}

// ---- CUICEbyTechnic

CUICEbyTechnic::~CUICEbyTechnic()
{
    releaseAll(mFabrics);
    UIF::dropReference(mCrumb);
}

// Replaces the base behaviour, so a technique by itself loads no design. Labels other than
// "BobbinWork" send nothing.
void CUICEbyTechnic::apply()
{
    if (mLabel == "BobbinWork")
        sendBool(PARI::EBY_BOBBIN_WORK_ACTIVATED, true);
}

CUICEbySolvaroBreadCrumb* CUICEbyTechnic::getBreadCrumb()
{
    // The index is worked out here once and kept in the crumb, so the label must have been read
    // before the first request.
    if (mCrumb == nullptr)
        UIF::assignReference(mCrumb, new CUICEbySolvaroBreadCrumb(getIndex()));
    return mCrumb;
}

std::int32_t CUICEbyTechnic::getIndex() const { return indexIn(kTechnics, mLabel); }

// The copied pointers carry no references of their own; a list that keeps them takes them in
// setItems.
std::vector<CUICEbyGenericValue*> CUICEbyTechnic::getChildren()
{
    return std::vector<CUICEbyGenericValue*>(mFabrics.begin(), mFabrics.end());
}

void CUICEbyTechnic::describe(SERI::ISerContext& sink)
{
    describeRow(sink);
    // An empty list is the sign of reading and must be tested before the collection fills it.
    // Fabrics just read get the one reference the destructor releases; when writing, they already
    // have it.
    const bool reading = mFabrics.empty();
    SERI::CComplexCollection<std::vector<CUICEbyFabric*>> fabrics("Fabrics", &mFabrics, this);
    sink.addCollection(fabrics);
    if (reading)
        holdAll(mFabrics);
}

// Returned without a reference; describe takes it once the collection is complete.
SERI::IComplexType* CUICEbyTechnic::create(const char* /*className*/)
{
    return static_cast<SERI::IComplexType*>(new CUICEbyFabric(this, mLoader, mDocument, mControl));
}

// ---- CUICEbyFabric

CUICEbyFabric::CUICEbyFabric(
    CUICEbyTechnic* technic, CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control)
    : CUICEbyGenericValue(loader, document, control)
    , mTechnic(technic)
{
}

CUICEbyFabric::~CUICEbyFabric() { UIF::dropReference(mCrumb); }

void CUICEbyFabric::apply()
{
    // The technique goes first, so bobbin work is requested before the design is loaded. mTechnic
    // is a plain back pointer, so the technique must still exist here.
    if (mTechnic != nullptr)
        mTechnic->apply();
    applySettings();
}

CUICEbySolvaroBreadCrumb* CUICEbyFabric::getBreadCrumb()
{
    if (mCrumb == nullptr)
        UIF::assignReference(mCrumb, new CUICEbySolvaroBreadCrumb(getIndex()));
    return mCrumb;
}

std::int32_t CUICEbyFabric::getIndex() const { return indexIn(kFabrics, mLabel); }

void CUICEbyFabric::describe(SERI::ISerContext& sink)
{
    describeRow(sink);
    SERI::CComplexAttribute parameters("Parameters", &mParameters);
    sink.addComplexAttribute(parameters);
}

// ---- CUICEbyProxyGenericValue

CUICEbyProxyGenericValue::~CUICEbyProxyGenericValue() { UIF::dropReference(mTarget); }

// The adapters are refreshed before the listeners hear of the change, so a listener that reads
// them finds the new fabric's values.
void CUICEbyProxyGenericValue::setTarget(CUICEbyGenericValue* target)
{
    UIF::assignReference(mTarget, target);
    for (UICI::CUIParamAdapter* adapter : getParamAdapters())
        show(adapter);
    notifyListeners();
}

void CUICEbyProxyGenericValue::show(UICI::CUIParamAdapter* adapter)
{
    // Without a target the adapter keeps what it last showed.
    if (mTarget == nullptr)
        return;
    const std::int32_t id = adapter->getParameterId();
    PARI::CParameterPtr parameter = mTarget->getParameter(id);
    // A parameter the target lacks is shown as a new one with no value set; otherwise the adapter
    // would go on showing the previous target's value.
    if (!parameter.hasValue())
        parameter = PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    adapter->onParameter(parameter);
}

UICI::CUIParamAdapter* CUICEbyProxyGenericValue::getParamAdapter(std::int32_t id)
{
    // A grown list reveals that the adapter is new and needs its first value; older ones were
    // already served by setTarget.
    const std::size_t before = getParamAdapters().size();
    UICI::CUIParamAdapter* adapter = CUICEbyGenericValue::getParamAdapter(id);
    if (getParamAdapters().size() != before)
        show(adapter);
    return adapter;
}

// Like the other forwarding getters, this expects a target to be set. Past the assert they fall
// back to null, an empty parameter or index 0.
CUICEbySolvaroBreadCrumb* CUICEbyProxyGenericValue::getBreadCrumb()
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getBreadCrumb() : nullptr;
}

PARI::CParameterPtr CUICEbyProxyGenericValue::getParameter(std::int32_t id)
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getParameter(id) : PARI::CParameterPtr();
}

std::int32_t CUICEbyProxyGenericValue::getIndex() const
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getIndex() : 0;
}

UIF::IUIFBitmapProvider* CUICEbyProxyGenericValue::getBitmapProvider()
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUICEbyProxyGenericValue::getTextProvider()
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getTextProvider() : nullptr;
}

const char* CUICEbyProxyGenericValue::getHelpId()
{
    ZEL_ASSERT(mTarget != nullptr);
    return mTarget != nullptr ? mTarget->getHelpId() : nullptr;
}

// ---- CUICEbySolvaroGenericList

CUICEbySolvaroGenericList::~CUICEbySolvaroGenericList()
{
    clearItems();
    UIF::dropReference(mCrumb);
}

void CUICEbySolvaroGenericList::clearItems() { releaseAll(mItems); }

// Cuts the fraction: with three items 2.9 gives the last one, while 3.0 and -0.5 give null. The
// finite test must come first, as converting NaN to an index is undefined. An empty list rejects
// every value.
CUICEbyGenericValue* CUICEbySolvaroGenericList::checkValue(float value) const
{
    if (!std::isfinite(value) || value < 0.0F || value >= static_cast<float>(mItems.size()))
        return nullptr;
    return mItems[static_cast<std::size_t>(value)];
}

// The value is stored before the owner is told, so onSelect already sees the new choice; listeners
// come last, when the dependent lists are up to date. Choosing the same index again repeats the
// whole sequence.
void CUICEbySolvaroGenericList::setValue(float value)
{
    CUICEbyGenericValue* item = checkValue(value);
    if (item == nullptr)
        return;
    mValue = std::trunc(value);
    if (mOwner != nullptr)
        mOwner->onSelect(item, this);
    if (mCrumb != nullptr)
        mCrumb->setTarget(item->getBreadCrumb());
    notifyListeners();
}

void CUICEbySolvaroGenericList::setItems(const std::vector<CUICEbyGenericValue*>& items)
{
    // New items are held before the old ones are released; an item in both lists could otherwise
    // lose its last reference in between.
    holdAll(items);
    clearItems();
    mItems = items;
    notifyListeners();
}

CUICEbySolvaroBreadCrumbProxy* CUICEbySolvaroGenericList::getBreadCrumbProxy()
{
    // A new crumb proxy starts at 0 and follows the choices made from then on.
    if (mCrumb == nullptr)
        UIF::assignReference(mCrumb, new CUICEbySolvaroBreadCrumbProxy());
    return mCrumb;
}

// ---- CUICEbySolvaroConfiguration

CUICEbySolvaroConfiguration::CUICEbySolvaroConfiguration(
    CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control)
    : mLoader(loader)
    , mDocument(document)
    , mControl(control)
{
}

CUICEbySolvaroConfiguration::~CUICEbySolvaroConfiguration() { clear(); }

void CUICEbySolvaroConfiguration::clear() { releaseAll(mTechnics); }

// Without a persistence manager the old tree stays. With one it is cleared first, because describe
// takes an empty list as the sign of reading; the old advice is therefore gone even when loading
// fails.
bool CUICEbySolvaroConfiguration::load()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return false;
    clear();
    return persistence->loadObject(*this);
}

std::vector<CUICEbyGenericValue*> CUICEbySolvaroConfiguration::getTechnics() const
{
    return std::vector<CUICEbyGenericValue*>(mTechnics.begin(), mTechnics.end());
}

void CUICEbySolvaroConfiguration::describe(SERI::ISerContext& sink)
{
    // The same rule as for the fabrics of a technique: empty means reading, and the rows just read
    // then get their reference.
    const bool reading = mTechnics.empty();
    SERI::CComplexCollection<std::vector<CUICEbyTechnic*>> technics("Technics", &mTechnics, this);
    sink.addCollection(technics);
    if (reading)
        holdAll(mTechnics);
}

// Makes the upper level of the tree; each technique in turn is the factory for its fabrics and
// passes the three pointers on.
SERI::IComplexType* CUICEbySolvaroConfiguration::create(const char* /*className*/)
{
    return static_cast<SERI::IComplexType*>(new CUICEbyTechnic(mLoader, mDocument, mControl));
}

// ---- CUICEbySolvaroAction and CUICEbySolvaroControl

void CUICEbySolvaroAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // Null once the control has been destroyed; an action still held elsewhere then does nothing.
    if (mControl != nullptr)
        mControl->apply();
}

CUICEbySolvaroControl::CUICEbySolvaroControl(CUICEbySolvaroConfiguration* configuration)
    : mConfiguration(configuration)
{
    UIF::assignReference(mTechnicList, new CUICEbySolvaroGenericList(this));
    UIF::assignReference(mFabricList, new CUICEbySolvaroGenericList(this));
    // Needs no loader, document or control: apply goes straight to the proxy's target, which has
    // its own.
    UIF::assignReference(mSelection, new CUICEbyProxyGenericValue(nullptr, nullptr, nullptr));
    UIF::assignReference(mLevelModel, new UIF::CUIFDefaultValueModel());
    mLevelModel->setMin(0.0F);
    mLevelModel->setMax(2.0F);
    mLevelModel->setValue(0.0F);
    UIF::assignReference(mApplyAction, new CUICEbySolvaroAction(this));
}

CUICEbySolvaroControl::~CUICEbySolvaroControl()
{
    // Others may hold a reference to the action, so it must forget the control before the control
    // is gone.
    if (mApplyAction != nullptr)
        mApplyAction->detach();
    UIF::dropReference(mApplyAction);
    UIF::dropReference(mLevelModel);
    UIF::dropReference(mSelection);
    UIF::dropReference(mFabricList);
    UIF::dropReference(mTechnicList);
}

void CUICEbySolvaroControl::fillTechnicList()
{
    if (mConfiguration != nullptr)
        mTechnicList->setItems(mConfiguration->getTechnics());
}

// Before a first choice there is no target, and nothing happens.
void CUICEbySolvaroControl::apply()
{
    if (CUICEbyGenericValue* target = mSelection->getTarget())
        target->apply();
}

// Serves both lists and tells them apart by pointer. Level 1 shows the fabrics, level 2 the
// settings.
void CUICEbySolvaroControl::onSelect(CUICEbyGenericValue* item, CUICEbySolvaroGenericList* list)
{
    if (item == nullptr)
        return;
    if (list == mTechnicList) {
        // Filled before the level changes, so the fabric screen finds its rows.
        mFabricList->setItems(item->getChildren());
        mLevelModel->setValue(1.0F);
        if (std::string(item->getTypeName()) != "EbyTechnic")
            return;
        // A technique that has a "No Fabric" entry skips the fabric screen and goes straight to
        // the settings.
        for (CUICEbyGenericValue* fabric : item->getChildren()) {
            if (fabric->getLabel() != "No Fabric")
                continue;
            // Comes back into onSelect through the fabric list and selects its first row. The
            // setTarget after it must stay behind, as it makes "No Fabric" the selection wherever
            // it stands in the list.
            mFabricList->setValue(0.0F);
            mSelection->setTarget(fabric);
            mLevelModel->setValue(2.0F);
            return;
        }
    } else if (list == mFabricList) {
        // Target before level: the proxy's getters expect a target as soon as the settings page
        // asks them.
        mSelection->setTarget(item);
        mLevelModel->setValue(2.0F);
    }
}

// ---- CUICEbySolvaroThing

CUICEbySolvaroThing::CUICEbySolvaroThing(CUICEbyCombinedDesign* document, CUICEbyControl* control)
    : mDocument(document)
    , mControl(control)
{
}

CUICEbySolvaroThing::~CUICEbySolvaroThing()
{
    // The configuration and its rows were given the loader, so they go first and the loader last.
    terminate();
    delete mLoader;
}

bool CUICEbySolvaroThing::create()
{
    // A further call keeps the objects already made. The configuration must exist before the
    // control, which stores its pointer.
    if (mLoader == nullptr) {
        mLoader = new CUICEbyDesignLoader();
        mConfiguration = new CUICEbySolvaroConfiguration(mLoader, mDocument, mControl);
        UIF::assignReference(mSolvaroControl, new CUICEbySolvaroControl(mConfiguration));
    }
    return IUIThing::create();
}

void CUICEbySolvaroThing::initialize(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // Takes the techniques as they are now, so the stored advice has to be read before.
    if (mSolvaroControl != nullptr)
        mSolvaroControl->fillTechnicList();
}

bool CUICEbySolvaroThing::readConfiguration()
{
    // The result of load is not passed on: start-up continues without stored advice, and the
    // technique list is then empty.
    if (mConfiguration != nullptr)
        mConfiguration->load();
    return true;
}

void CUICEbySolvaroThing::terminate()
{
    // The control goes before the configuration it points to. The destructor calls terminate
    // again, which is why mConfiguration is set to null: deleting null does nothing.
    UIF::dropReference(mSolvaroControl);
    delete mConfiguration;
    mConfiguration = nullptr;
}

} // namespace UICEby
