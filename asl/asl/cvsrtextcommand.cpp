/*
 * Sends a one-letter query and, if the answer begins with the same letter, passes the text after
 * it to the setter chosen at construction; any other first byte rejects the answer.
 */
#include "asl/asl/cvsrtextcommand.h"

#include "asl/asl/cvsrversions.h"
#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CVsrTextCommand::CVsrTextCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape, std::uint8_t letter,
    CVsrVersions* versions, TSetter setter)
    : CVsrSingleCommand(reader, writer, shape)
    , mLetter(letter)
    , mVersions(versions)
    , mSetter(setter)
{
    setRequest(&mLetter, 1);
}

void CVsrTextCommand::evaluate()
{
    if (answer(0) != mLetter) {
        reject();
        return;
    }
    // Without a versions object the text is dropped, but the command still reports done.
    if (mVersions != nullptr)
        (mVersions->*mSetter)(answerText(static_cast<std::size_t>(mShape.answerLength - 1)));
    mCallback->commandDone();
    finish();
}

} // namespace ASL
