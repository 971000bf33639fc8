// The advice file "SewSolvaro1.xml" as the advice window reads it through
// the advice model: the fabric list, every fabric chosen with each of its
// rows' texts and pictures, every technique chosen with the advised values
// shown, and a retry after a failed read.

#include "fuzz/cfuzzenvironment.h"
#include "parameters/pari/paramids.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <string>

namespace {

void readThrough(UICSew::CUICSewSolvaro& advice)
{
    const auto fabrics = static_cast<std::int32_t>(advice.getMax()) + 1;
    (void)advice.getParamAdapter(PARI::SEW_COMBINATION_NUMBER);
    for (std::int32_t f = 0; f < fabrics; ++f) {
        UIF::CUIFPresentationModel* row = advice.getItemModel(static_cast<float>(f));
        if (UIF::IUIFTextProvider* text = row->getTextProvider())
            (void)text->getText();
        (void)row->getHelpId();
        advice.setValue(static_cast<float>(f));
        UICSew::CUICSewSolvaro::CProxyValueModel* list = advice.getTechniqueListModel();
        const auto techniques = static_cast<std::int32_t>(list->getMax()) + 1;
        for (std::int32_t t = 0; t < techniques; ++t) {
            UIF::CUIFPresentationModel* technique = list->getItemModel(static_cast<float>(t));
            if (UIF::IUIFTextProvider* text = technique->getTextProvider())
                (void)text->getText();
            list->setValue(static_cast<float>(t));
            (void)advice.getParamAdapter(PARI::SV_THREAD)->getValue();
        }
    }
    advice.setValue(-1.0F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    OMThread& thread = FUZZ::useScriptThread();
    const std::string content = FUZZ::text(data, size);
    FUZZ::serveFiles(&content);
    FUZZ::runOn(thread, [&thread] {
        UICSew::CUICSewControl control(&thread);
        auto* advice = new UICSew::CUICSewSolvaro(&control);
        advice->create();
        readThrough(*advice);
        // A failed read is tried again from nothing.
        readThrough(*advice);
        advice->terminate();
    });
    FUZZ::settle();
    FUZZ::serveFiles(nullptr);
    return 0;
}
