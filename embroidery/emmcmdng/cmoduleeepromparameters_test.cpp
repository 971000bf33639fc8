#include "embroidery/emmcmdng/cmoduleeepromparameters.h"

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/ceepromparameter.h"
#include "embroidery/emmcmdng/cebyhoopng.h"
#include "embroidery/emmcmdng/cebyhoopstate.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/cgetebyhooptype.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/cstubhoop.h"
#include "machine/ccvi/cconditionitems.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EMMCmdNG::CEbyModule;
using EMMCmdNG::CModuleEepromParameters;
using ::testing::ElementsAre;

// A hoop whose key, start point and centre the test sets; it keeps the
// module codes it is told.
class CModuleHoop : public EmbroideryTest::CStubHoop {
public:
    std::uint16_t getHoopType() override { return key; }
    std::int32_t getStartPointX() override { return startX; }
    std::int32_t getStartPointY() override { return startY; }
    std::int32_t getHoopCentreX() override { return centreX; }
    std::int32_t getHoopCentreY() override { return centreY; }
    void onModuleHoopCode(std::int32_t code) override { codes.push_back(code); }

    std::uint16_t key = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    std::vector<std::int32_t> codes;
};

// Every request to the module and every published value and error code.
class CModuleLog : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CModuleLog()
    {
        EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver::setDirectCall(true);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::setDirectCall(true);
        for (PARI::PARAM_ID id : { PARI::EBY_MODULE_CORRECTION_OFFSET_X, PARI::EBY_MODULE_CORRECTION_OFFSET_Y,
                 PARI::EBY_MODULE_PURCHASE_DATE, PARI::EBY_MODULE_SERIAL_NUMBER, PARI::EBY_MODULE_TIME_POWER_ON })
            listenToParameter(id, true);
    }
    void onMessage(const EBYI::CMsgEBYSendData& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        frames.push_back(message.getDataToSend());
    }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr& parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        std::lock_guard<std::mutex> lock(mMutex);
        values.push_back(std::string(PARI::getParameterName(parameter->getId())) + "="
            + (value->isString() ? value->getString() : std::to_string(value->getInt())));
    }

    std::mutex mMutex;
    std::vector<std::string> frames;
    std::vector<std::string> values;
};

class CTestEepromParameters : public CModuleEepromParameters {
public:
    void add(const std::string& name, std::int32_t address, std::uint32_t length)
    {
        auto* entry = new EMMCmd::CEepromParameter();
        entry->mId = address;
        entry->mType = "int";
        entry->mDataLength = length;
        parameters()[name] = entry;
    }
    void answer(const std::string& bytes)
    {
        EBYI::CMsgEBYReceiveData message;
        message.mSenderId = getRequestId();
        message.mDataReceived = bytes;
        onMsgEBYReceiveData(message);
    }
};

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

class ModuleModelTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        PARI::resetLatestValues();
        EMMCmd::CDriveSpeedParameters::deleteInstance();
        HGD::CHoopMgr::resetInstance();
        EBYI::IEbyHoop::setInstance(&mHoop);
        addHoop(12, "Midi");
        addHoop(13, "Jumbo");
        mSavedMaxX = CEbyModule::getInstance().mMaxModuleCoordX;
        mSavedExchangeX = CEbyModule::getInstance().mModuleExchangePosX;
    }
    void TearDown() override
    {
        EBYI::IEbyHoop::clearInstance(&mHoop);
        HGD::CHoopMgr::resetInstance();
        CEbyModule::getInstance().mMaxModuleCoordX = mSavedMaxX;
        CEbyModule::getInstance().mModuleExchangePosX = mSavedExchangeX;
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
    }
    void addHoop(std::uint16_t key, const char* name)
    {
        HGD::CHoop hoop;
        hoop.setObjectId(key);
        hoop.setHoopName(name);
        mStore.put(hoop);
    }
    std::vector<std::string> errorTraces()
    {
        std::vector<std::string> out;
        for (const std::string& record : traces->records)
            if (record.find("ERR") != std::string::npos || record.find("Error code") != std::string::npos
                || record.find("Hoop detection") != std::string::npos || record.find("eProtocol") != std::string::npos)
                out.push_back(record);
        return out;
    }

    HGD::test::CHoopStore mStore;
    CModuleHoop mHoop;
    std::int32_t mSavedMaxX = 0;
    std::int32_t mSavedExchangeX = 0;
};

