/*
 * Lists the files of a container that match a pattern, tracks one selection and lets an entry run
 * its file as a script. load() builds the entries; setValue and selectByName move the selection.
 * The two companion models look up the selected entry on each call, so they follow it without
 * being rebound, and changes inside an entry reach them through mListener. The container holds one
 * reference per entry and a running script another, so an entry can outlive the list it came from.
 */
#include "ui/uicutil/cuimodelfilecontainer.h"

#include "trace/seri/ifilecontainer.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace UICUtil {

namespace {

    bool sameIgnoringCase(const std::string& a, const std::string& b)
    {
        // The sizes are compared first because std::equal reads as many characters from b as a
        // has. tolower needs the unsigned cast, as negative char values are undefined for it.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    // Thread and paint charts show their name alone; stone charts keep it.
    std::string shownName(const std::string& name)
    {
        if (name.find(".tch") != std::string::npos || name.find(".pch") != std::string::npos)
            return name.substr(0, name.size() - 4);
        return name;
    }

} // namespace

using CFile = CUIModelFileContainer::CFile;

CFile::CFile(std::string name, std::string path)
    : mName(std::move(name))
    , mPath(std::move(path))
{
    // Output counts only while a script runs.
    detachFromChannel();
}

CFile::~CFile()
{
    if (mExecuter != nullptr)
        mExecuter->terminateScript();
    UIF::dropReference(mTextProvider);
    UIF::dropReference(mImage);
}

// Once getBitmapProvider has found a picture, the text is the status alone, which is empty while
// there is none. Otherwise a status follows the name, as in "demo: ok", and without a status the
// shown name stands by itself. The buffer is refilled on each call, the provider made once.
UIF::IUIFTextProvider* CFile::getTextProvider()
{
    // Bounded: names and statuses of any length are cut to the buffer.
    if (mImage != nullptr)
        std::snprintf(mText, sizeof mText, "%s", mStatus.c_str());
    else if (!mStatus.empty())
        std::snprintf(mText, sizeof mText, "%s: %s", mName.c_str(), mStatus.c_str());
    else
        std::snprintf(mText, sizeof mText, "%s", shownName(mName).c_str());
    if (mTextProvider == nullptr)
        UIF::assignReference(mTextProvider, new UIF::CUIFSimpleTextProvider(mText, false));
    return mTextProvider;
}

UIF::IUIFBitmapProvider* CFile::getBitmapProvider()
{
    if (mImage != nullptr)
        return mImage;
    // The picture lies beside the file under the same name: "box|rose.tch" leads to
    // "box|rose.png". If none is found, mImage stays null and the next call looks again.
    const std::size_t dot = mPath.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    // The helper hands over its reference.
    mImage = openPngEntry(mPath.substr(0, dot) + ".png");
    return mImage;
}

// Acts as a toggle on mExecuter. While a script runs, this merely asks it to stop, and mExecuter
// stays set until finish(). A failed load takes no reference and leaves mExecuter null, so the
// next call tries again.
void CFile::startOrStopScript()
{
    if (mExecuter != nullptr) {
        // The script ends itself; its report cleans up.
        mExecuter->setVariable("$abort", 1.0);
        return;
    }
    auto* executer = new CMDI::CCmdExecuter();
    if (executer->loadScriptFile(mPath)) {
        // Reference, executer and channel are in place before executeScript, because finish()
        // undoes all three and has to find them however soon the script ends.
        addRef();
        mExecuter = executer;
        attachToChannel();
        mStatus = kRunning;
        mSessionId = mExecuter->executeScript(this, false);
    } else {
        executer->terminateScript();
        mStatus = kFailedToLoad + mPath;
    }
    notifyListeners();
}

void CFile::onMessage(const CMDI::CMsgCMDOutput& output)
{
    // The session id separates this script's output from that of others on the channel. The latest
    // output replaces the status, it is not appended.
    if (mExecuter == nullptr || output.getSessionId() != mSessionId)
        return;
    mStatus = output.getText();
    notifyListeners();
}

void CFile::finish()
{
    // Undoes what startOrStopScript set up. mExecuter is cleared before terminateScript is called,
    // so code reached from there sees no running script. The empty status brings the plain name
    // back.
    detachFromChannel();
    if (mExecuter != nullptr)
        std::exchange(mExecuter, nullptr)->terminateScript();
    mStatus.clear();
    notifyListeners();
    // The reference of the run: the entry may go with it.
    release();
}

UIF::IUIFBitmapProvider* CUIModelFileContainer::CModelSelectedFile::getBitmapProvider()
{
    // mContainer is null once the container has detached this model, which may happen while a
    // widget still holds it. The lookup then yields no file, as it does when nothing is selected.
    CFile* file = mContainer != nullptr ? mContainer->getSelectedFile() : nullptr;
    return file != nullptr ? file->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIModelFileContainer::CModelSelectedFile::getTextProvider()
{
    CFile* file = mContainer != nullptr ? mContainer->getSelectedFile() : nullptr;
    return file != nullptr ? file->getTextProvider() : nullptr;
}

bool CUIModelFileContainer::CModelSelectedFile::isActive()
{
    CFile* file = mContainer != nullptr ? mContainer->getSelectedFile() : nullptr;
    return file != nullptr && file->isActive();
}

bool CUIModelFileContainer::CModelSelectedFile::isVisible()
{
    return mContainer != nullptr && mContainer->getSelectedFile() != nullptr;
}

float CUIModelFileContainer::CModelStartStopScript::getValue()
{
    CFile* file = mContainer != nullptr ? mContainer->getSelectedFile() : nullptr;
    return file != nullptr && file->isRunning() ? 1.0F : 0.0F;
}

bool CUIModelFileContainer::CModelStartStopScript::isEnabled()
{
    return mContainer != nullptr && mContainer->getSelectedFile() != nullptr;
}

void CUIModelFileContainer::CModelStartStopScript::setValue(float value)
{
    CFile* file = mContainer != nullptr ? mContainer->getSelectedFile() : nullptr;
    // The script call is a toggle, so it is made only for a real change: 1 while the script runs
    // does nothing, 0 asks it to stop.
    if (file != nullptr && value != getValue())
        file->startOrStopScript();
}

void CUIModelFileContainer::CEntryListener::modelChanged() { mOwner.notifyCompanions(false); }

CUIModelFileContainer::CUIModelFileContainer(std::string containerPath, std::string pattern)
    : mContainerPath(std::move(containerPath))
    , mPattern(std::move(pattern))
{
    load();
}

CUIModelFileContainer::~CUIModelFileContainer()
{
    // Runs while mListener still exists, since the entries have to be unhooked from it.
    releaseEntries();
    // Widgets may hold the companions longer.
    if (mSelected != nullptr)
        mSelected->detach();
    if (mStartStop != nullptr)
        mStartStop->detach();
    UIF::dropReference(mSelected);
    UIF::dropReference(mStartStop);
}

void CUIModelFileContainer::releaseEntries()
{
    // A running entry lives on through its own reference.
    for (CFile* file : std::exchange(mEntries, {})) {
        // An entry whose script is running survives the release below and would go on notifying a
        // container that has dropped it or is gone.
        file->removeListener(&mListener);
        file->release();
    }
    mSelection = -1;
}

void CUIModelFileContainer::load()
{
    releaseEntries();
    SERI::IFileContainer::TContainerPtr container
        = SERI::IFileContainer::CFactory::getInstance().getContainer(mContainerPath);
    FSAI::CFileEnumeratorPtr names;
    // An unknown container or a failed enumeration leaves the list empty and the selection at -1,
    // as releaseEntries has already run.
    if (container.isEmpty() || !container->createEnumerator(names, mPattern) || names.get() == nullptr)
        return;
    while (names->hasMore()) {
        const std::string name = names->getNext().name;
        if (name.empty())
            continue;
        auto* file = new CFile(name, mContainerPath + "|" + name);
        file->addRef();
        file->addListener(&mListener);
        mEntries.push_back(file);
    }
}

// Positions count from 0 here; an invalid one yields null.
UIF::CUIFPresentationModel* CUIModelFileContainer::getItemModel(float index)
{
    const std::int32_t at = truncatedIndex(index);
    return isValid(at) ? mEntries[static_cast<std::size_t>(at)] : nullptr;
}

void CUIModelFileContainer::setValue(float value)
{
    const std::int32_t index = truncatedIndex(value);
    // Without mRunOnSelect an invalid index is stored too and simply means that no file is
    // selected. With it, invalid indexes are ignored, and a running script blocks a move: while
    // entry 2 runs, choosing 3 does nothing and choosing 2 again asks the script to stop.
    if (!mRunOnSelect) {
        mSelection = index;
    } else {
        if (!isValid(index))
            return;
        CFile* running = getSelectedFile();
        if (running != nullptr && running->isRunning() && index != mSelection)
            return;
        // Set before the script call, whose notification makes the companions look up the selected
        // entry.
        mSelection = index;
        mEntries[static_cast<std::size_t>(index)]->startOrStopScript();
    }
    notifyListeners();
    notifyCompanions(true);
}

bool CUIModelFileContainer::selectByName(const std::string& name)
{
    // The first match wins. Without one the selection stays as it was, and a match is selected
    // without starting its script, even with mRunOnSelect.
    const auto found = std::find_if(
        mEntries.begin(), mEntries.end(), [&](const CFile* file) { return sameIgnoringCase(file->getName(), name); });
    if (found == mEntries.end())
        return false;
    mSelection = static_cast<std::int32_t>(found - mEntries.begin());
    notifyListeners();
    notifyCompanions(true);
    return true;
}

void CUIModelFileContainer::setPattern(const std::string& pattern)
{
    // Reloading drops the selection, so an unchanged pattern leaves the list alone.
    if (pattern == mPattern)
        return;
    mPattern = pattern;
    load();
    // The bound list shows the new entries.
    notifyListeners();
    notifyCompanions(false);
}

UIF::CUIFPresentationModel* CUIModelFileContainer::getFileModel(bool selectedEntryModel)
{
    // The entry itself stays tied to one file and is null without a selection. The companion is
    // made on first use and keeps following the selection, so it can be bound before a file is
    // chosen.
    if (!selectedEntryModel)
        return getSelectedFile();
    if (mSelected == nullptr)
        UIF::assignReference(mSelected, new CModelSelectedFile(this));
    return mSelected;
}

CUIModelFileContainer::CModelStartStopScript* CUIModelFileContainer::getStartStopModel()
{
    if (mStartStop == nullptr)
        UIF::assignReference(mStartStop, new CModelStartStopScript(this));
    return mStartStop;
}

std::string CUIModelFileContainer::getSelectedPath() const
{
    const CFile* file = getSelectedFile();
    return file != nullptr ? file->getPath() : std::string();
}

CUIModelFileContainer::CFile* CUIModelFileContainer::getSelectedFile() const
{
    // mSelection may be -1 or an index that setValue stored unchecked, so the test belongs here,
    // where the other methods get their file.
    return isValid(mSelection) ? mEntries[static_cast<std::size_t>(mSelection)] : nullptr;
}

void CUIModelFileContainer::notifyCompanions(bool selectedOnly)
{
    if (mSelected != nullptr)
        mSelected->notifyListeners();
    // Left out when just the selection has moved; a change in an entry or a new pattern notifies
    // it too.
    if (mStartStop != nullptr && !selectedOnly)
        mStartStop->notifyListeners();
}

} // namespace UICUtil
