#include "messaging/cmdi/ccmdfromfile.h"

#include "messaging/cmdi/cmditrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cscontext.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cctype>

namespace CMDI {

namespace {

    // Walks a tree as a writer would and counts the commands held in it, at
    // every depth; writes nothing.
    class CCommandCounter : public SERI::IOutputStreamer {
    public:
        CCommandCounter()
            : mSink(this)
        {
        }

        std::size_t count(SERI::IComplexType& root)
        {
            root.streamAttributes(*this);
            return mCount;
        }

        SERI::ISerContext& beginAttributes() override { return mSink; }
        void endAttributes() override {}
        std::int32_t getPosition() override { return 0; }
        bool isGood() override { return true; }
        void flush() override {}

        void writeComplexAttribute(SERI::CComplexAttribute& attribute) override
        {
            SERI::IComplexType* object = attribute.getObject();
            if (object == nullptr)
                return;
            if (dynamic_cast<ICmd*>(object) != nullptr)
                ++mCount;
            object->streamAttributes(*this);
        }
        void writeCollection(SERI::ICollectionAttribute& collection) override { collection.writeItems(*this); }
        void writeObject(SERI::IComplexType& object) override { object.streamAttributes(*this); }

        void writeChar(char) override {}
        void writeByteArray(const BTI::CByteArray&) override {}
        void writeBool(bool) override {}
        void writeUChar(unsigned char) override {}
        void writeString(const std::string&) override {}
        void writeDouble(double) override {}
        void writeFloat(float) override {}
        void writeLong(std::int32_t) override {}
        void writeULong(std::uint32_t) override {}
        void writeShort(std::int16_t) override {}
        void writeUShort(std::uint16_t) override {}
        void writeSimpleAttribute(SERI::ISimpleAttribute&) override {}
        void writeRawText(const char*, std::int32_t) override {}

    private:
        SERI::CSContext mSink;
        std::size_t mCount = 0;
    };

} // namespace

std::string CCmdFromFile::canonicalName(const std::string& fileName)
{
    std::string text = fileName;
    std::replace(text.begin(), text.end(), '\\', '/');
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
        traceCmdi(TCSI::eTraceError,
            "Failed to load: " + mFileName + " (includes nested deeper than " + std::to_string(kMaxIncludeDepth) + ")");
        return;
    }
    // A spent budget has been traced once; the elements it still reaches
    // would only repeat that line.
    if (includes.mBudgetSpent)
        return;
    if (includes.mLoads >= kMaxIncludeLoads) {
        refuse(includes, "more than " + std::to_string(kMaxIncludeLoads) + " files included by one script");
        return;
    }
    ++includes.mLoads;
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
    if (input.getState() == SERI::IStreamer::eGood)
        input.streamObject(*composite);
    if (input.getState() != SERI::IStreamer::eGood) {
        traceCmdi(TCSI::eTraceError, "Failed to load: " + mFileName);
        return;
    }
    includes.mCommands += CCommandCounter().count(*composite);
    if (includes.mCommands > kMaxIncludedCommands) {
        refuse(includes, "more than " + std::to_string(kMaxIncludedCommands) + " commands included by one script");
        return;
    }
    mIncluded = std::move(composite);
}

void CCmdFromFile::refuse(CIncludeContext& includes, const std::string& why)
{
    includes.mBudgetSpent = true;
    traceCmdi(TCSI::eTraceError, "Failed to load: " + mFileName + " (" + why + ")");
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
