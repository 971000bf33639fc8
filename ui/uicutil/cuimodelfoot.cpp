#include "ui/uicutil/cuimodelfoot.h"

#include "parameters/pari/cvariant.h"
#include "trace/tcsi/ctracearea.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace UICUtil {

namespace {
    CUIModelFoot* gInstance = nullptr;
    std::int32_t gLastRunMode = CUIModelFoot::kNoRunMode;

    constexpr std::int32_t kFootName = PARI::ZEL_PRESSER_FOOT_NAME;
    constexpr std::int32_t kRecommendation = PARI::ZEL_PRESSER_FOOT_RECOMMENDATION;
    constexpr std::int32_t kAlternatives = PARI::ZEL_PRESSER_FOOT_ALTERNATIVES;
    constexpr std::int32_t kRecognized = PARI::ZEL_PRESSER_FOOT_RECOGNIZED;
    constexpr std::int32_t kEmbroidery = 1;
    constexpr const char* kEmbroideryOnlyFoot = "93";

    // The parameter's string value; false when it has none (or an empty
    // one).
    bool textOf(std::int32_t id, std::string& text)
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(id);
        const PARI::CVariant* value = currentValue(valueParameter);
        if (value == nullptr || !value->isString() || value->getString().empty())
            return false;
        text = value->getString();
        return true;
    }

    bool isFamily(const std::string& name) { return name.rfind(CUIModelFoot::kFamilyPrefix, 0) == 0; }

    bool endsInN(const std::string& name) { return !name.empty() && name.back() == 'N'; }

    std::string withoutN(const std::string& name) { return endsInN(name) ? name.substr(0, name.size() - 1) : name; }

    std::string attachedName()
    {
        std::string name;
        textOf(kFootName, name);
        return name;
    }

    std::string resolved(const std::string& name)
    {
        const CUIModelFoot* model = CUIModelFoot::findInstance();
        return model != nullptr ? model->resolveName(name) : name;
    }

    // The picture of the name, else of its other spelling (with or without
    // the trailing "N").
    UIF::CUIFLoadableBitmapProvider* footPicture(const std::string& name)
    {
        if (UIF::CUIFLoadableBitmapProvider* picture = findPicture(name))
            return picture;
        return findPicture(endsInN(name) ? withoutN(name) : name + "N");
    }

    // The number the name begins with, 0 when it begins with none.
    int leadingNumber(const std::string& name)
    {
        int number = 0;
        if (std::sscanf(name.c_str(), "%d", &number) != 1)
            return 0;
        return number;
    }

    UIF::CUIFSimpleTextProvider* newText(const std::string& text)
    {
        return text.empty() ? nullptr : new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    }
} // namespace

// --- one foot of the list

CUIModelFoot::CFootItemModel::CFootItemModel(const std::string& name)
    : mName(name)
    , mFoot(new PARI::CParameter(PARI::PARAM_ID(kFootName), new PARI::CVariant(name)))
    , mHelpId(std::string(kImagePrefix) + name)
{
}

CUIModelFoot::CFootItemModel::~CFootItemModel()
{
    UIF::dropReference(mPicture);
    UIF::dropReference(mText);
}

float CUIModelFoot::CFootItemModel::getValue()
{
    if (!isSuitable(mFoot))
        return 0.0F;
    return mName == attachedName() ? 2.0F : 1.0F;
}

bool CUIModelFoot::CFootItemModel::isSelected() { return mName == attachedName(); }

UIF::IUIFBitmapProvider* CUIModelFoot::CFootItemModel::getBitmapProvider()
{
    if (mPicture == nullptr)
        UIF::assignReference(mPicture, footPicture(std::string(kImagePrefix) + mName));
    return mPicture;
}

UIF::IUIFTextProvider* CUIModelFoot::CFootItemModel::getTextProvider()
{
    if (getBitmapProvider() != nullptr)
        return nullptr;
    if (mText == nullptr)
        UIF::assignReference(mText, newText(mName));
    return mText;
}

// --- the feet shown as pictures

CUIModelFoot::CFootPictureModel::CFootPictureModel()
{
    listenToParameter(kFootName, true);
    listenToParameter(kRecommendation, true);
}

CUIModelFoot::CFootPictureModel::~CFootPictureModel() { dropCache(); }

void CUIModelFoot::CFootPictureModel::dropCache()
{
    UIF::dropReference(mPicture);
    UIF::dropReference(mText);
}

UIF::IUIFTextProvider* CUIModelFoot::CFootPictureModel::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, newText(withoutN(getName())));
    return mText;
}

// --- the attached foot

CUIModelFoot::CModelRealFoot::CModelRealFoot()
    : mName(getName())
{
}