TEST_F(ModuleModelTest, ConversionIsNudgedByOneUnitIntoTheModuleRange)
{
    CEbyModule& module = CEbyModule::getInstance();
    module.mMaxModuleCoordX = 100;
    module.mModuleExchangePosX = 50;
    mHoop.startX = 0;
    // Rx + exchange - x: -1 becomes 0, max + 2 becomes max + 1, inside stays.
    const std::pair<std::int32_t, std::int32_t> cases[] = { { 51, 0 }, { -52, 101 }, { 10, 40 }, { 50, 0 } };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(module.toModuleX(x), expected) << x;
    mHoop.centreX = 20;
    // The hoop spans machine 0..40: module 50..10.
    EXPECT_TRUE(module.isOffsetXAllowed(50));
    EXPECT_FALSE(module.isOffsetXAllowed(51));
    EXPECT_TRUE(module.isOffsetXAllowed(-10));
    EXPECT_FALSE(module.isOffsetXAllowed(-11));
}

TEST_F(ModuleModelTest, ModuleErrorCodesHaveTheirTexts)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        { 1000, "ERR_RAMPCHK_SHIFT_TOO_SMALL: Selected movement was too small" },
        { 1013, "ERR_POS_OUT_OF_RANGE: Received coordinates are out of range" },
        { 1019, "ERR_ILLEGAL_CHECKSUM: Illegal checksum" },
        { 65535, "ERR_UNDEF: Undefined error" },
        { 999, "Error code missing" },
        { 1020, "Error code missing" },
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(CEbyModule::getModuleErrorText(code), text) << code;
    CEbyModule::getInstance().traceModuleError(0);
    EXPECT_TRUE(errorTraces().empty());
}

TEST_F(ModuleModelTest, CorrectionCodesEncodeSignAndValidity)
{
    EXPECT_EQ(CModuleEepromParameters::encodeOffset(-5), 23);
    EXPECT_EQ(CModuleEepromParameters::encodeOffset(5), 21);
    EXPECT_EQ(CModuleEepromParameters::encodeOffset(64), 0);
    EXPECT_EQ(CModuleEepromParameters::encodeOffset(-64), 0);
    for (std::int32_t a : { -63, -1, 0, 1, 63 })
        EXPECT_EQ(CModuleEepromParameters::decodeOffset(CModuleEepromParameters::encodeOffset(a)), a);
    EXPECT_FALSE(CModuleEepromParameters::decodeOffset(0).has_value());
}

TEST_F(ModuleModelTest, WritingAnOffsetSendsEveryGroupsCodeWithTheirCheckByte)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        CModuleLog log;
        CTestEepromParameters parameters;
        parameters.add("EBY_MODULE_CORRECTION_OFFSET_X", 6, 4);
        mHoop.key = 12; // Midi, group 2
        ASSERT_TRUE(parameters.writeParameter("EBY_MODULE_CORRECTION_OFFSET_X", -5));
        ASSERT_EQ(log.frames.size(), 1U);
        EXPECT_EQ(log.frames[0], bytes({ 'E', 6, 0, 0, 23, 0, 23 }));
        EXPECT_EQ(parameters.getGroups()[2].mCodeX, 23);

        // Without a known hoop nothing is sent.
        mHoop.key = 99;
        parameters.writeParameter("EBY_MODULE_CORRECTION_OFFSET_X", 3);
        EXPECT_EQ(log.frames.size(), 1U);
    });
}

