#include "ui/uicutil/iuiwinmsgbox.h"

#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/cuiactioncheckpassword.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uuii/iuuimgr.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "iuiwinmsgbox";
    constexpr std::int32_t kNoFactoryLine = 40;
    constexpr std::int32_t kNoBoxLine = 41;
    constexpr std::int32_t kNoHandlerLine = 42;

    constexpr std::int32_t kTypeHoops = 17;
    constexpr std::int32_t kTypeNumeric = 6;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::int32_t kSerialMin = 9999999;
    constexpr std::int32_t kSerialMax = 99999999;
    constexpr std::size_t kMaxCodeDigits = 9;

    IUIWinMsgBox::IFactory* gFactory = nullptr;

    PegThing* screenRoot()
    {
        if (UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance())
            return manager->getWindowManager()->getRootThing();
        static UUII::IUUIMGR::CDefaultWindowManager fallback;
        return fallback.getRootThing();
    }

    // The code at position i of text and the characters it takes; a plain
    // byte counts as a signed 8-bit value, so a reference from 128 to 255
    // names no byte of the text.
    std::int64_t codeAt(const std::string& text, std::size_t i, std::size_t& length)
    {
        if (text.compare(i, 2, "&#") == 0) {
            std::size_t end = i + 2;
            while (end < text.size() && end - (i + 2) < kMaxCodeDigits && text[end] >= '0' && text[end] <= '9')
                ++end;
            if (end > i + 2 && end < text.size() && text[end] == ';') {
                length = end + 1 - i;
                return std::stoll(text.substr(i + 2, end - (i + 2)));
            }
        }
        length = 1;
        return static_cast<signed char>(text[i]);
    }

    std::string textOfEntry(const PARI::CParameterPtr& entry)
    {
        const PARI::CVariant* value = UICI::ParamReads::value(entry);
        if (value == nullptr)
            return {};
        if (value->isInt())
            return std::to_string(value->getInt());
        if (value->isString())
            return value->getString().substr(0, 10);
        return {};
    }

    // A new picture of a "container|entry" reference, none when it does
    // not open.
    UIF::IUIFBitmapProvider* openHoopImage(const std::string& reference)
    {
        SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(reference);
        if (reader.isEmpty())
            return nullptr;
        auto* provider = new UIF::CUIFStreamedBitmapProvider(reference.c_str());
        provider->setTransparentColorValue(UIF::CUIFColor(kWhite));
        if (!provider->initFromReader(new CUIBitmapStreamFactory::CStreamReader(reader, "png"))) {
            delete provider;
            return nullptr;
        }
        return provider;
    }

} // namespace

// --- the box ---

IUIWinMsgBox::IUIWinMsgBox(
    std::int32_t type, const std::string& text, const PARI::CParameterPtr& value, const std::string& allowedButtons)
    : mType(type)
    , mText(text)
    , mValue(value)
    , mAllowed(parseCodes(allowedButtons))
{
    if (mType == kTypeHoops) {
        UIF::assignReference(mHoops, new CModelSelectableHoops(mValue, mText));
        mText.clear();
    }
    UIF::assignReference(mMessageModel, new UIF::CUIFSimpleTextPresentationModel(mText.c_str(), true));
    UIF::assignReference(mValueText, new CUIModelText());
    mValueText->addTextCB(this);
    mValueText->setParameter(mValue);
    // The access code is typed unseen.
    if (mType == CUIActionCheckPassword::kBoxType && mText == CUIActionCheckPassword::kBoxText)
        mValueText->setMasked(true);
    UIF::assignReference(mTypeModel, new UIF::CUIFDefaultValueModel());
    mTypeModel->setMin(0.0F);
    mTypeModel->setMax(static_cast<float>(kTypeCount - 1));
    mTypeModel->setValue(static_cast<float>(mType));
}

IUIWinMsgBox::~IUIWinMsgBox()
{
    delete mSerial;
    mValueText->removeTextCB(this);
    UIF::dropReference(mValueText);
    UIF::dropReference(mMessageModel);
    UIF::dropReference(mTypeModel);
    UIF::dropReference(mHoops);
}

