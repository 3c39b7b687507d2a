#pragma once
// A test's body run in a forked child, after it has prepared what the test may not undo in the test process (a
// mount namespace, system calls that fail); the child's expectations are reported there, its result here.

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

enum class TChildResult { Passed, Failed, Unsupported };

// Runs Body in a child process and ends it: exit status 1 when an expectation of Body failed there (only what fails
// in here counts: the test may have failed before), else 0.
[[noreturn]] inline void RunAndExit(const std::function<void()>& Body)
{
    const ::testing::TestResult& Result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int Before = Result.total_part_count();
    Body();
    bool Failed = false;
    for (int I = Before; I < Result.total_part_count(); ++I)
        Failed = Failed || Result.GetTestPartResult(I).failed();
    fflush(nullptr);
    _exit(Failed ? 1 : 0);
}

// Runs Body in a forked child after Prepare (which sets up what it needs; false: the machine does not allow it);
// its expectations are reported there, its result here.
inline TChildResult RunInChild(const std::function<bool()>& Prepare, const std::function<void()>& Body)
{
    fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        if (!Prepare())
            _exit(77);
        RunAndExit(Body);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child)
        return TChildResult::Failed;
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 77)
        return TChildResult::Unsupported;
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? TChildResult::Passed : TChildResult::Failed;
}
