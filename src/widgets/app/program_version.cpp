#include "widgets/app/program_version.h"

#include <QStringList>

namespace kronlet {

QString ProgramVersion() {
  QStringList parts = QString::fromLatin1(KRONLET_VERSION).split(u'.');
  while (parts.size() < 3) parts.append(QStringLiteral("0"));
  return parts.mid(0, 3).join(u'.');
}

}  // namespace kronlet
