/*
 * Checks the add-on and tie-up stitch suppliers without a processor: what they hand out for a list
 * of three entries, how often they notify their owner, and what is left of the final command. A
 * counting owner takes the place of the command supplier, and one loop runs for both kinds, so
 * that their differences show in two expectations, the supplier kind and the kept final command. A
 * second test covers the empty list and an update without a current command.
 */
#include "usp/usp/cswccommandsupplierstitches.h"

#include "usp/testing/usptestsupport.h"
#include "usp/usp/cswccoorddistributorcb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace USP::test {
namespace {

    class CEndCounter : public CSwcCoordDistributorCB {
    public:
        std::int32_t askUserCallbackFirst() override { return ++ends; }
        std::int32_t askUserCallbackSecond() override { return 0; }
        std::int32_t askUserCallbackThird() override { return 0; }
        std::int32_t passPairToUserCallback(PARI::PARAM_ID, bool) override { return 0; }
        void notifyUserParameter(PARI::CParameterPtr) override {}
        std::int32_t ends = 0;
    };

    using StitchSuppliers = CUspTest;

    TEST_F(StitchSuppliers, NEntriesGiveNCommandsThenTheFinalCommandThenTheEndNotice)
    {
        for (const bool tieUp : { false, true }) {
            std::unique_ptr<CSwcCommandSupplierStitchList> supplier;
            if (tieUp)
                supplier = std::make_unique<CSwcCommandSupplierTieUpStitches>(nullptr);
            else
                supplier = std::make_unique<CSwcCommandSupplierAddOnStitches>(nullptr);
            CEndCounter owner;
            supplier->setCoordDistributorCB(&owner);
            RcCommandList entries;
            // The entries' X of 9.0 and range of 4.5 must not turn up in the output, which is
            // built from Y and the machine range.
            for (const double y : { 0.3, 0.2, -0.1 })
                entries.push_back(CCommand::create(eSew, 9.0, y, 1.5, -4.5, 4.5, 0.25));
            supplier->setStitches(entries);
            // Set after setStitches, whose reset would drop it for the add-on stitches.
            supplier->setFinalCommand(CCommand::create(eSewDualLayered, 2.0, 0.0, 0.0, -4.5, 4.5, 0.0));
            EXPECT_EQ(supplier->getSupplierKind(), tieUp ? 2 : 0);

            // X adds each entry's Y to the X handed out last, starting at 0;
            // the X range is the machine's, +-10000 without one.
            std::vector<double> xs;
            RcCommandPtr out;
            for (int i = 0; i < 3; ++i) {
                supplier->getNextCommand(out);
                ASSERT_TRUE(out);
                EXPECT_EQ(out->getType(), eSewDualLayered);
                EXPECT_DOUBLE_EQ(out->getMinX(), -10000.0);
                EXPECT_DOUBLE_EQ(out->getMaxX(), 10000.0);
                EXPECT_DOUBLE_EQ(out->getMyFFY(), 1.5);
                xs.push_back(out->getMyX());
            }
            EXPECT_EQ(owner.ends, 0);
            // 0 + 0.3 = 0.3, then 0.3 + 0.2 = 0.5, then 0.5 - 0.1 = 0.4; the tolerance absorbs the
            // binary rounding of tenths.
            EXPECT_NEAR(xs[0], 0.3, 1e-9) << "the first X is the entry's Y";
            EXPECT_NEAR(xs[1], 0.5, 1e-9);
            EXPECT_NEAR(xs[2], 0.4, 1e-9);

            // The fourth call finds the cursor at the end; its X of 2.0 is the final command's
            // own, with nothing added.
            supplier->getNextCommand(out);
            ASSERT_TRUE(out);
            EXPECT_DOUBLE_EQ(out->getMyX(), 2.0);
            EXPECT_EQ(owner.ends, 1);
            EXPECT_FALSE(supplier->isActive());
            // The tie-up keeps its final command, the add-on drops it.
            EXPECT_EQ(supplier->hasFinalCommand(), tieUp);
        }
    }

    TEST_F(StitchSuppliers, AnEmptyListEndsAtOnceAndAnUpdateNeedsACurrentCommand)
    {
        CSwcCommandSupplierAddOnStitches supplier(nullptr);
        CEndCounter owner;
        supplier.setCoordDistributorCB(&owner);
        RcCommandPtr out;
        supplier.getNextCommand(out);
        // No final command was set, so the end hands out nothing but still notifies.
        EXPECT_FALSE(out);
        EXPECT_EQ(owner.ends, 1);
        RcCommandList list;
        EXPECT_FALSE(supplier.getUpdatedCommands(list, true, RcCommandPtr(), 0, false));
    }

} // namespace
} // namespace USP::test
