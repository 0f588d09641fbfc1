// The main of the test binaries whose cases use storage: a storage owner for the cases that
// use it without the harness, as the game binary makes one in its main (the harness makes one
// of its own for each boot, in front of this one), then the cases.
#include <gtest/gtest.h>

#include "engine/runtime/Storage.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::Storage storage({.lockFolder = false});
    return RUN_ALL_TESTS();
}
