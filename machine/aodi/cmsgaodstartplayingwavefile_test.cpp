/*
 * Checks the play request's XML form and what happens when its message pool runs dry. The first
 * test writes a message, cuts the file name out of the text and reads the rest back. The second
 * takes all free blocks, tries both ways of making a message, then gives the blocks back and tries
 * again.
 */
#include "machine/aodi/aodiregistration.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"

#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AODI::CMsgAODStartPlayingWaveFile;

class AodiTest : public MSBITest::WorkerFixture {};

TEST_F(AodiTest, TheRequestNamesItsAttributesInOrderAndReadsWithoutAFileName)
{
    CMsgAODStartPlayingWaveFile message;
    message.mSoundEnum = 5;
    message.mRepeat = 1;
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(message);
    EXPECT_LT(xml.find("<FileName"), xml.find("<SoundEnum>")) << xml;
    EXPECT_LT(xml.find("<SoundEnum>"), xml.find("<Repeat>")) << xml;

    // The same text without its file name.
    std::string text = xml;
    const std::size_t begin = text.find("<FileName");
    const std::size_t end = text.find('\n', begin);
    // The erased length is end + 1 - begin, so the newline goes too and no empty line stays
    // behind. This relies on the streamer writing the element on one line.
    text.erase(begin, end + 1 - begin);
    ASSERT_EQ(text.find("FileName"), std::string::npos) << xml;
    CMsgAODStartPlayingWaveFile read;
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(read);
    EXPECT_EQ(read.mSoundEnum, 5) << text;
    EXPECT_EQ(read.mRepeat, 1U);
    EXPECT_EQ(read.mFileName, "");
}

TEST_F(AodiTest, NothingIsSentOrCreatedWhileThePoolIsEmpty)
{
    AODI::registerMessages();
    // These are raw blocks in which no message was constructed, so they go back through release()
    // and not through destroy().
    std::vector<void*> taken;
    auto* pool = CMsgAODStartPlayingWaveFile::getPool();
    while (void* block = pool->allocateIfFree())
        taken.push_back(block);
    CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender sender;
    EXPECT_EQ(sender.send(1, 1), 0U);
    EXPECT_EQ(MSGI::IMsgFactory::getInstance().createMessage(CMsgAODStartPlayingWaveFile::kClassName), nullptr);
    for (void* block : taken)
        pool->release(block);
    MSGI::IMessage* made = MSGI::IMsgFactory::getInstance().createMessage(CMsgAODStartPlayingWaveFile::kClassName);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CMsgAODStartPlayingWaveFile*>(made)->mFileName, "");
    made->destroy();
}

} // namespace
