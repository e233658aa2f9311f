#pragma once
// Stands in for the browser: records the addresses the program asks the desktop to open.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public Q_SLOTS:
  void Open(const QUrl& url) { urls.append(url); }
};
