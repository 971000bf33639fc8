#include "machine/aodi/aodiregistration.h"
#include "machine/aodi/cmsgaodplayingwavefilestatechanged.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/aodi/cmsgaodstopplayingwavefile.h"

#include "messaging/testing/msgformtestsupport.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using AODI::CMsgAODPlayingWaveFileStateChanged;
using AODI::CMsgAODStartPlayingWaveFile;
using AODI::CMsgAODStopPlayingWaveFile;
using MSGITest::readXml;
using MSGITest::xmlOf;

class AodiTest : public MSBITest::WorkerFixture {};

// Where each name stands in the text, in the order given.
std::vector<std::size_t> positions(const std::string& xml, const std::vector<std::string>& names)
{
    std::vector<std::size_t> at;
    for (const std::string& name : names)
        at.push_back(xml.find("<" + name + ">"));
    return at;
}

TEST_F(AodiTest, TheRequestNamesItsAttributesInOrderAndReadsWithoutAFileName)
{
    CMsgAODStartPlayingWaveFile message;
    message.mSoundEnum = 5;
    message.mRepeat = 1;
    const std::string xml = xmlOf(message);
    EXPECT_LT(xml.find("<FileName"), xml.find("<SoundEnum>")) << xml;
    EXPECT_LT(xml.find("<SoundEnum>"), xml.find("<Repeat>")) << xml;

    // The same text without its file name.
    std::string text = xml;
    const std::size_t begin = text.find("<FileName");
    const std::size_t end = text.find('\n', begin);
    text.erase(begin, end + 1 - begin);
    ASSERT_EQ(text.find("FileName"), std::string::npos) << xml;
    CMsgAODStartPlayingWaveFile read;
    readXml(text, read);
    EXPECT_EQ(read.mSoundEnum, 5) << text;
    EXPECT_EQ(read.mRepeat, 1U);
    EXPECT_EQ(read.mFileName, "");
}

TEST_F(AodiTest, ThePlayingStateKeepsTheOrderOfItsFormsNotOfItsMembers)
{
    CMsgAODPlayingWaveFileStateChanged state;
    state.mPlaying = true;
    state.mFileName = "beep.wav";
    state.mSecondsTotal = 12;
    state.mSecondsPlayed = 3;
    const std::string xml = xmlOf(state);
    const std::vector<std::size_t> at = positions(xml, { "Playing", "FileName", "SecondsTotal", "SecondsPlayed" });
    for (std::size_t i = 0; i < at.size(); ++i)
        ASSERT_NE(at[i], std::string::npos) << i << xml;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << xml;

    CMsgAODPlayingWaveFileStateChanged back;
    readXml(xml, back);
    EXPECT_TRUE(back.mPlaying);
    EXPECT_EQ(back.mFileName, "beep.wav");
    EXPECT_EQ(back.mSecondsTotal, 12U);
    EXPECT_EQ(back.mSecondsPlayed, 3U);
}

TEST_F(AodiTest, EachClassIsMadeByNameFromItsPoolAndNotOnceItIsEmpty)
{
    AODI::registerMessages();
    MSGITest::expectMadeByName<CMsgAODStartPlayingWaveFile>();
    MSGITest::expectMadeByName<CMsgAODPlayingWaveFileStateChanged>();
    MSGITest::expectMadeByName<CMsgAODStopPlayingWaveFile>();

    std::vector<void*> taken;
    auto* pool = CMsgAODStartPlayingWaveFile::getPool();
    while (void* block = pool->allocateIfFree())
        taken.push_back(block);
    CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender sender;
    EXPECT_EQ(sender.send(1, 1), 0U) << "a sound request is dropped, not taken from the heap";
    for (void* block : taken)
        pool->release(block);
}

} // namespace
