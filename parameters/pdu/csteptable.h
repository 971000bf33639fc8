#pragma once

#include "parameters/pdu/csmartmap.h"
#include "parameters/pdu/csteptablerow.h"
#include "parameters/pdu/ctableobject.h"

#include <cstdint>
#include <vector>

namespace PDU {

// Rows of stepper step and position, turned once after loading into a map
// by position and a map by step for nearest-value look-ups.
class CStepTable : public CTableObject {
public:
    static constexpr const char* kClassName = "CStepTable";

    CStepTable() = default;
    ~CStepTable() override { deleteAll(mRows); }
    CStepTable(const CStepTable&) = delete;
    CStepTable& operator=(const CStepTable&) = delete;

    // The rows read replace those held.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    // Takes the row.
    void addRow(CStepTableRow* row) { mRows.push_back(row); }
    const std::vector<CStepTableRow*>& getRows() const { return mRows; }

    // Once: builds both maps from the rows, sorts them and lets the rows
    // go; later calls do nothing.
    bool prepare();
    bool isPrepared() const { return mPrepared; }

    // The entry of the nearest step (a tie goes to the upper one): its step
    // back into step, and its position. False before preparation and
    // without rows.
    bool findPosition(std::int32_t& step, double& positionMm);

    // Sorted by step, equal steps by position.
    const std::vector<CSmartMap<std::int32_t, double>::CEntry>& getStepMap() { return mStepMap.getEntries(); }

private:
    std::vector<CStepTableRow*> mRows;
    CSmartMap<double, std::int32_t> mPositionMap;
    CSmartMap<std::int32_t, double> mStepMap;
    bool mPrepared = false;
};

} // namespace PDU
