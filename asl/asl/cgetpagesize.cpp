/*
 * Sends 'S' and passes the second answer byte to pageSizeIs as it is, 0 included; another first
 * byte is rejected.
 */
#include "asl/asl/cgetpagesize.h"

#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CGetPageSize::CGetPageSize(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CGetPageSize", 2, kDefaultTimeoutMs, false })
{
    setRequest(&mRequestByte, 1);
}

void CGetPageSize::evaluate()
{
    if (answer(0) != 'S') {
        reject();
        return;
    }
    mCallback->pageSizeIs(answer(1));
    finish();
}

} // namespace ASL
