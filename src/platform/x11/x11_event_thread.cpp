#include "platform/x11/x11_event_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/realtime_thread.h"

namespace kronlet {

namespace {

// Whether the server has closed its end of the connection (or the socket failed).
bool HungUp(int fd) {
  pollfd p{fd, POLLRDHUP, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

X11EventThread::X11EventThread(X11Connection& connection, Handler handler, std::function<void()> onLost)
    : connection_(connection),
      handler_(std::move(handler)),
      onLost_(std::move(onLost)),
      wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

X11EventThread::~X11EventThread() {
  Stop();
  close(wakeFd_);
}

std::unique_ptr<X11EventThread> X11EventThread::Launch(X11Connection& connection, Handler handler,
                                                       std::function<void()> onLost, bool timeCritical,
                                                       std::string& whyNot) {
  try {
    auto thread = std::make_unique<X11EventThread>(connection, std::move(handler), std::move(onLost));
    thread->Start(timeCritical);
    return thread;
  } catch (const std::system_error& e) {
    whyNot = e.what();
    return nullptr;
  }
}

void X11EventThread::Start(bool timeCritical) {
  if (thread_.joinable()) return;
  // Tasks posted before the start run first.
  Wake();
  {
    std::lock_guard lock(mutex_);
    quit_ = false;
  }
  auto body = [this] { Run(); };
  thread_ = timeCritical ? StartTimeCriticalThread(body) : std::thread(body);
}

void X11EventThread::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  Wake();
}

void X11EventThread::Stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    Wake();
    thread_.join();
  }
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

void X11EventThread::Wake() {
  const std::uint64_t one = 1;
  // A full counter already wakes the thread; nothing else can fail here.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool X11EventThread::RunTasks() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t drained = read(wakeFd_, &count, sizeof count);
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (quit_) return false;
      if (tasks_.empty()) return true;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void X11EventThread::Run() {
  Display* display = connection_.display();
  const int fd = connection_.Fd();
  for (;;) {
    // Events Xlib has already read come first: poll only sees what is still in the socket.
    for (;;) {
      if (connection_.Lost()) {
        connection_.CloseIfLost();
        if (onLost_) onLost_();
        return;
      }
      if (XEventsQueued(display, QueuedAlready) == 0) {
        // XPending reads (and sends the requests tasks have queued). Should the server have hung
        // up, Xlib would find out in a path that leaves its display lock unbalanced; the
        // connection is given up here instead, before Xlib touches the dead socket.
        if (HungUp(fd)) {
          connection_.Abandon();
          if (onLost_) onLost_();
          return;
        }
        if (XPending(display) <= 0) break;
      }
      XEvent event;
      XNextEvent(display, &event);
      XGenericEventCookie* cookie = &event.xcookie;
      const bool hasData = cookie->type == GenericEvent && XGetEventData(display, cookie);
      handler_(event);
      if (hasData) XFreeEventData(display, cookie);
    }
    pollfd fds[2] = {{fd, POLLIN | POLLRDHUP, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A readable or hung-up socket is looked at above.
    if ((fds[1].revents & POLLIN) && !RunTasks()) return;
  }
}

}  // namespace kronlet
