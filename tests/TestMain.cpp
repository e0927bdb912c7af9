#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test fails on an engine error line it did not expect: one logged while no LogCapture
    // is looking at the log.
    eng::Log::AddSink([](eng::LogLevel level, std::string_view line) {
        if (level != eng::LogLevel::Error || eng::LogCapture::ActiveCount() > 0) return;
        if (::testing::UnitTest::GetInstance()->current_test_info() == nullptr) return;
        ADD_FAILURE() << "unexpected engine error: " << line;
    });
    return RUN_ALL_TESTS();
}