std::int32_t IUIWinMsgBox::showMsgBox(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
    IUIWinMsgBox** slot, const std::string& allowedButtons)
{
    if (gFactory == nullptr) {
        TCSI::assertFailed(kSource, kNoFactoryLine);
        return kResultCancelled;
    }
    return gFactory->createAndShow(type, text, value, slot, allowedButtons);
}

void IUIWinMsgBox::installFactory(IFactory* factory)
{
    if (factory == gFactory)
        return;
    delete gFactory;
    gFactory = factory;
}

void IUIWinMsgBox::uninstallFactory()
{
    delete gFactory;
    gFactory = nullptr;
}

std::int32_t IUIWinMsgBox::show()
{
    // The layout is built once: a box shown again answers what it answered.
    if (!mShown && !mLaidOut) {
        mShown = true;
        mLaidOut = true;
        mRoot = buildLayout();
        if (mRoot != nullptr) {
            auto* dialog = new UIF::CUIFDialog(mRoot);
            dialog->showModal(screenRoot());
        }
        // The dialog took the layout with it, however it closed.
        mShown = false;
        mRoot = nullptr;
    }
    return mResult;
}

void IUIWinMsgBox::close()
{
    if (!mShown)
        return;
    mShown = false;
    if (mRoot != nullptr) {
        PegMessageQueue* queue = PegThing::messageQueue();
        if (PegThing* parent = mRoot->parent()) {
            if (queue != nullptr)
                queue->push(PegMessage(PegMessage::close, parent));
        } else if (queue != nullptr) {
            queue->fold(PegMessage(PegMessage::draw, mRoot));
        }
    }
    mRoot = nullptr;
}

bool IUIWinMsgBox::commitsValue(std::int32_t type)
{
    return type == 5 || type == 6 || type == 13 || type == 15 || type == kTypeHoops;
}

void IUIWinMsgBox::confirm(std::int32_t result)
{
    mResult = result;
    if (result == kResultConfirmed && commitsValue(mType)) {
        if (mType == kTypeHoops && mHoops != nullptr) {
            if (const CModelSelectableHoops::CModelHoopListItem* item = mHoops->getSelectedItem()) {
                mValueText->clear();
                mValueText->addText(std::to_string(item->getHoopId()).c_str());
            }
        }
        mValueText->finish();
    }
    close();
}

IUIWinMsgBox::CConfirmationAction* IUIWinMsgBox::createConfirmationAction(std::int32_t result)
{
    return new CConfirmationAction(this, result);
}

std::vector<std::int64_t> IUIWinMsgBox::parseCodes(const std::string& text)
{
    std::vector<std::int64_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        codes.push_back(codeAt(text, i, length));
        i += length;
    }
    return codes;
}

UIF::CUIFDefaultPresentationModel* IUIWinMsgBox::createButtonModel(const std::string& name)
{
    auto* model = new UIF::CUIFDefaultPresentationModel();
    bool enabled = true;
    if (!mAllowed.empty()) {
        std::size_t length = 1;
        enabled
            = !name.empty() && std::find(mAllowed.begin(), mAllowed.end(), codeAt(name, 0, length)) != mAllowed.end();
    }
    model->setEnabled(enabled);
    return model;
}

UIF::CUIFPresentationModel* IUIWinMsgBox::getMessageModel()
{
    if (mValue && mValue->getId() == PARI::ZEL_THUMBNAIL)
        return mValueText;
    if (mText.starts_with(CUIModelText::kPagePrefix)) {
        mValueText->setText(mText.c_str());
        return mValueText;
    }
    return mMessageModel;
}

IUIWinMsgBox::CSerialNumberHandler* IUIWinMsgBox::getSerialNumberHandler()
{
    if (mSerial == nullptr)
        mSerial = new CSerialNumberHandler(this);
    return mSerial;
}

