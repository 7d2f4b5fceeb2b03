// Runs the window tests inside one application object, on Qt's offscreen platform
// unless another is asked for, in the C locale.
#include "application.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The expected texts spell the C locale's separator, whatever the user's locale.
    qputenv("LC_ALL", "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does, needs no application, nor the runtime folder
    // Qt would make for it.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    TApplication application(argc, argv);
    application.Initialize();
    return RUN_ALL_TESTS();
}