std::string CUIModelFoot::CModelRealFoot::getName() const
{
    std::string attached;
    if (!textOf(kFootName, attached))
        return kDefaultFoot;
    if (isFamily(attached)) {
        std::string recommendation;
        return textOf(kRecommendation, recommendation) ? recommendation : std::string(kDefaultFoot);
    }
    return resolved(attached);
}

UIF::IUIFBitmapProvider* CUIModelFoot::CModelRealFoot::getBitmapProvider()
{
    if (mPicture != nullptr)
        return mPicture;
    const std::string image = kBigImagePrefix + mName;
    UIF::CUIFLoadableBitmapProvider* picture = footPicture(image);
    if (picture == nullptr) {
        traceText(TCSI::eTraceError, "Foot '" + image + "' not found!");
        picture = findPicture(std::string(kBigImagePrefix) + kDefaultFoot);
    }
    UIF::assignReference(mPicture, picture);
    return mPicture;
}

bool CUIModelFoot::CModelRealFoot::isSelected() { return !isFamily(attachedName()); }

void CUIModelFoot::CModelRealFoot::onMessage(const PARI::CMsgPARParameterChanged&)
{
    std::string name = getName();
    if (name != mName) {
        mName = std::move(name);
        dropCache();
    }
    notifyListeners();
}

// --- the recommended foot

std::string CUIModelFoot::CModelRecommendedFoot::getName() const
{
    std::string recommendation;
    return textOf(kRecommendation, recommendation) ? resolved(recommendation) : std::string();
}

const char* CUIModelFoot::CModelRecommendedFoot::getHelpId()
{
    mHelpId = kImagePrefix + getName();
    return mHelpId.c_str();
}

UIF::IUIFBitmapProvider* CUIModelFoot::CModelRecommendedFoot::getBitmapProvider()
{
    const std::string name = getName();
    if (mPicture == nullptr && !name.empty())
        UIF::assignReference(mPicture, footPicture(kImagePrefix + name));
    return mPicture;
}

bool CUIModelFoot::CModelRecommendedFoot::isSelected()
{
    const std::string attached = attachedName();
    return !isFamily(attached) && attached == getName();
}

void CUIModelFoot::CModelRecommendedFoot::onMessage(const PARI::CMsgPARParameterChanged&)
{
    dropCache();
    notifyListeners();
}

// --- choosing the recommended foot

void CUIModelFoot::CActionSelectRecommendedFoot::execute(UIF::CUIFWidget* /*widget*/)
{
    std::string recommendation;
    if (!textOf(kRecommendation, recommendation))
        return;
    const std::string name = resolved(recommendation);
    if (attachedName() == name)
        sendBool(kRecognized, false);
    else
        send(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(kFootName), new PARI::CVariant(name))));
}

// --- the list of feet

CUIModelFoot* CUIModelFoot::getInstance()
{
    if (gInstance == nullptr) {
        gInstance = new CUIModelFoot();
        gInstance->addRef();
        gInstance->rebuild();
    }
    return gInstance;
}

CUIModelFoot* CUIModelFoot::findInstance() { return gInstance; }

void CUIModelFoot::releaseInstance()
{
    if (gInstance != nullptr)
        gInstance->release();
}

void CUIModelFoot::resetLastRunMode() { gLastRunMode = kNoRunMode; }

CUIModelFoot::CUIModelFoot()
{
    UIF::assignReference(mSmiley, new CModelSmileyFilter());
    mSmiley->addListener(this);
    UIF::assignReference(mText, new CUIModelText());
    mText->create();
    mText->addTextCB(this);
    for (std::int32_t id : { kFootName, kRecommendation, kAlternatives, mListId })
        listenToParameter(id, true);
}

CUIModelFoot::~CUIModelFoot()
{
    if (gInstance == this)
        gInstance = nullptr;
    mText->removeTextCB(this);
    mText->terminate();
    UIF::dropReference(mText);
    releaseItems();
    mFilter.clear();
    UIF::dropReference(mRealFoot);
    UIF::dropReference(mRecommendedFoot);
    mSmiley->removeListener(this);
    UIF::dropReference(mSmiley);
}

CUIModelFoot::CModelRealFoot* CUIModelFoot::getRealFootModel()
{
    if (mRealFoot == nullptr)
        UIF::assignReference(mRealFoot, new CModelRealFoot());
    return mRealFoot;
}

CUIModelFoot::CModelRecommendedFoot* CUIModelFoot::getRecommendedFootModel()
{
    if (mRecommendedFoot == nullptr)
        UIF::assignReference(mRecommendedFoot, new CModelRecommendedFoot());
    return mRecommendedFoot;
}