void IUIWinMsgBox::onTextChanged(const PARI::CParameterPtr& parameter)
{
    // A serial number has at most 8 digits and does not start with 0.
    if (!parameter || parameter->getId() != PARI::ZEL_SERIAL_NUMBER || !parameter.hasValue())
        return;
    const PARI::CVariant* value = UICI::ParamReads::value(parameter);
    if (value->isInt() && (value->getInt() == 0 || value->getInt() > kSerialMax) && mValueText->getText()[0] != '\0')
        mValueText->backSpace();
}

void IUIWinMsgBox::onTextFinished(const PARI::CParameterPtr& parameter)
{
    if (!mValue)
        return;
    if (!parameter.hasValue()) {
        mValue->clearTempValue();
        mValue->clearLayer(PARI::LAYER_USER);
        mValue->setDefaultValue(new PARI::CVariant());
        return;
    }
    PARI::CVariant* copy = UICI::ParamReads::value(parameter)->clone();
    mValue->clearTempValue();
    mValue->clearLayer(PARI::LAYER_USER);
    mValue->setDefaultValue(copy);
}

void IUIWinMsgBox::onMessage(const UICI::CMsgUICMessageBoxClose& message)
{
    // Boxes of a positive id belong to the message-bus message box.
    if (message.mBoxId > 0)
        return;
    mResult = kResultCancelled;
    close();
}

// --- the confirmation action ---

IUIWinMsgBox::CConfirmationAction::CConfirmationAction(IUIWinMsgBox* box, std::int32_t result)
    : mBox(box)
    , mResult(result)
{
    if (mBox == nullptr)
        TCSI::assertFailed(kSource, kNoBoxLine);
}

void IUIWinMsgBox::CConfirmationAction::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mBox != nullptr)
        mBox->confirm(mResult);
}

// --- the hoop list ---

IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem::CModelHoopListItem(
    std::int32_t hoopId, std::string first, std::string second, std::int32_t index, UIF::IUIFBitmapProvider* bitmap)
    : mHoopId(hoopId)
    , mFirst(std::move(first))
    , mSecond(std::move(second))
    , mIndex(index)
{
    UIF::assignReference(mBitmap, bitmap);
}

IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem::~CModelHoopListItem()
{
    UIF::dropReference(mText);
    UIF::dropReference(mBitmap);
}

UIF::IUIFTextProvider* IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText,
            static_cast<UIF::IUIFTextProvider*>(
                new UIF::CUIFSimpleTextProvider((mFirst + "\n" + mSecond).c_str(), true)));
    return mText;
}

IUIWinMsgBox::CModelSelectableHoops::CModelSelectableHoops(const PARI::CParameterPtr& ids, const std::string& names)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = names.find('/', start);
        parts.push_back(names.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::vector<std::int32_t> hoopIds;
    if (const PARI::CVariant* value = UICI::ParamReads::value(ids); value != nullptr && value->isIntVector())
        hoopIds = value->getIntVector();
    const auto last = EBYI::CMsgEBYSelectedVirtualHoop::getLastMessage();
    for (std::size_t i = 0; i < hoopIds.size(); ++i) {
        std::string first;
        std::string second;
        UIF::IUIFBitmapProvider* bitmap = nullptr;
        // An id without a name gets empty texts and no picture.
        if (i < parts.size() && !parts[i].empty()) {
            const std::string& name = parts[i];
            const std::size_t space = name.find(' ');
            const std::string image = name.substr(0, space);
            if (space != std::string::npos)
                second = name.substr(space + 1);
            first = image.substr(0, image.rfind('.'));
            constexpr std::string_view kPrefix = "HoopSelection";
            if (const std::size_t at = first.find(kPrefix); at != std::string::npos)
                first.erase(0, at + kPrefix.size());
            bitmap = openHoopImage(image);
        }
        auto* item = new CModelHoopListItem(hoopIds[i], first, second, static_cast<std::int32_t>(i), bitmap);
        item->addRef();
        mItems.push_back(item);
    }
    if (last) {
        for (CModelHoopListItem* item : mItems)
            if (item->getHoopId() == static_cast<std::int32_t>(last->getObjectId())) {
                select(item->getIndex());
                break;
            }
    }
}

