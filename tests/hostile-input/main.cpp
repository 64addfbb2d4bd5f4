// The main of the sanitized test program: what the sanitizers do on a fault, and an application object
// for what the tests start (the X server).
#include <QCoreApplication>

#include <gtest/gtest.h>

// The first fault ends the program with a report, so its ctest test fails. Leaks are not looked for: what
// is checked here is memory out of bounds, and the leak checker stops the process with ptrace, which
// some containers refuse.
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
