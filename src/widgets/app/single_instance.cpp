#include "widgets/app/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

namespace kronlet {
namespace {

constexpr QByteArrayView kActivate = "activate\n";
constexpr QByteArrayView kActionPrefix = "action ";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;
// The longest request line, its line feed included.
constexpr qint64 kMaxRequest = 64;

// A home folder may be shared between machines; each machine has its own instance.
QString SocketPathIn(const QString& dir, const QString& name) {
  return dir + u'/' + name + u'-' + QSysInfo::machineHostName();
}

// Connects to the socket at `path` and writes `request`, within kConnectTimeoutMs for each step.
SingleInstance::Delivery SendOverSocket(const QByteArray& path, const QByteArray& request) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path the socket address cannot hold is one no instance could listen on either.
  if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return SingleInstance::Delivery::NotRunning;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return SingleInstance::Delivery::NoAnswer;
  // Bounds both the connection (an instance whose queue of connections is full) and the writing.
  const timeval timeout{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    // No socket, or one left by an instance that ended without removing it.
    return error == ENOENT || error == ECONNREFUSED ? SingleInstance::Delivery::NotRunning
                                                    : SingleInstance::Delivery::NoAnswer;
  }
  qsizetype written = 0;
  while (written < request.size()) {
    const ssize_t n =
        ::send(fd, request.constData() + written, static_cast<std::size_t>(request.size() - written), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += n;
  }
  ::close(fd);
  return written == request.size() ? SingleInstance::Delivery::Delivered : SingleInstance::Delivery::NoAnswer;
}

// A directory (not a link) of this user that nobody else may enter.
bool IsPrivateDirectory(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString PrivateRuntimeDirectory() {
  const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
  if (!runtime.isEmpty() && IsPrivateDirectory(runtime)) return runtime;

  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
  const QString dir = cache + QStringLiteral("/Kronlet");
  const QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  // Tighten a folder of ours that an earlier version or the user left open.
  if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()) {
    ::chmod(native.constData(), 0700);
  }
  return IsPrivateDirectory(dir) ? dir : QString();
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QByteArray SingleInstance::ActivationRequest() { return kActivate.toByteArray(); }

QByteArray SingleInstance::ActionRequest(RemoteAction action) {
  const std::string_view name = RemoteActionOf(action).name;
  return kActionPrefix.toByteArray() + QByteArray(name.data(), static_cast<qsizetype>(name.size())) + '\n';
}

SingleInstance::Delivery SingleInstance::Deliver(const QString& name, const QByteArray& request) {
  const QString dir = PrivateRuntimeDirectory();
  if (dir.isEmpty()) return Delivery::NotRunning;
  const QString path = SocketPathIn(dir, name);
  // An instance that is starting holds the lock until it listens: wait for it.
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockTimeoutMs)) return Delivery::NoAnswer;
  return SendOverSocket(QFile::encodeName(path), request);
}

SingleInstance::Role SingleInstance::Start(const QByteArray& handOver) {
  const QString dir = PrivateRuntimeDirectory();
  if (dir.isEmpty()) return Role::Unavailable;
  socketPath_ = SocketPathIn(dir, name_);

  // Starts that overlap take turns, so that none removes the socket another one just made.
  QLockFile lock(socketPath_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockTimeoutMs)) return Role::Unavailable;

  QLocalSocket probe;
  probe.connectToServer(socketPath_);
  if (probe.waitForConnected(kConnectTimeoutMs)) {
    probe.write(handOver);
    probe.waitForBytesWritten(kConnectTimeoutMs);
    probe.disconnectFromServer();
    return Role::Secondary;
  }
  switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError:
      break;
    case QLocalSocket::ConnectionRefusedError:
      // Nobody listens: the socket of an instance that crashed.
      QLocalServer::removeServer(socketPath_);
      break;
    case QLocalSocket::SocketTimeoutError:
      // An instance is there but too busy to answer; it still is the instance.
      return Role::Secondary;
    default:
      return Role::Unavailable;
  }

  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(socketPath_)) {
    delete server;
    return Role::Unavailable;
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
  return Role::Primary;
}

void SingleInstance::Accept() {
  while (QLocalSocket* client = server_->nextPendingConnection()) {
    connect(client, &QLocalSocket::readyRead, this, [this, client] { Read(client); });
    connect(client, &QLocalSocket::disconnected, this, [this, client] {
      Read(client);
      client->deleteLater();
    });
    Read(client);
  }
}

void SingleInstance::Read(QLocalSocket* client) {
  while (client->canReadLine()) {
    const QByteArray line = client->readLine(kMaxRequest + 1);
    // A line longer than any request is not one of ours, nor is anything sent after it.
    if (!line.endsWith('\n')) {
      client->abort();
      return;
    }
    // The requests are carried out once this connection has been read: a command may wait for a
    // run to stop while processing events, and the connection may close and go meanwhile.
    if (line == kActivate) {
      QMetaObject::invokeMethod(this, &SingleInstance::ActivationRequested, Qt::QueuedConnection);
    } else if (line.startsWith(kActionPrefix)) {
      const QByteArrayView name = QByteArrayView(line).sliced(kActionPrefix.size()).chopped(1);
      if (const RemoteActionInfo* info = FindRemoteAction(std::string_view(name.data(), name.size()))) {
        QMetaObject::invokeMethod(
            this, [this, action = info->action] { Q_EMIT ActionRequested(action); }, Qt::QueuedConnection);
      }
    }
    // Anything else is a request this version does not know: it is passed over.
  }
  // A line that never ends is not a request of ours.
  if (client->bytesAvailable() > kMaxRequest) client->abort();
}

}  // namespace kronlet
