// The sewing history's file "sewhistory.bin" as the sewing screens load it:
// every row's text and picture asked for and the filter applied; then a
// pattern added, which writes the list back.

#include "fuzz/cfuzzenvironment.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "ui/uicsew/cuicsewmodelhistory.h"
#include "ui/uif/iuiftextprovider.h"

namespace {

// Callers here pass a freshly allocated CVariant as a raw pointer and keep no pointer to it
// themselves.
PARI::CParameterPtr param(PARI::PARAM_ID id, PARI::CVariant* value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    const std::string content = FUZZ::text(data, size);
    // The address of content is handed over; content is declared outside the inner block, so it
    // outlives both the model and the closing serveFiles(nullptr).
    FUZZ::serveFiles(&content);
    {
        auto* history = new UICSew::CUICSewModelHistory(nullptr);
        history->addRef();
        history->setCapacity(20);
        // getMax() is taken as the index of the last row: a maximum of 4 asks for rows 0 to 4, and
        // one of -1 asks for none.
        const auto rows = static_cast<std::int32_t>(history->getMax()) + 1;
        for (std::int32_t row = 0; row < rows; ++row) {
            UIF::CUIFPresentationModel* item = history->getItemModel(static_cast<float>(row));
            if (UIF::IUIFTextProvider* text = item->getTextProvider())
                (void)text->getText();
            (void)item->getBitmapProvider();
        }
        history->setPropertyFilter(param(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(true)));
        history->setPropertyFilter(param(PARI::ZEL_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray(2))));
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("fuzz", nullptr));
        // The temporary parameter lives until the end of this statement, so the pointer from get()
        // is good for this call only.
        entry->setProperty(param(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(std::int32_t { 7 })).get());
        history->locateEntry(entry);
        history->addEntry(entry);
        history->setValue(0.0F);
        history->applyStoredSettingsOnce();
        history->release();
    }
    // Comes after the model's release but before the content is withdrawn, so the file is still
    // served while things settle.
    FUZZ::settle();
    FUZZ::serveFiles(nullptr);
    return 0;
}
