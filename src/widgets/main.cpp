#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "widgets/app/kronlet_app.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kronlet"));
  QApplication::setApplicationVersion(QStringLiteral(KRONLET_VERSION));
  // The standard dialogs (files, folders, fonts, colours) speak Japanese like the rest.
  QTranslator qtTranslations;
  if (qtTranslations.load(QLocale(QLocale::Japanese), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslations);
  }
  kronlet::CKronletApp kronlet;
  return kronlet.Run();
}
