// Runs an outside program for a test (pdfinfo, lpadmin, ...) straight from
// its argument list, never through a shell, and collects what it prints.
#ifndef HALVERO_CONSOLE_RUN_TOOL_TEST_SUPPORT_H_
#define HALVERO_CONSOLE_RUN_TOOL_TEST_SUPPORT_H_

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace halvero {

struct ToolRun {
  std::string output;  // standard output and standard error together
  int status = -1;     // exit status; -1 when it could not run or ended by a
                       // signal
};

inline ToolRun RunTool(const std::vector<std::string>& args) {
  ToolRun run;
  int fds[2];
  if (args.empty() || ::pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err =
      ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) run.output.append(buf, n);
  ::close(fds[0]);
  if (err != 0) return run;
  int st = 0;
  if (::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) {
    run.status = WEXITSTATUS(st);
  }
  return run;
}

// Whether `name` is an executable somewhere on PATH.
inline bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string full = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(full.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace halvero

#endif  // HALVERO_CONSOLE_RUN_TOOL_TEST_SUPPORT_H_
