// The program list's bounds: the viewer compiles every program at start, so a list far beyond any real
// one is one located error, read in time linear in its size.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ProgramList.h"

namespace {

using engine::Json;
using engine::ProgramList;

struct Size {
    const char* name;
    size_t programs;
    size_t shaders;
    const char* error;  // empty: the list reads
};

Json ListOf(const Size& s) {
    Json doc = {{"default", "p0"}, {"programs", Json::array()}, {"shaders", Json::object()}};
    for (size_t i = 0; i < s.programs; ++i)
        doc["programs"].push_back({{"name", "p" + std::to_string(i)}});
    for (size_t i = 0; i < s.shaders; ++i)
        doc["shaders"]["S" + std::to_string(i)] = "p" + std::to_string(s.programs - 1);
    return doc;
}

class ProgramListReadTest : public ::testing::TestWithParam<Size> {};

TEST_P(ProgramListReadTest, ListsAreBounded) {
    const Size& c = GetParam();
    engine::Result<ProgramList> list = ProgramList::Read(ListOf(c), ProgramList::kFile);
    if (std::string(c.error).empty()) {
        ASSERT_TRUE(list.ok()) << list.FirstError();
        EXPECT_EQ(list->programs.size(), c.programs);
        EXPECT_EQ(list->shaders.size(), c.shaders);
    } else {
        ASSERT_FALSE(list.ok());
        EXPECT_EQ(list.FirstError(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProgramListReadTest,
    ::testing::Values(Size{"AtTheLimits", ProgramList::kMaxPrograms, ProgramList::kMaxShaders, ""},
                      Size{"OneProgramTooMany", ProgramList::kMaxPrograms + 1, 1,
                           "shaders/programs.json: /programs: more than 1000 programs"},
                      Size{"OneShaderTooMany", 1, ProgramList::kMaxShaders + 1,
                           "shaders/programs.json: /shaders: more than 10000 shader names"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