TEST_F(ModuleModelTest, DataAnswersArePublishedByTheRequestedParameter)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        CModuleLog log;
        CTestEepromParameters parameters;
        parameters.add("EBY_MODULE_PURCHASE_DATE", 3, 6);
        parameters.add("EBY_MODULE_CORRECTION_OFFSET_X", 6, 4);
        mHoop.key = 13; // Jumbo, group 0

        ASSERT_TRUE(parameters.readParameter("EBY_MODULE_PURCHASE_DATE"));
        EXPECT_EQ(log.frames.back(), bytes({ 'L', 3 }));
        parameters.answer(bytes({ 0x06, 'l', 3, 1, 2, 0, 3, 2, 4, 1 ^ 2 ^ 0 ^ 3 ^ 2 ^ 4 }));
        parameters.answer(bytes({ 0x06, 'l', 3, 0xFF, 0xFF, 0, 0, 0, 0, 0 }));
        // Code 0 (invalid) for group 0 publishes offset 0.
        parameters.readParameter("EBY_MODULE_CORRECTION_OFFSET_X");
        parameters.answer(bytes({ 0x06, 'l', 6, 0, 9, 23, 0, 9 ^ 23 }));
        parameters.answer(bytes({ 0x06, 'l', 6, 21, 9, 23, 0, 9 ^ 23 ^ 21 }));
        EXPECT_THAT(log.values,
            ElementsAre("EBY_MODULE_PURCHASE_DATE=12.03.24",
                "EBY_MODULE_PURCHASE_DATE=", "EBY_MODULE_CORRECTION_OFFSET_X=0", "EBY_MODULE_CORRECTION_OFFSET_X=5"));
        EXPECT_EQ(parameters.getGroups()[2].mCodeX, 23);
    });
}

TEST_F(ModuleModelTest, TimesAreReadInMinutesAndAConfirmedWritePublishesTheValueAgain)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        CModuleLog log;
        CTestEepromParameters parameters;
        parameters.add("EBY_MODULE_TIME_POWER_ON", 9, 4);
        parameters.readParameter("EBY_MODULE_TIME_POWER_ON");
        // 3630 s and 3629 s: the minutes are rounded half up.
        parameters.answer(bytes({ 0x06, 'l', 9, 0, 0, 0x0E, 0x2E, 0x0E ^ 0x2E }));
        parameters.answer(bytes({ 0x06, 'l', 9, 0, 0, 0x0E, 0x2D, 0x0E ^ 0x2D }));
        ASSERT_TRUE(parameters.writeParameter("EBY_MODULE_TIME_POWER_ON", 0x01020304));
        EXPECT_EQ(log.frames.back(), bytes({ 'E', 9, 1, 2, 3, 4, 1 ^ 2 ^ 3 ^ 4 }));
        parameters.answer(bytes({ 0x06, 'e', 0, 0 }));
        EXPECT_THAT(log.values,
            ElementsAre("EBY_MODULE_TIME_POWER_ON=61", "EBY_MODULE_TIME_POWER_ON=60", "EBY_MODULE_TIME_POWER_ON=60"));
    });
}

TEST_F(ModuleModelTest, BrokenAnswersPublishTheirErrorCodes)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        CModuleLog log;
        CTestEepromParameters parameters;
        parameters.add("EBY_MODULE_SERIAL_NUMBER", 1, 4);
        parameters.readParameter("EBY_MODULE_SERIAL_NUMBER");
        const std::pair<std::string, std::int32_t> cases[] = {
            { bytes({ 0x15 }), 3 },
            { bytes({ 0x06, 'l', 1, '1', '2', 0 }), 2 },
            { bytes({ 0x06, 'x', 0, 0 }), 8 },
            { bytes({ 0x06 }), 8 },
            { "", 3 },
        };
        for (const auto& [answer, code] : cases) {
            parameters.answer(answer);
            const auto last = EBYI::CMsgEBYErrorCode::getLastMessage();
            ASSERT_TRUE(last) << code;
            EXPECT_EQ(last->getErrorCode(), code);
        }
        EXPECT_TRUE(log.values.empty());
        // A status answer with a module error traces its text.
        parameters.answer(bytes({ 0x06, 'e', 0x03, 0xF5 }));
        EXPECT_THAT(errorTraces(), ::testing::Contains(::testing::HasSubstr("ERR_POS_OUT_OF_RANGE")));
    });
}

