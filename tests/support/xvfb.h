#pragma once
// A private X server (Xvfb) and other programs on it, for tests and benchmarks that need a real
// X server. Every process started here is ended by its own PID.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kronlet::test_support {

// The environment of this process with DISPLAY set to `display`.
inline std::vector<std::string> EnvironmentWithDisplay(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `argv` with its standard output on a pipe; returns the PID and the pipe's read end.
inline pid_t Spawn(std::vector<std::string> argv, const std::string& display, int& outFd, int keepFd = -1) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);  // clears close-on-exec
  std::vector<std::string> env = EnvironmentWithDisplay(display);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  outFd = fds[0];
  return pid;
}

inline void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Reads what is available on `fd` within `timeout`; false at the end of the stream or on timeout.
inline bool ReadSome(int fd, std::string& into, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Runs a program to its end (at most 30 s) and returns its standard output; throws when it fails.
inline std::string RunProgram(std::vector<std::string> argv, const std::string& display) {
  int out = -1;
  const pid_t pid = Spawn(argv, display, out);
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!ReadSome(out, output, std::chrono::milliseconds(100))) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        while (ReadSome(out, output, std::chrono::milliseconds(0))) {
        }
        close(out);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
        return output;
      }
    }
  }
  close(out);
  EndProcess(pid);
  throw std::runtime_error(argv[0] + " did not finish");
}

// Xvfb on a display number it picks itself.
class XvfbServer {
 public:
  XvfbServer() {
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    int out = -1;
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                  "-noreset"},
                 "", out, numberPipe[1]);
    close(numberPipe[1]);
    close(out);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (number.find('\n') == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(numberPipe[0], number, std::chrono::seconds(1))) {
        if (std::chrono::steady_clock::now() <= deadline && waitpid(pid_, nullptr, WNOHANG) == 0) continue;
        close(numberPipe[0]);
        EndProcess(pid_);
        throw std::runtime_error("Xvfb did not report its display");
      }
    }
    close(numberPipe[0]);
    display_.push_back(':');
    display_.append(number, 0, number.find('\n'));
  }
  ~XvfbServer() { Kill(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return display_; }
  // Ends the server now (a test of a server that goes away).
  void Kill() {
    EndProcess(pid_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A program that keeps running (xev), with its standard output collected.
class RunningProgram {
 public:
  RunningProgram(std::vector<std::string> argv, const std::string& display) {
    pid_ = Spawn(std::move(argv), display, out_);
  }
  ~RunningProgram() {
    EndProcess(pid_);
    close(out_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Waits (at most 30 s) until the output holds `text`.
  bool WaitForOutput(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ReadSome(out_, output_, std::chrono::milliseconds(100));
    }
    return true;
  }
  const std::string& Output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

}  // namespace kronlet::test_support
