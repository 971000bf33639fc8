#include "messaging/cmdi/ccmdcomposite.h"

#include "messaging/cmdi/cmdiassert.h"

#include <algorithm>

namespace CMDI {

void CCmdComposite::readFrom(SERI::IInputStreamer& streamer)
{
    releaseBindings();
    mCurrent = nullptr;
    mCommands.clear();
    streamAttributes(streamer);
}

void CCmdComposite::doExecute()
{
    if (mCommands.empty()) {
        mCurrent = nullptr;
        notifySuccessful();
        return;
    }
    mCurrent = mCommands[0];
    mCurrent->execute(this);
}

void CCmdComposite::onSuccessful()
{
    // A child's report still on its way when the sequence was cancelled
    // must not start the next child.
    if (!isRunning())
        return;
    const auto& items = mCommands.items();
    const auto found = std::find(items.begin(), items.end(), mCurrent);
    if (found == items.end()) {
        reportAssertion("ccmdcomposite", 143);
        notifyFailed();
        return;
    }
    if (found + 1 == items.end()) {
        mCurrent = nullptr;
        notifySuccessful();
        return;
    }
    mCurrent = *(found + 1);
    mCurrent->execute(this);
}

void CCmdComposite::onFailed()
{
    if (!isRunning())
        return;
    mCurrent = nullptr;
    notifyFailed();
}

void CCmdComposite::prepare()
{
    for (ICmd* command : mCommands)
        if (command != nullptr)
            command->prepare();
}

void CCmdComposite::onCancel()
{
    mCurrent = nullptr;
    for (ICmd* command : mCommands)
        if (command != nullptr)
            command->cancel();
}

void CCmdComposite::onSessionSet()
{
    for (ICmd* command : mCommands)
        if (command != nullptr)
            command->setSession(getSession());
}

} // namespace CMDI
