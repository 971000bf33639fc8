#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"

#include "peg/PegScreen.h"
#include "peg/PegSine.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicutil/uicutilvalues.h"

#include <algorithm>

namespace UICSrc {

namespace {

    constexpr const char* kSource = "cuicsrcmodelvsrdirection";

    void requireMap(const UICI::CUIParameters* parameters, int line)
    {
        if (parameters == nullptr)
            TCSI::assertFailed(kSource, line);
    }

    // Takes the adapter of the id, one reference and the listener's place.
    void follow(UICI::CUIParameters* parameters, std::int32_t id, UICI::CUIParamAdapter*& held,
        UIF::CUIFModelCB* listener)
    {
        if (held == nullptr && parameters != nullptr)
            UIF::listenTo(held, parameters->getParamAdapter(id), listener);
    }

    void dot(PegScreen& screen, int x, int y, std::uint32_t colour)
    {
        screen.ellipse(PegRect(x - 3, y - 3, x + 3, y + 3), PegColor(colour, colour, PegColor::fill), 1);
    }

} // namespace

void CUICSrcModelVSRDirection::CAngleDrawer::drawDirect(PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr || thing == nullptr || mModel == nullptr)
        return;
    const PegRect& r = thing->outerRect();
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // Folded before it becomes an integer: a remote value of any size is
    // still a direction.
    const int degrees = UICUtil::foldedDegrees(mModel->getValue());
    const int radius = std::min(r.right - r.left + 1, r.bottom - r.top + 1) / 2 - 4;
    const int ex = cx + pegCos(degrees) * radius / 1024;
    const int ey = cy - pegSin(degrees) * radius / 1024;
    screen->line(cx, cy, ex, ey, PegColor(kLineColour, kLineColour, PegColor::noFill), 1);
    dot(*screen, cx, cy, kCentreColour);
    dot(*screen, ex, ey, kEndColour);
}

CUICSrcModelVSRDirection::CUICSrcModelVSRDirection(UICI::CUIParameters* parameters, std::int32_t instance)
    : mInstance(instance)
    , mParameters(parameters)
{
    requireMap(parameters, __LINE__);
}

CUICSrcModelVSRDirection::~CUICSrcModelVSRDirection()
{
    UIF::stopListening(mAdapter, this);
    if (mDrawer != nullptr)
        mDrawer->detach();
    UIF::dropReference(mDrawer);
}

bool CUICSrcModelVSRDirection::create()
{
    mSelf.take(*this);
    follow(mParameters, getParameterId(), mAdapter, this);
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CAngleDrawer(this));
    return true;
}

void CUICSrcModelVSRDirection::terminate()
{
    UIF::stopListening(mAdapter, this);
    if (mDrawer != nullptr)
        mDrawer->detach();
    UIF::dropReference(mDrawer);
    mSelf.drop(*this);
}

float CUICSrcModelVSRDirection::getValue() { return mAdapter != nullptr ? mAdapter->getValue() : 0.0F; }

float CUICSrcModelVSRDirection::getMax() { return mAdapter != nullptr ? mAdapter->getMax() : 0.0F; }

float CUICSrcModelVSRDirection::getMin() { return mAdapter != nullptr ? mAdapter->getMin() : 0.0F; }

CUICSrcModelFootControlPosition::CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    requireMap(parameters, __LINE__);
}

CUICSrcModelFootControlPosition::~CUICSrcModelFootControlPosition() { UIF::stopListening(mAdapter, this); }

bool CUICSrcModelFootControlPosition::create()
{
    mSelf.take(*this);
    return true;
}

void CUICSrcModelFootControlPosition::initialize(UICI::CUIConfirmationTokenPtr)
{
    follow(mParameters, kFootControlPosition, mAdapter, this);
}

void CUICSrcModelFootControlPosition::deinitialize(UICI::CUIConfirmationTokenPtr)
{
    UIF::stopListening(mAdapter, this);
}

void CUICSrcModelFootControlPosition::terminate()
{
    UIF::stopListening(mAdapter, this);
    mSelf.drop(*this);
}

float CUICSrcModelFootControlPosition::getValue()
{
    if (mAdapter == nullptr)
        return 0.0F;
    const float value = mAdapter->getValue();
    return value >= 0.0F ? value : 0.0F;
}

float CUICSrcModelFootControlPosition::getMax() { return mAdapter != nullptr ? mAdapter->getMax() : 0.0F; }

UIF::IUIFTextProvider* CUICSrcModelFootControlPosition::getTextProvider()
{
    return mAdapter != nullptr && mAdapter->getValue() >= 0.0F ? mAdapter->getTextProvider() : nullptr;
}

CUICSrcModelFootControlKickBack::CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    requireMap(parameters, __LINE__);
}

CUICSrcModelFootControlKickBack::~CUICSrcModelFootControlKickBack() { UIF::stopListening(mAdapter, this); }

bool CUICSrcModelFootControlKickBack::create()
{
    mSelf.take(*this);
    return true;
}

void CUICSrcModelFootControlKickBack::initialize(UICI::CUIConfirmationTokenPtr)
{
    follow(mParameters, CUICSrcModelFootControlPosition::kFootControlPosition, mAdapter, this);
}

void CUICSrcModelFootControlKickBack::deinitialize(UICI::CUIConfirmationTokenPtr)
{
    UIF::stopListening(mAdapter, this);
}

void CUICSrcModelFootControlKickBack::terminate()
{
    UIF::stopListening(mAdapter, this);
    mSelf.drop(*this);
}

bool CUICSrcModelFootControlKickBack::isSelected() { return mAdapter != nullptr && mAdapter->getValue() < 0.0F; }

} // namespace UICSrc
