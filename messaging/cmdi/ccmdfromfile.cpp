#include "messaging/cmdi/ccmdfromfile.h"

#include "messaging/cmdi/cmditrace.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cctype>

namespace CMDI {

std::string CCmdFromFile::canonicalName(const std::string& fileName)
{
    std::string text = fileName;
    std::replace(text.begin(), text.end(), '\\', '/');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text.size() >= 2 && text[0] == 'v' && text[1] == ':')
        text.erase(0, 2);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find('/', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string part = text.substr(from, to - from);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = to + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : "/") + part;
    return result;
}

void CCmdFromFile::load(CIncludeContext& includes)
{
    const std::string canonical = canonicalName(mFileName);
    const auto& chain = includes.mChain;
    if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) {
        traceCmdi(TCSI::eTraceError, "Failed to load: " + mFileName + " (it includes itself)");
        return;
    }
    if (chain.size() >= kMaxIncludeDepth) {
        traceCmdi(TCSI::eTraceError, "Failed to load: " + mFileName + " (includes nested deeper than "
                                         + std::to_string(kMaxIncludeDepth) + ")");
        return;
    }
    // Folder and name as the executer splits a script path.
    std::string folder = "V:";
    std::string name = mFileName;
    const std::size_t backslash = mFileName.find('\\');
    if (backslash != std::string::npos) {
        folder = mFileName.substr(0, backslash + 1);
        name = mFileName.substr(backslash + 1);
    }
    auto composite = std::make_unique<CCmdComposite>();
    SERI::CTextFileInput input(name, folder);
    if (input.isGood())
        input.streamObject(*composite);
    if (!input.isGood()) {
        traceCmdi(TCSI::eTraceError, "Failed to load: " + mFileName);
        return;
    }
    mIncluded = std::move(composite);
}

void CCmdFromFile::onSessionSet()
{
    CCmdSession* session = getSession();
    auto* includes = session->findContext<CIncludeContext>();
    if (includes == nullptr) {
        includes = new CIncludeContext();
        session->addContext(includes);
    }
    if (!mLoadTried) {
        mLoadTried = true;
        load(*includes);
    }
    if (!mIncluded)
        return;
    // Binding the included tree binds its own includes: they see this file
    // in the chain.
    includes->mChain.push_back(canonicalName(mFileName));
    mIncluded->setSession(session);
    includes->mChain.pop_back();
}

void CCmdFromFile::doExecute()
{
    if (!mIncluded) {
        notifyFailed();
        return;
    }
    mIncluded->execute(this);
}

void CCmdFromFile::prepare()
{
    if (mIncluded)
        mIncluded->prepare();
}

void CCmdFromFile::onCancel()
{
    if (mIncluded)
        mIncluded->cancel();
}

void CCmdFromFile::onSuccessful()
{
    if (isRunning())
        notifySuccessful();
}

void CCmdFromFile::onFailed()
{
    if (isRunning())
        notifyFailed();
}

} // namespace CMDI