TEST_F(ModuleModelTest, ExtendedHoopTypeWithMixedMagnetsUsesNoHoop)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        CModuleLog log;
        auto* parameters = new CTestEepromParameters();
        EMMCmd::IModuleEepromParameters::setInstance(parameters);
        EMMCmdNG::CGetExtEbyHoopType query;
        query.requestHoopType();
        EXPECT_EQ(log.frames.back(), "K");
        const std::int32_t id = query.getLastSequenceNumber();
        EXPECT_EQ(query.evaluateResponse(bytes({ 'k', 0x03, 0x04 }), id), 0);
        EXPECT_EQ(query.evaluateResponse(bytes({ 'k', 0x03, 0x02 }), id), 0);
        EXPECT_EQ(query.evaluateResponse(bytes({ 'k', 0x03, 0x02 }), id + 1), 2);
        EXPECT_EQ(query.evaluateResponse(bytes({ 'f', 0x03, 0x02 }), id), 1);
        EXPECT_THAT(mHoop.codes, ElementsAre(0, 0x23));
        EXPECT_THAT(
            errorTraces(), ElementsAre(::testing::HasSubstr("Hoop detection failed. Magnets have different polarity")));
        // Only the change to 0x23 publishes the offsets.
        EXPECT_EQ(log.values.size(), 2U);
        EMMCmd::IModuleEepromParameters::removeInstance();
    });
}

TEST_F(ModuleModelTest, HoopChangeReportsWithinTheHoldTimeStartTheTimerOnce)
{
    // Receivers belong to a thread of the thread manager.
    runOn(worker, [&] {
        EMMCmdNG::CEbyHoopState& state = EMMCmdNG::CEbyHoopState::getInstance();
        const std::int32_t attach = CCVI::getConditionItemId("AttachEmbroideryHoop");
        CCVI::CMsgCCVConditionItemStateChanged report(attach, true, false);
        state.onMessage(report);
        EXPECT_TRUE(state.isChanging());
        EXPECT_TRUE(state.isArmed());
        // A second start of an armed timer would assert.
        state.onMessage(report);
        EXPECT_TRUE(traces->assertions.empty());
        state.onMessage(MSGI::CMsgTimer());
        EXPECT_FALSE(state.isChanging());
        EMMCmdNG::CEbyHoopState::release();
    });
}

TEST_F(ModuleModelTest, OnlyTheZudavarevHoopsKeepTheirConditionFulfilled)
{
    for (const char* name :
        { "Jumbo", "Maxi", "Oval", "L-FA", "ClampM", "ClampS", "ClampMB", "Mega", "Midi", "Mag-L", "Mag-MB", "Mag-M" })
        EXPECT_TRUE(EMMCmdNG::CEbyHoopNG::isZudavarevHoopName(name)) << name;
    for (const char* name : { "JumboXL", "Medium", "Small", "", "jumbo" })
        EXPECT_FALSE(EMMCmdNG::CEbyHoopNG::isZudavarevHoopName(name)) << name;
    const std::int32_t item = CCVI::getConditionItemId("EmbroideryValidZudavarevHoop");
    EBYI::IEbyHoop::clearInstance(&mHoop);
    {
        EMMCmdNG::CEbyHoopNG hoop;
        // Never reported counts as fulfilled; without a hoop it is not.
        hoop.updateHoopConditions();
        EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(item));
    }
    EBYI::IEbyHoop::setInstance(&mHoop);
    CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
}

} // namespace
