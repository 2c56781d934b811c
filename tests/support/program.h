#pragma once
// Runs the real arrowduel program (or another command) from a test and reads what it leaves.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Outcome {
  int code = -1;    // exit code, -1 when it did not exit normally
  std::string out;  // standard output (and error, unless errFile was given)
  std::string err;  // standard error when errFile was given
};

// Runs a shell command line. With errFile, standard error goes there and is read into err;
// without, it is merged into out.
inline Outcome RunCommand(const std::string& cmd, const std::filesystem::path& errFile = {}) {
  Outcome r;
  std::string full = cmd + (errFile.empty() ? " 2>&1" : " 2>" + errFile.string());
  FILE* p = ::popen(full.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    std::ostringstream s;
    s << in.rdbuf();
    r.err = s.str();
  }
  return r;
}

// The built program with the given arguments.
inline Outcome RunProgram(const std::string& args, const std::filesystem::path& errFile = {}) {
  return RunCommand(std::string(ARROWDUEL_BINARY) + " " + args, errFile);
}

// The built program running in the background (for tests that signal it or start a second
// one beside it), its standard output and error going to log. Still running at the end of the
// test, it is killed.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& args, const std::filesystem::path& log) {
    std::string line =
        "exec " + std::string(ARROWDUEL_BINARY) + " " + args + " >" + log.string() + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    if (::posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
  }
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;
  ~BackgroundProgram() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool started() const { return pid_ > 0; }
  void Signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  // Waits up to limit for the program to end; answers its exit code (-1 when a signal ended
  // it), or none while it still runs.
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
};

// The JSON lines of a --trace file; a line that is not JSON is kept as a discarded value.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

// A fresh, empty folder under the system's temporary folder, unique to this process.
inline std::filesystem::path FreshTempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() /
           ("arrowduel-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

}  // namespace testsupport
