#include "widgets/app/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

namespace kronlet {
namespace {

constexpr QByteArrayView kActivate = "activate\n";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;
constexpr qint64 kMaxRequest = 64;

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

SingleInstance::Role SingleInstance::Start() {
  const QString dir = PrivateRuntimeDirectory();
  if (dir.isEmpty()) return Role::Unavailable;
  // A home folder may be shared between machines; each machine has its own instance.
  socketPath_ = dir + u'/' + name_ + u'-' + QSysInfo::machineHostName();

  // Starts that overlap take turns, so that none removes the socket another one just made.
  QLockFile lock(socketPath_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockTimeoutMs)) return Role::Unavailable;

  QLocalSocket probe;
  probe.connectToServer(socketPath_);
  if (probe.waitForConnected(kConnectTimeoutMs)) {
    probe.write(kActivate.data(), kActivate.size());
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
    if (client->readLine(kMaxRequest) == kActivate) Q_EMIT ActivationRequested();
  }
  // A line that never ends is not a request of ours.
  if (client->bytesAvailable() > kMaxRequest) client->abort();
}

}  // namespace kronlet
