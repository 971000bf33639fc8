/*
 * Turns parameter requests and service test commands into calls on the connected clients, and
 * publishes the resulting values. VSR_MODE is listened to from construction on, the
 * securing-stitch switch only after startSecuringStitches(), and test commands only after start().
 * stop() takes back what the two start methods set up, guided by the flags they leave. A request
 * that is taken is sent on again as the answer, after the clients have been told.
 */
#include "asl/asl/caslparameterhandler.h"

#include "asl/asl/ifootmodeclient.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace ASL {

CASLParameterHandler::CASLParameterHandler()
{
    listenToParameter(PARI::VSR_MODE, true);
    // Test commands are wanted only between start() and stop(), so the receiver leaves the channel
    // until then.
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::detachFromChannel();
}

void CASLParameterHandler::connect(IFootModeClient* manager, IShotModeClient* sensorData, IShotModeClient* sewing)
{
    mManager = manager;
    mSensorData = sensorData;
    mSewing = sewing;
}

void CASLParameterHandler::start(SYMI::CConfirmationTokenPtr token)
{
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::attachToChannel();
    mActive = true;
    // Nothing is left pending here, so the token is given back at once.
    token.reset();
}

void CASLParameterHandler::startSecuringStitches(SYMI::CConfirmationTokenPtr token)
{
    listenToParameter(PARI::VSR_INSERT_SECURING_STITCHES, true);
    mListeningToSecuring = true;
    mActive = true;
    token.reset();
}

void CASLParameterHandler::stop(SYMI::CConfirmationTokenPtr token)
{
    // A stop without a start, or a second one, only gives the token back.
    if (mActive) {
        if (mShotModePublished) {
            // This parameter carries an id but no value, unlike the ones publishBool() sends.
            send(PARI::CParameterPtr(new PARI::CParameter(PARI::VSR_SHOTMODE_IS_ENABLED)));
            mShotModePublished = false;
        }
        if (mListeningToSecuring) {
            listenToParameter(PARI::VSR_INSERT_SECURING_STITCHES, false);
            mListeningToSecuring = false;
        }
        SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::detachFromChannel();
        mActive = false;
    }
    token.reset();
}

void CASLParameterHandler::publishBool(std::int32_t id, bool value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CASLParameterHandler::publishShotMode()
{
    // Without a sewing client the shot mode counts as off.
    const bool shotMode = mSewing != nullptr && mSewing->getShotMode();
    publishBool(PARI::VSR_SHOTMODE_IS_ENABLED, shotMode);
    if (mSensorData != nullptr)
        mSensorData->setShotMode(shotMode);
    mShotModePublished = true;
}

void CASLParameterHandler::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr& requested = message.getParameter();
    if (!requested || !requested.hasValue())
        return;
    PARI::CVariant* value = requested->getValue(PARI::LAYER_TEMP);
    if (value == nullptr)
        return;
    switch (requested->getId()) {
    case PARI::VSR_INSERT_SECURING_STITCHES:
        // A request from outside may hold any value: only a flag is taken.
        if (!value->convertsTo(PARI::BOOL))
            return;
        if (mSewing != nullptr)
            mSewing->setInsertSecuringStitches(value->getBool());
        send(requested);
        break;
    case PARI::VSR_MODE: {
        if (!value->isNumeric())
            return;
        // Stored before the manager is called below, so that getMode() already gives the new mode
        // during sendRange().
        mMode = value->getInt();
        // Modes 2 and 3 switch the shot mode on, other numbers switch it off: a request for 3
        // publishes true, one for 1 publishes false.
        const bool shotMode = mMode == 2 || mMode == 3;
        if (mSewing != nullptr)
            mSewing->setShotMode(shotMode);
        if (mSensorData != nullptr)
            mSensorData->setShotMode(shotMode);
        publishBool(PARI::VSR_SHOTMODE_IS_ENABLED, shotMode);
        if (mManager != nullptr)
            mManager->sendRange();
        // The answer goes out last; a value that is not numeric has returned above and gets none.
        send(requested);
        break;
    }
    default:
        break;
    }
}

void CASLParameterHandler::onMessage(const SRCI::CMsgSRCTestCommand& message)
{
    // The sensor test is the stitch-regulator step's alone: another step's
    // test (a motor's, say) must not end with the sensor's verdict, and a
    // Stop starts nothing.
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    // Only the sub mode decides below: a Start or Step in sub mode 50 requests the test, the same
    // command in 49 does nothing.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    const std::int32_t command = message.getCommand();
    const bool startOrStep = command == SRCI::CMsgSRCTestCommand::eStart || command == SRCI::CMsgSRCTestCommand::eStep;
    if (mManager != nullptr && startOrStep && subMode == kSensorTestSubMode)
        mManager->requestSensorTestStart();
}

} // namespace ASL
