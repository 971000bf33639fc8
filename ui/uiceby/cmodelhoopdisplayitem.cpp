#include "ui/uiceby/cmodelhoopdisplayitem.h"

#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifreferencecounted.h"

namespace UICEby {

namespace R = UICI::ParamReads;

CModelHoopDisplayItem::CModelHoopDisplayItem(std::int32_t index, HGD::CHoop* hoop)
    : mIndex(index)
{
    if (hoop != nullptr) {
        mHoopName = hoop->getHoopName();
        mHelpText = hoop->getHelpText();
        mWidth = hoop->getSize().getX();
        mHeight = hoop->getSize().getY();
        mHoopTypeNumber = static_cast<std::uint16_t>(hoop->getObjectId() % 100);
        addHoopData(hoop);
    }
    listenToParameter(PARI::EBY_SCALE_UNIT, true);
    if (hoop != nullptr)
        loadButton(hoop->getPathButton());
}

CModelHoopDisplayItem::~CModelHoopDisplayItem()
{
    listenToParameter(PARI::EBY_SCALE_UNIT, false);
    UIF::dropReference(mTextProvider);
    UIF::dropReference(mBitmapProvider);
}

void CModelHoopDisplayItem::loadButton(const std::string& path)
{
    if (path.empty())
        return;
    const SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(path);
    if (reader.isEmpty())
        return;
    auto* provider = new UIF::CUIFStreamedBitmapProvider(path.c_str());
    UIF::assignReference(mBitmapProvider, provider);
    mBitmapProvider->setTransparentPaletteIndex(0xFFFFFF);
    // A picture that does not decode leaves the item with its text only.
    if (!mBitmapProvider->initFromReader(new UICUtil::CUIBitmapStreamFactory::CStreamReader(reader, "png")))
        UIF::dropReference(mBitmapProvider);
}

UIF::IUIFBitmapProvider* CModelHoopDisplayItem::getBitmapProvider() { return mBitmapProvider; }

UIF::IUIFTextProvider* CModelHoopDisplayItem::getTextProvider()
{
    if (mTextProvider == nullptr) {
        const std::string text = mHoopName + "\n" + getSizeText();
        UIF::assignReference(mTextProvider, new UIF::CUIFSimpleTextProvider(text.c_str(), true));
    }
    return mTextProvider;
}

std::string CModelHoopDisplayItem::getSizeText() const
{
    const PARI::CParameterPtr unit = PARI::getParameter(PARI::EBY_SCALE_UNIT);
    const PARI::CVariant* value = R::hasValue(unit) ? R::value(unit) : nullptr;
    if (value != nullptr && value->isBool() && value->getBool())
        return R::printf("%.1fx%.1f", mWidth / 100.0 / 2.54, mHeight / 100.0 / 2.54);
    return R::printf("%dx%d", mWidth / 10, mHeight / 10);
}

HGD::CHoop* CModelHoopDisplayItem::getHoopDataForFoot(const std::string& footName)
{
    const auto found = mHoopDataByFoot.find(footName);
    if (found != mHoopDataByFoot.end())
        return found->second;
    HGD::CHoop* hoop = HGD::CHoopMgr::getInstance().getHoopByName(mHoopName, footName);
    if (hoop != nullptr)
        mHoopDataByFoot.emplace(footName, hoop);
    return hoop;
}

bool CModelHoopDisplayItem::addHoopData(HGD::CHoop* hoop)
{
    if (hoop == nullptr || hoop->getHoopName() != mHoopName)
        return false;
    for (const std::string& foot : hoop->getPresserFootNames())
        mHoopDataByFoot.emplace(foot, hoop);
    return true;
}

void CModelHoopDisplayItem::onMessage(const PARI::CMsgPARParameterChanged& /*message*/)
{
    UIF::dropReference(mTextProvider);
}

} // namespace UICEby
