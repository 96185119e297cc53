// A temporary program folder for one test, with helpers to lay files in it and read them back.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/scratch_folder.h"

class AppFolderTest : public ::testing::Test, public ScratchFolder {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Valid());
        rt::SetAppPathForTesting(Root());
    }
    void TearDown() override {
        rt::CloseAll();
        rt::SetAppPathForTesting("");
    }
};