IUIWinMsgBox::CModelSelectableHoops::~CModelSelectableHoops()
{
    for (CModelHoopListItem* item : mItems)
        item->release();
}

void IUIWinMsgBox::CModelSelectableHoops::select(std::int32_t index)
{
    mSelected = index;
    for (CModelHoopListItem* item : mItems)
        item->setSelected(item->getIndex() == index);
}

void IUIWinMsgBox::CModelSelectableHoops::setValue(float value)
{
    const auto index = static_cast<std::int32_t>(value);
    if (index == mSelected)
        return;
    select(index);
    notifyListeners();
}

UIF::CUIFPresentationModel* IUIWinMsgBox::CModelSelectableHoops::getItemModel(float value)
{
    const std::size_t index = value < 0.0F ? 0U : static_cast<std::size_t>(value);
    return index < mItems.size() ? mItems[index] : nullptr;
}

IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem* IUIWinMsgBox::CModelSelectableHoops::getSelectedItem() const
{
    if (mSelected < 0 || static_cast<std::size_t>(mSelected) >= mItems.size())
        return nullptr;
    return mItems[static_cast<std::size_t>(mSelected)];
}

// --- the serial number ---

IUIWinMsgBox::CSerialNumberHandler::CModelSerialNumber::CModelSerialNumber(
    CSerialNumberHandler* handler, std::int32_t entry)
    : mHandler(handler)
    , mEntry(entry)
{
}

IUIWinMsgBox::CSerialNumberHandler::CModelSerialNumber::~CModelSerialNumber() { UIF::dropReference(mProvider); }

UIF::IUIFTextProvider* IUIWinMsgBox::CSerialNumberHandler::CModelSerialNumber::getTextProvider()
{
    // A copy each time: a widget may still hold the previous text.
    const std::string text = textOfEntry(mHandler->getEntry(mEntry));
    UIF::dropReference(mProvider);
    UIF::assignReference(mProvider,
        static_cast<UIF::IUIFTextProvider*>(text.empty() ? new UIF::CUIFSimpleTextProvider("", false)
                                                         : new UIF::CUIFSimpleTextProvider(text.c_str(), true)));
    return mProvider;
}

bool IUIWinMsgBox::CSerialNumberHandler::CModelSerialNumber::isVisible()
{
    return mEntry == 0 || mHandler->isFirstEntryValid();
}

IUIWinMsgBox::CSerialNumberHandler::CActionEnterSerialNumber::CActionEnterSerialNumber(
    CSerialNumberHandler* handler, std::int32_t entry)
    : mHandler(handler)
    , mEntry(entry)
{
    if (mHandler == nullptr)
        TCSI::assertFailed(kSource, kNoHandlerLine);
}

void IUIWinMsgBox::CSerialNumberHandler::CActionEnterSerialNumber::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mHandler == nullptr)
        return;
    if (showMsgBox(kTypeNumeric, "", mHandler->getEntry(mEntry), nullptr, "") == kResultConfirmed)
        mHandler->commit();
    mHandler->notifyModels();
}

IUIWinMsgBox::CSerialNumberHandler::CSerialNumberHandler(IUIWinMsgBox* box)
    : mBox(box)
{
    const PARI::CParameterPtr stored = PARI::getParameter(PARI::ZEL_SERIAL_NUMBER);
    if (stored.hasValue())
        mFirst = PARI::CParameterPtr(stored->clone());
    else
        mFirst = PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER, new PARI::CVariant("")));
    mRepeated = PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER));
    for (std::int32_t entry = 0; entry < 2; ++entry)
        UIF::assignReference(mEntryModels[entry], new CModelSerialNumber(this, entry));
    UIF::assignReference(mErrorModel, new CModelError(this));
    UIF::assignReference(mOkModel, new CModelOk(this));
}

