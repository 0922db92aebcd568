// The fixture of the settings tests: the catalogue loaded, the input flags
// as the command loop leaves them, the hooks and the lower layers' files of
// the test's configuration directory reset.
#pragma once
#include <gtest/gtest.h>

class CfgDlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
