/*
 * Builds the axes from a fixed list of names and keeps two kinds of raw pointers to them: typed
 * ones set at creation, and role pointers that the select methods move from one axis to another.
 * mAxes alone owns the axes, so these pointers hold until reset() replaces them. An axis that
 * could not be made leaves its pointers null, and the select methods work around the gap.
 */
#include "swc/swc/cswcaxisserver.h"

#include "swc/swc/cswcaxisfabricfeedx.h"
#include "swc/swc/cswcaxisfabricfeedy.h"
#include "swc/swc/cswcaxisneedlebarclutch.h"
#include "swc/swc/cswcaxisneedlepositionx.h"
#include "swc/swc/cswcaxisneedlepositiony.h"
#include "swc/swc/cswcaxispresserfootpressure.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcaxisupperfeedy.h"
#include "swc/swc/cswcaxisvsr.h"
#include "trace/tcsi/tcsiassert.h"

namespace SWC {

namespace {

    // Gives null when the creator made another class than the name says; the axis is then still
    // owned by mAxes but has no typed pointer.
    template <class T> T* as(CSwcLogicalAxis* axis) { return dynamic_cast<T*>(axis); }

} // namespace

const std::vector<std::string>& CSwcAxisServer::getAxisClassNames()
{
    // The order here is the order of creation. A new axis needs its name here, a branch in
    // createAxis() and one in create().
    static const std::vector<std::string> names { "CSwcLogicalAxis", "CSwcAxisNeedlePositionX",
        "CSwcAxisNeedlePositionY", "CSwcAxisFabricFeedX", "CSwcAxisFabricFeedY", "CSwcAxisVSR",
        "CSwcAxisNeedleBarClutch", "CSwcAxisThreadTension", "CSwcAxisPresserFootPressure", "CSwcAxisUpperFeedY" };
    return names;
}

std::unique_ptr<CSwcLogicalAxis> CSwcAxisServer::createAxis(const std::string& className)
{
    // The name lives as long as the process: the table's entry.
    for (const std::string& name : getAxisClassNames()) {
        if (name != className)
            continue;
        const char* n = name.c_str();
        if (name == "CSwcLogicalAxis")
            return std::make_unique<CSwcLogicalAxis>(n);
        if (name == "CSwcAxisNeedlePositionX")
            return std::make_unique<CSwcAxisNeedlePositionX>(n);
        if (name == "CSwcAxisNeedlePositionY")
            return std::make_unique<CSwcAxisNeedlePositionY>(n);
        if (name == "CSwcAxisFabricFeedX")
            return std::make_unique<CSwcAxisFabricFeedX>(n);
        if (name == "CSwcAxisFabricFeedY")
            return std::make_unique<CSwcAxisFabricFeedY>(n);
        if (name == "CSwcAxisVSR")
            return std::make_unique<CSwcAxisVSR>(n);
        if (name == "CSwcAxisNeedleBarClutch")
            return std::make_unique<CSwcAxisNeedleBarClutch>(n);
        if (name == "CSwcAxisThreadTension")
            return std::make_unique<CSwcAxisThreadTension>(n);
        if (name == "CSwcAxisPresserFootPressure")
            return std::make_unique<CSwcAxisPresserFootPressure>(n);
        if (name == "CSwcAxisUpperFeedY")
            return std::make_unique<CSwcAxisUpperFeedY>(n);
    }
    // A name outside the table gives null, which create() reports as a failed assertion.
    return nullptr;
}

CSwcAxisServer::CSwcAxisServer(CCreator creator)
    : mCreator(std::move(creator))
{
    create();
}

// The temporary builds the new axes with a copy of the creator before the assignment destroys the
// old ones, so both sets exist for a moment. Pointers fetched from the getters earlier dangle
// afterwards and must be fetched again.
void CSwcAxisServer::reset() { *this = CSwcAxisServer(mCreator); }

void CSwcAxisServer::create()
{
    for (const std::string& name : getAxisClassNames()) {
        // Calling an empty std::function would throw, so an empty creator counts as one that makes
        // nothing.
        std::unique_ptr<CSwcLogicalAxis> axis = mCreator ? mCreator(name) : nullptr;
        if (axis == nullptr) {
            TCSI::assertFailed("swc/cswcaxisserver", __LINE__);
            continue;
        }
        // The raw pointer is taken before the move, which leaves the unique_ptr null.
        CSwcLogicalAxis* made = axis.get();
        mAxes.push_back(std::move(axis));
        if (name == "CSwcLogicalAxis")
            mLogicalAxis = made;
        else if (name == "CSwcAxisNeedlePositionX")
            mNeedlePositionX = as<CSwcAxisNeedlePositionX>(made);
        else if (name == "CSwcAxisNeedlePositionY")
            mNeedlePositionY = as<CSwcAxisNeedlePositionY>(made);
        else if (name == "CSwcAxisFabricFeedX")
            mFabricFeedX = as<CSwcAxisFabricFeedX>(made);
        else if (name == "CSwcAxisFabricFeedY")
            mFabricFeedY = as<CSwcAxisFabricFeedY>(made);
        else if (name == "CSwcAxisVSR")
            mVSR = as<CSwcAxisVSR>(made);
        else if (name == "CSwcAxisNeedleBarClutch")
            mNeedleBarClutch = as<CSwcAxisNeedleBarClutch>(made);
        else if (name == "CSwcAxisThreadTension")
            mThreadTension = as<CSwcAxisThreadTension>(made);
        else if (name == "CSwcAxisPresserFootPressure")
            mPresserFootPressure = as<CSwcAxisPresserFootPressure>(made);
        else if (name == "CSwcAxisUpperFeedY")
            mUpperFeedY = as<CSwcAxisUpperFeedY>(made);
    }
    // The roles are copied from the typed pointers, so they can only be set after the loop. The
    // zero range comes last because it goes to the axis in the fabric feed X role.
    selectPositionAndClutchRoles();
    if (mFabricFeedX != nullptr)
        mFabricFeedXRole = mFabricFeedX;
    if (mFabricFeedY != nullptr)
        mFabricFeedYRole = mFabricFeedY;
    sendZeroFabricFeedXRange();
}

// A missing axis leaves its role as it was, rather than setting it to null.
void CSwcAxisServer::selectPositionAndClutchRoles()
{
    if (mNeedlePositionX != nullptr)
        mNeedlePositionXRole = mNeedlePositionX;
    if (mNeedlePositionY != nullptr)
        mNeedlePositionYRole = mNeedlePositionY;
    if (mNeedleBarClutch != nullptr)
        mNeedleBarClutchRole = mNeedleBarClutch;
}

void CSwcAxisServer::sendZeroFabricFeedXRange()
{
    if (mLogicalAxis == nullptr || mFabricFeedXRole == nullptr)
        return;
    mFabricFeedXRole->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
    mFabricFeedXRole->doSendMaxTraversingRange();
}

// Without the regulator the Y role keeps its former axis, but the other roles and the zero range
// have been renewed by then. The X role is not changed here.
bool CSwcAxisServer::selectAxesForVSRModes()
{
    selectPositionAndClutchRoles();
    sendZeroFabricFeedXRange();
    if (mVSR == nullptr)
        return false;
    mFabricFeedYRole = mVSR;
    return true;
}

// The X role is set before the zero range is sent, so that the range reaches the axis now in that
// role. On false the Y role is unchanged.
bool CSwcAxisServer::selectAxesForSewing()
{
    selectPositionAndClutchRoles();
    if (mFabricFeedX != nullptr)
        mFabricFeedXRole = mFabricFeedX;
    sendZeroFabricFeedXRange();
    if (mFabricFeedY == nullptr)
        return false;
    mFabricFeedYRole = mFabricFeedY;
    return true;
}

// The setting is kept by the axes and not by the server, so axes made by a later reset() have to
// be given it again.
void CSwcAxisServer::setOnAllAxes(bool notifyDifferentRangeOnly)
{
    for (const auto& axis : mAxes)
        axis->setNotifyDifferentMaxTraversingRangeOnly(notifyDifferentRangeOnly);
}

} // namespace SWC
