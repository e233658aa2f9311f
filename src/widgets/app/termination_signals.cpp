/*
 * Routes termination signals through a socket pair. The handler writes one byte to one end; a
 * QSocketNotifier on the other end reads it on the event loop and calls onSignal_. The destructor
 * restores the default handlers before it closes the sockets.
 */
#include "widgets/app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace kronlet {

namespace {

// The write end of a socket pair; a signal handler may do nothing but write to it.
int signalFds[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalFds[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  // If the pair cannot be created, no handler is installed and the signals keep their default
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFds) != 0) return;
  notifier_ = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalFds[1], &byte, 1);
    onSignal_();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes system calls that the signal interrupted.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  delete notifier_;
  for (int& fd : signalFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace kronlet
