#include "core/util_hidden.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;

TEST(HiddenKeywords, WordsAreComparedExactly)
{
    ran.clear();
    sys_hidden_actions.merge_arcs = [](int option) { ran += "arcs" + std::to_string(option) + ";"; };
    sys_hidden_actions.merge_lines = [](int option) { ran += "lines" + std::to_string(option) + ";"; };
    for (const char* word : {"E01", "elmo ", "el", "", "e03", "ELMC"})
        EXPECT_EQ(sys_run_hidden_keyword(word), 0) << word;
    EXPECT_EQ(ran, "");
    EXPECT_EQ(sys_run_hidden_keyword("e01"), 1);
    EXPECT_EQ(sys_run_hidden_keyword("e02"), 1);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(sys_run_hidden_keyword("elmo"), 1);
    EXPECT_EQ(sys_run_hidden_keyword("elmc"), 1);
    EXPECT_EQ(ran, "arcs1;lines1;");
    sys_hidden_actions = {};
    EXPECT_EQ(sys_run_hidden_keyword("elmo"), 1);
}

} // namespace