IUIWinMsgBox::CSerialNumberHandler::~CSerialNumberHandler()
{
    for (CModelSerialNumber*& model : mEntryModels)
        UIF::dropReference(model);
    UIF::dropReference(mErrorModel);
    UIF::dropReference(mOkModel);
}

bool IUIWinMsgBox::CSerialNumberHandler::isFirstEntryValid() const
{
    const PARI::CVariant* value = UICI::ParamReads::value(mFirst);
    if (value == nullptr)
        return false;
    if (value->isInt())
        return value->getInt() > kSerialMin;
    return value->isString() && value->getString().size() == 8;
}

bool IUIWinMsgBox::CSerialNumberHandler::validate()
{
    mError = kErrorNone;
    if (!mFirst.hasValue())
        return false;
    const PARI::CVariant* first = UICI::ParamReads::value(mFirst);
    if (first->isInt() && first->getInt() <= kSerialMin) {
        mError = kErrorTooShort;
        return false;
    }
    if (!mRepeated.hasValue())
        return false;
    const PARI::CVariant* repeated = UICI::ParamReads::value(mRepeated);
    if (!first->isInt() || !repeated->isInt())
        return false;
    if (first->getInt() != repeated->getInt()) {
        mError = kErrorDiffer;
        return false;
    }
    return true;
}

void IUIWinMsgBox::CSerialNumberHandler::commit()
{
    if (!validate())
        return;
    listenToParameter(PARI::ZEL_SERIAL_NUMBER, true);
    send(mFirst);
}

UIF::CUIFPresentationModel* IUIWinMsgBox::CSerialNumberHandler::getSerialNumberModel(std::int32_t entry) const
{
    return mEntryModels[entry == 0 ? 0 : 1];
}

IUIWinMsgBox::CSerialNumberHandler::CActionEnterSerialNumber*
IUIWinMsgBox::CSerialNumberHandler::createEnterSerialNumberAction(std::int32_t entry)
{
    return new CActionEnterSerialNumber(this, entry);
}

void IUIWinMsgBox::CSerialNumberHandler::notifyModels()
{
    mEntryModels[0]->notifyListeners();
    mEntryModels[1]->notifyListeners();
    mOkModel->notifyListeners();
    // The entry's check may have set or cleared the error the decks show.
    mErrorModel->notifyListeners();
}

void IUIWinMsgBox::CSerialNumberHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (message.getParameter().hasValue()) {
        mBox->close();
        return;
    }
    mError = kErrorNotStored;
    mErrorModel->notifyListeners();
}

// --- the parameter-editing action ---

IUIWinMsgBox::CActionChangeParam::CActionChangeParam(std::int32_t id, std::int32_t type)
    : mId(id)
    , mType(type)
{
}

IUIWinMsgBox::CActionChangeParam::~CActionChangeParam()
{
    UIF::dropReference(mAfterConfirm);
    UIF::dropReference(mAfterCancel);
}

void IUIWinMsgBox::CActionChangeParam::setAfterConfirmAction(UICI::IUIAction* action)
{
    UIF::assignReference(mAfterConfirm, action);
}

void IUIWinMsgBox::CActionChangeParam::setAfterCancelAction(UICI::IUIAction* action)
{
    UIF::assignReference(mAfterCancel, action);
}

bool IUIWinMsgBox::editParameter(
    std::int32_t id, std::int32_t type, PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender)
{
    const PARI::CParameterPtr current = PARI::getParameter(id);
    const PARI::CParameterPtr copy(current ? current->clone() : new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    if (showMsgBox(type, "", copy, nullptr, "") != kResultConfirmed)
        return false;
    sender.send(copy);
    return true;
}

void IUIWinMsgBox::CActionChangeParam::doAction(UICI::CUIConfirmationTokenPtr token)
{
    if (editParameter(mId, mType, *this)) {
        if (mAfterConfirm != nullptr)
            mAfterConfirm->doAction(token);
    } else if (mAfterCancel != nullptr) {
        mAfterCancel->doAction(token);
    }
}

} // namespace UICUtil
