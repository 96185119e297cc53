// The main of every test program: the programs' own start first, so that their code under test
// meets a file-size limit as the programs do (the tests never set the signal themselves), then
// GoogleTest. A test program with a main of its own calls rt::StartProgram the same way.
#include <gtest/gtest.h>

#include "platform/rt/program_start.h"

int main(int argc, char** argv) {
    rt::StartProgram();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
