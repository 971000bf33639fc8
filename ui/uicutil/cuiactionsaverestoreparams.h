#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

#include <cstdint>
#include <vector>

namespace UICI {
class CUIParameters;
}

namespace UICUtil {

// Remembers the values of a few parameters when a screen is shown and sends
// them back when the user cancels. Its save actions share one list: the
// last save wins. UI thread.
class CUIActionSaveRestoreParams : public UICI::IUIThing,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    // Remembers the latest published value of each id, in order.
    class CActionSave : public UICI::IUIAction {
    public:
        CActionSave(CUIActionSaveRestoreParams* owner, std::vector<std::int32_t> ids);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
        // A widget may hold the action longer than its owner lives.
        void detach() { mOwner = nullptr; }

    private:
        CUIActionSaveRestoreParams* mOwner;
        std::vector<std::int32_t> mIds;
    };

    // Sends every remembered value back; the list stays.
    class CActionRestore : public UICI::IUIAction {
    public:
        explicit CActionRestore(CUIActionSaveRestoreParams* owner)
            : mOwner(owner)
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
        void detach() { mOwner = nullptr; }

    private:
        CUIActionSaveRestoreParams* mOwner;
    };

    // A missing parameter map is a fault of the maker (fatal).
    explicit CUIActionSaveRestoreParams(UICI::CUIParameters* parameters);
    ~CUIActionSaveRestoreParams() override;

    // New actions; the owner detaches them when it ends.
    CActionSave* createSaveAction(std::int32_t id);
    CActionSave* createSaveAction(std::int32_t first, std::int32_t second);
    CActionRestore* createRestoreAction();

    bool create() override { return true; }
    bool resolveRelations() override { return true; }
    // Lets go of the saved values and deletes the object.
    void terminate() override;

    void save(const std::vector<std::int32_t>& ids);
    void restore();
    // Null where nothing was published.
    const std::vector<PARI::CParameterPtr>& getSaved() const { return mSaved; }

private:
    template <class A> A* keep(A* action);

    UICI::CUIParameters* mParameters;
    std::vector<PARI::CParameterPtr> mSaved;
    std::vector<CActionSave*> mSaves;
    std::vector<CActionRestore*> mRestores;
};

} // namespace UICUtil
