/*
 * Describes the stored object to a serialisation context through one mandatory attribute that
 * points straight at its raw value. Reading fills the member in place, and writing takes the value
 * from there.
 */
#include "frame/btit/cbasictypesandinterfacetest.h"

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/isimpleattribute.h"

namespace BTIT {

namespace {

    // A fixed-point member, read and written by the streamers' fixed-point
    // operations.
    class CFixedPointAttribute : public SERI::ISimpleAttribute {
    public:
        CFixedPointAttribute(const char* name, std::int32_t* raw)
            : ISimpleAttribute(name)
            , mRaw(raw)
        {
        }

        void readValue(SERI::IInputStreamer& streamer) override { streamer.readFixedPoint(mRaw); }
        void writeValue(SERI::IOutputStreamer& streamer) override { streamer.writeFixedPoint(*mRaw); }
        // The copy points at the same member, so a clone must not be used after the described
        // object is gone.
        SERI::ISimpleAttribute* clone() const override { return new CFixedPointAttribute(*this); }
        bool isMandatory() const override { return true; }

    private:
        CFixedPointAttribute(const CFixedPointAttribute&) = default;
        std::int32_t* mRaw;
    };

} // namespace

void CBasicTypesandInterfaceTest::describe(SERI::ISerContext& sink)
{
    CFixedPointAttribute pi("Pi", &mPi);
    sink.addSimpleAttribute(pi);
}

} // namespace BTIT
