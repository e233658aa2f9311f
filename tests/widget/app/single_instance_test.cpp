#include "widgets/app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

namespace kronlet {
namespace {

mode_t Mode(const QString& path) {
  struct stat info {};
  ::stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 0777;
}

// Leaves a socket file nobody listens on, as an instance that crashed does.
void MakeStaleSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  ASSERT_LT(static_cast<std::size_t>(native.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(path));
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    savedCache_ = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
  }
  void TearDown() override {
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    qputenv("XDG_CACHE_HOME", savedCache_);
  }

  QTemporaryDir runtime_;
  QTemporaryDir cache_;
  QByteArray savedRuntime_;
  QByteArray savedCache_;
};

TEST_F(SingleInstanceTest, LaterStartsHandOverToTheFirst) {
  SingleInstance first(QStringLiteral("KronletTest"));
  ASSERT_EQ(first.Start(), SingleInstance::Role::Primary);
  EXPECT_TRUE(first.SocketPath().startsWith(runtime_.path() + u'/'));
  QSignalSpy activated(&first, &SingleInstance::ActivationRequested);

  for (int start = 1; start <= 2; ++start) {
    SingleInstance second(QStringLiteral("KronletTest"));
    EXPECT_EQ(second.Start(), SingleInstance::Role::Secondary);
    ASSERT_TRUE(activated.wait(5000)) << "start " << start;
    EXPECT_EQ(activated.count(), start);
  }

  // Another name is another program.
  SingleInstance other(QStringLiteral("KronletOther"));
  EXPECT_EQ(other.Start(), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, SocketOfACrashedInstanceDoesNotBlockAStart) {
  QString path;
  {
    SingleInstance probe(QStringLiteral("KronletTest"));
    ASSERT_EQ(probe.Start(), SingleInstance::Role::Primary);
    path = probe.SocketPath();
  }
  EXPECT_FALSE(QFileInfo::exists(path));  // a clean end removes the socket
  MakeStaleSocket(path);

  SingleInstance restarted(QStringLiteral("KronletTest"));
  ASSERT_EQ(restarted.Start(), SingleInstance::Role::Primary);
  QSignalSpy activated(&restarted, &SingleInstance::ActivationRequested);
  SingleInstance second(QStringLiteral("KronletTest"));
  EXPECT_EQ(second.Start(), SingleInstance::Role::Secondary);
  EXPECT_TRUE(activated.wait(5000));
}

// Connects to the instance's socket and writes the bytes, as a program of the same user could.
void WriteToSocket(const QString& path, const QByteArray& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
  ::close(fd);
}

TEST_F(SingleInstanceTest, ActionsReachTheRunningInstanceOnly) {
  EXPECT_EQ(SingleInstance::Deliver(QStringLiteral("KronletTest"), SingleInstance::ActionRequest(RemoteAction::Lap)),
            SingleInstance::Delivery::NotRunning);

  SingleInstance first(QStringLiteral("KronletTest"));
  ASSERT_EQ(first.Start(), SingleInstance::Role::Primary);
  QSignalSpy actions(&first, &SingleInstance::ActionRequested);
  QSignalSpy activated(&first, &SingleInstance::ActivationRequested);
  for (RemoteAction action : {RemoteAction::Lap, RemoteAction::AllStart, RemoteAction::StartSuspend}) {
    EXPECT_EQ(SingleInstance::Deliver(QStringLiteral("KronletTest"), SingleInstance::ActionRequest(action)),
              SingleInstance::Delivery::Delivered);
  }
  // A start that would carry out an action hands the action over instead.
  SingleInstance second(QStringLiteral("KronletTest"));
  EXPECT_EQ(second.Start(SingleInstance::ActionRequest(RemoteAction::NewWindow)), SingleInstance::Role::Secondary);

  ASSERT_TRUE(QTest::qWaitFor([&] { return actions.count() == 4; }, 5000)) << actions.count();
  const std::vector<RemoteAction> expected{RemoteAction::Lap, RemoteAction::AllStart, RemoteAction::StartSuspend,
                                           RemoteAction::NewWindow};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(actions.at(i).at(0).value<RemoteAction>(), expected[static_cast<std::size_t>(i)]);
  EXPECT_EQ(activated.count(), 0);

  // Another instance name is another program, which does not run.
  EXPECT_EQ(SingleInstance::Deliver(QStringLiteral("KronletOther"), SingleInstance::ActionRequest(RemoteAction::Lap)),
            SingleInstance::Delivery::NotRunning);
}

TEST_F(SingleInstanceTest, RequestsItDoesNotKnowArePassedOver) {
  SingleInstance first(QStringLiteral("KronletTest"));
  ASSERT_EQ(first.Start(), SingleInstance::Role::Primary);
  QSignalSpy actions(&first, &SingleInstance::ActionRequested);
  QSignalSpy activated(&first, &SingleInstance::ActivationRequested);

  // Unknown requests and actions, and a request spread over a line longer than any request: the
  // line is dropped with whatever follows it on the connection.
  WriteToSocket(first.SocketPath(), "jump\naction jump\naction lap \nACTION lap\naction\n");
  WriteToSocket(first.SocketPath(), QByteArray(80, 'x') + "activate\naction lap\n");
  WriteToSocket(first.SocketPath(), QByteArray(60, 'x') + "action lap\n");
  // A line that never ends.
  WriteToSocket(first.SocketPath(), QByteArray(100000, 'y'));
  // After all of them, one request that counts, on one connection with a second one.
  WriteToSocket(first.SocketPath(), "action stop\nactivate\n");

  ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, 5000));
  QTest::qWait(100);
  ASSERT_EQ(actions.count(), 1);
  EXPECT_EQ(actions.at(0).at(0).value<RemoteAction>(), RemoteAction::Stop);
  EXPECT_EQ(activated.count(), 1);
}

TEST_F(SingleInstanceTest, SocketsOnlyLiveInDirectoriesOfTheUserAlone) {
  EXPECT_EQ(PrivateRuntimeDirectory(), runtime_.path());

  // A runtime directory others may enter is passed over for a private folder in the cache,
  // and a folder there that was left open is closed first.
  ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
  const QString fallback = cache_.path() + QStringLiteral("/Kronlet");
  ASSERT_TRUE(QDir().mkpath(fallback));
  ASSERT_TRUE(QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup));
  EXPECT_EQ(PrivateRuntimeDirectory(), fallback);
  EXPECT_EQ(Mode(fallback), 0700u);

  SingleInstance instance(QStringLiteral("KronletTest"));
  ASSERT_EQ(instance.Start(), SingleInstance::Role::Primary);
  EXPECT_TRUE(instance.SocketPath().startsWith(fallback + u'/'));
  EXPECT_EQ(Mode(instance.SocketPath()) & 077, 0u);

  // Without the runtime directory the cache folder is made.
  qunsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(QDir(fallback).removeRecursively());
  EXPECT_EQ(PrivateRuntimeDirectory(), fallback);
  EXPECT_EQ(Mode(fallback), 0700u);
}

}  // namespace
}  // namespace kronlet
