#pragma once
// One Kronlet per user: the first instance listens on a local socket in a directory only the
// user can reach; a later start hands over to it and ends.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "core/app/command_line.h"

class QLocalServer;
class QLocalSocket;

namespace kronlet {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Role {
    Primary,     // this process is the instance; ActivationRequested reports later starts
    Secondary,   // another instance runs and was asked to come to the front; end this process
    Unavailable  // no private place for the socket, or it cannot be set up
  };

  // What a request handed to the running instance came to.
  enum class Delivery {
    Delivered,   // the running instance has it
    NotRunning,  // no instance runs (for this user on this machine)
    NoAnswer     // an instance may run but could not be reached in time
  };

  explicit SingleInstance(QString name = QStringLiteral("Kronlet2"), QObject* parent = nullptr);
  ~SingleInstance() override;

  // Becomes the instance, or hands `handOver` (a request line) to the one that runs.
  Role Start(const QByteArray& handOver = ActivationRequest());

  // Hands one request line to the running instance without becoming one. Needs no Qt application
  // object, so that a command-line request starts quickly and without a display.
  static Delivery Deliver(const QString& name, const QByteArray& request);

  // The request lines: come to the front; carry out an action.
  static QByteArray ActivationRequest();
  static QByteArray ActionRequest(RemoteAction action);

  // The socket's path, once Start() found a place for it.
  const QString& SocketPath() const { return socketPath_; }

 Q_SIGNALS:
  // Another start asked this instance to come to the front.
  void ActivationRequested();
  // `kronlet --action NAME` asked this instance to carry out an action.
  void ActionRequested(kronlet::RemoteAction action);

 private:
  void Accept();
  void Read(QLocalSocket* client);

  QString name_;
  QString socketPath_;
  QLocalServer* server_ = nullptr;
};

// A directory for the user's sockets that no other user can enter: XDG_RUNTIME_DIR when it is
// the user's own with mode 0700, else "Kronlet" under the user's cache folder, created or
// tightened to mode 0700. Empty when neither can be had.
QString PrivateRuntimeDirectory();

}  // namespace kronlet