void CUIModelFoot::releaseItems()
{
    for (CFootItemModel* item : std::exchange(mItems, {}))
        item->release();
}

void CUIModelFoot::rebuild()
{
    releaseItems();
    build();
    notifyListeners();
}

void CUIModelFoot::build()
{
    if (!mItems.empty() || mListId == -1)
        return;
    const PARI::CParameterPtr listParameter = PARI::getParameter(mListId);
    const PARI::CVariant* list = currentValue(listParameter);
    std::vector<std::string> names;
    if (list != nullptr && list->isStringVector())
        names = list->getStringVector();
    else if (list != nullptr && list->isString())
        names = splitList(list->getString(), false);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int na = leadingNumber(a);
        const int nb = leadingNumber(b);
        return na != nb ? na < nb : a < b;
    });
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    const bool suitableOnly = mSmiley->isSelected();
    for (const std::string& name : names) {
        if (!mFilter.empty() && name.rfind(mFilter, 0) != 0)
            continue;
        auto* item = new CFootItemModel(name);
        item->addRef();
        const bool kept = (!suitableOnly || isSuitable(item->getFoot()))
            && (name != kEmbroideryOnlyFoot || runMode == kEmbroidery)
            && std::none_of(mItems.begin(), mItems.end(),
                [&name](const CFootItemModel* other) { return other->getName() == name; });
        if (kept)
            mItems.push_back(item);
        else
            item->release();
    }
}

UIF::CUIFPresentationModel* CUIModelFoot::getItemModel(float index)
{
    if (std::isnan(index) || index < 0.0F || index >= static_cast<float>(mItems.size()))
        return nullptr;
    return mItems[static_cast<std::size_t>(index)];
}

float CUIModelFoot::getValue()
{
    std::string attached;
    if (!textOf(kFootName, attached))
        return -1.0F;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->getName() == attached)
            return static_cast<float>(i);
    }
    return -1.0F;
}

void CUIModelFoot::setValue(float value)
{
    if (std::isnan(value) || value < getMin() || value > getMax())
        return;
    const auto index = static_cast<std::size_t>(value);
    if (static_cast<float>(index) != getValue())
        send(mItems[index]->getFoot());
    else
        sendBool(kRecognized, false);
    notifyListeners();
}

bool CUIModelFoot::isSelected()
{
    std::string attached;
    return textOf(kFootName, attached) && !isFamily(attached);
}

void CUIModelFoot::notifyListeners()
{
    mUnsuitable = !isSuitable(PARI::getParameter(kFootName));
    UIF::CUIFValueModel::notifyListeners();
}

std::string CUIModelFoot::resolveName(const std::string& name) const
{
    const auto has = [this](const std::string& wanted) {
        return std::any_of(
            mItems.begin(), mItems.end(), [&wanted](const CFootItemModel* item) { return item->getName() == wanted; });
    };
    if (has(name))
        return name;
    if (has(name + "N"))
        return name + "N";
    return name;
}

bool CUIModelFoot::isSuitable(const PARI::CParameterPtr& foot)
{
    const PARI::CVariant* value = currentValue(foot);
    std::string recommendation;
    if (value == nullptr || !textOf(kRecommendation, recommendation))
        return true;
    const std::string name = withoutN(valueText(*value));
    if (name == recommendation)
        return true;
    std::string alternatives;
    if (!textOf(kAlternatives, alternatives))
        return false;
    const std::vector<std::string> pieces = splitList(alternatives, false);
    return std::find(pieces.begin(), pieces.end(), name) != pieces.end();
}

std::vector<std::string> CUIModelFoot::getNames() const
{
    std::vector<std::string> names;
    for (const CFootItemModel* item : mItems)
        names.push_back(item->getName());
    return names;
}

void CUIModelFoot::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if ((parameter && parameter->getId() == mListId) || mSmiley->isSelected())
        rebuild();
    notifyListeners();
    for (CFootItemModel* item : std::vector<CFootItemModel*>(mItems))
        item->notifyListeners();
}

void CUIModelFoot::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    if (message.mRunMode == gLastRunMode)
        return;
    gLastRunMode = message.mRunMode;
    rebuild();
}

void CUIModelFoot::modelChanged() { rebuild(); }

void CUIModelFoot::onTextCleared()
{
    mFilter.clear();
    rebuild();
}

void CUIModelFoot::onTextChanged(float value)
{
    char number[16] = {};
    const float whole = std::isnan(value) ? 0.0F : std::clamp(value, -1.0e9F, 1.0e9F);
    std::snprintf(number, sizeof number, "%d", static_cast<int>(whole));
    mFilter = number;
    rebuild();
}

} // namespace UICUtil
