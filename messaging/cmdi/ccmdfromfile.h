#pragma once

#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CMDI {

// Includes the script FileName: it is read once, when the including tree
// is bound to its session, and runs as a composite of its own.
class CCmdFromFile : public CTypedCmdHolder<CCmdFromFile> {
public:
    ZEL_COMMAND(CCmdFromFile)

    // The files being included while a tree is bound, outermost first. An
    // included file that includes a file of this chain again, or a chain
    // deeper than kMaxIncludeDepth, is not loaded, so that binding ends.
    class CIncludeContext : public ICmdContext {
    public:
        std::vector<std::string> mChain;
    };

    static constexpr std::size_t kMaxIncludeDepth = 16;

    static auto attributes() { return std::make_tuple(attribute("FileName", &CCmdFromFile::mFileName)); }

    // The name as the path map sees it: letter case, separators, the data
    // drive and "." and ".." folded, so that two spellings of one file
    // compare equal.
    static std::string canonicalName(const std::string& fileName);

    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    CCmdComposite* getIncluded() const { return mIncluded.get(); }

    std::string mFileName;

private:
    void load(CIncludeContext& includes);

    std::unique_ptr<CCmdComposite> mIncluded;
    bool mLoadTried = false;
};

} // namespace CMDI
