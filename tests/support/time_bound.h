// Runs a check that could hang (reading a FIFO, /dev/zero) in a child process that is killed
// after a few seconds, so that a regression fails the test instead of hanging the run.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tickwise::testing {

// The child's exit code: `body`'s result (0 for success), or -1 when the child hung past
// `seconds` or died of a signal.
inline int RunWithinSeconds(unsigned seconds, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    ::alarm(seconds);
    int code = 100;
    try {
      code = body();
    } catch (...) {
      code = 101;  // an exception escaped
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

}  // namespace tickwise::testing
