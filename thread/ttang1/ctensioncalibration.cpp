/*
 * Holds the stored calibration configuration together with the regulation it drives, and switches
 * that regulation into and out of calibration. Loading fills the configuration through describe(),
 * after which readFrom() passes the command list to the regulation. Mode messages reach the app
 * object, which works on the regulation by reference and so must not outlive the configuration.
 */
#include "thread/ttang1/ctensioncalibration.h"

#include "persistence/plai/ipersistencemgr.h"
#include "thread/ttang1/cregulation.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

namespace TTANG1 {

CConfiguration::CConfiguration(OMThread* thread, std::uint16_t objectId)
    : mObjectId(objectId)
    , mThread(thread)
    , mFactory(this, thread)
    , mRegulation(std::make_unique<CRegulation>(thread))
{
}

CConfiguration::~CConfiguration()
{
    // The regulation ends first: no command runs once the list is gone.
    mRegulation.reset();
    // The list is held by a raw pointer and owned here; deleting null is harmless when nothing was
    // read.
    delete mCommands;
}

void CConfiguration::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute regulation("Regulation", mRegulation.get());
    sink.addComplexAttribute(regulation);
    SERI::CComplexAttribute commands("RegulationCommands", &mCommands, &mFactory);
    sink.addComplexAttribute(commands);
}

void CConfiguration::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::readFrom(streamer);
    // Has to follow the base class read, which is what sets mCommands.
    mRegulation->setCommandCollection(mCommands);
}

TPointWeights CConfiguration::getPointWeights() const
{
    return mCommands != nullptr ? mCommands->getPointWeights() : TPointWeights { -1.0F, -1.0F, -1.0F };
}

CTensionCalibrationApp::CTensionCalibrationApp(CConfiguration& configuration)
    : mConfiguration(configuration)
    , mRegulation(*configuration.getRegulation())
{
}

void CTensionCalibrationApp::onMessage(const MACI::CMsgMACSystemModeChanged&)
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    // The mode is taken from the last stored system mode, not from the message. Any sub mode other
    // than 127 leaves calibration.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (subMode == kCalibrateThreadTension)
        enter();
    else
        leave();
}

void CTensionCalibrationApp::onMessage(const TTAI::CMsgTTASetApparatusMode& message)
{
    // Values other than 0 and 1 change nothing.
    if (message.mMode == 1)
        enter();
    else if (message.mMode == 0)
        leave();
}

void CTensionCalibrationApp::enter()
{
    mApparatusActive = true;
    mRegulation.setCalibrationActive();
    mSubModeEntered = true;
    mRegulation.enterCalibrationSubMode();
}

void CTensionCalibrationApp::leave()
{
    // Also when the mode was never entered.
    mSubModeEntered = false;
    mRegulation.leaveCalibrationSubMode();
    mApparatusActive = false;
    mRegulation.clearCalibrationActive();
}

CTensionCalibration::CTensionCalibration(OMThread* thread)
    : mThread(thread)
{
}

CTensionCalibration::~CTensionCalibration()
{
    // The app refers to the configuration and its regulation, so it goes first.
    mApp.reset();
    mConfiguration.reset();
}

void CTensionCalibration::createConfiguration()
{
    mConfiguration = std::make_unique<CConfiguration>(mThread, 1);
    mApp = std::make_unique<CTensionCalibrationApp>(*mConfiguration);
}

bool CTensionCalibration::isConfigurationLoaded()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Each call loads the object again, provided that a configuration and a persistence manager
    // exist.
    return mConfiguration != nullptr && persistence != nullptr && persistence->loadObject(*mConfiguration);
}

TPointWeights CTensionCalibration::getApparatusWeights() const
{
    return mConfiguration != nullptr ? mConfiguration->getPointWeights() : TPointWeights { -1.0F, -1.0F, -1.0F };
}

} // namespace TTANG1
