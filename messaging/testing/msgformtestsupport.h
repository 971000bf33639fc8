#pragma once

// For the tests of message packages: a message's XML form and back, and
// the making of a class by its name.

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace MSGITest {

inline std::string xmlOf(SERI::IComplexType& object)
{
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(object);
    return xml;
}

inline void readXml(const std::string& xml, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(object);
}

// Pooled from its pool, on the heap when not pooled; a pool-only class
// gives none once its pool is empty.
template <class M> void expectMadeByName()
{
    SCOPED_TRACE(M::kClassName);
    MSGI::IMsgFactory& factory = MSGI::IMsgFactory::getInstance();
    MSGI::IMessage* made = factory.createMessage(M::kClassName);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getClassName(), M::kClassName);
    EXPECT_TRUE(made->isPooled());
    made->destroy();

    std::vector<void*> taken;
    auto* pool = M::getPool();
    while (void* block = pool->allocateIfFree())
        taken.push_back(block);
    EXPECT_EQ(taken.size(), M::kPoolSize);
    if constexpr (requires { M::kPoolOnly; }) {
        EXPECT_EQ(factory.createMessage(M::kClassName), nullptr) << "the pool is empty";
    }
    MSGI::IMessage* heap = MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage(M::kClassName);
    ASSERT_NE(heap, nullptr);
    EXPECT_FALSE(heap->isPooled());
    heap->destroy();
    for (void* block : taken)
        pool->release(block);
}

} // namespace MSGITest
