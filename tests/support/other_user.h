// Permission cases that also bind the superuser: the step runs in a child
// process as user nobody (group nogroup, no supplementary groups) when the
// tests run as root, and in a child as the current user otherwise.
#pragma once

#include <functional>
#include <string>

namespace test_support {

// Runs `step` in the child and gives back what it returns (0 to 255 and
// beyond: the value goes through a pipe), or kStepNotRun when the child could
// not be started or could not change its user.
inline constexpr int kStepNotRun = -100000;
int as_unprivileged_user(const std::function<int()>& step);

// The command prefix that runs a program the same way from a shell command
// ("setpriv ... " as root, empty otherwise).
std::string unprivileged_command_prefix();

}  // namespace test_support
