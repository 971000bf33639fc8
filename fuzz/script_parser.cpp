// A command script as it comes over the service port: loaded from its
// text, then bound to its session, which reads the files it includes (every
// name reads as the same text here, so includes nest and multiply).

#include "fuzz/cfuzzenvironment.h"
#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/ccmdsession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OMThread& thread = FUZZ::useScriptThread();
    const std::string script = FUZZ::text(data, size);
    FUZZ::serveFiles(&script);
    FUZZ::runOn(thread, [&] {
        auto* executer = new CMDI::CCmdExecuter(&thread);
        if (executer->loadScriptString(script))
            executer->getRootCommand().setSession(&executer->getSession());
        executer->terminateScript();
    });
    FUZZ::serveFiles(nullptr);
    return 0;
}
