#pragma once
// Reading a saved workbook back as a user's spreadsheet program would, through openpyxl.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kronlet::test_support {

// Cells of a workbook as openpyxl reads them: "sheet!A1=type:value" lines, in the sheets' order.
inline QStringList WorkbookCells(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, openpyxl\n"
                                "book = openpyxl.load_workbook(sys.argv[1])\n"
                                "for ws in book:\n"
                                "  for row in ws.iter_rows():\n"
                                "    for c in row:\n"
                                "      if c.value is not None:\n"
                                "        print(f'{ws.title}!{c.coordinate}={c.data_type}:{c.value}')\n"),
                 path});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline bool HaveOpenpyxl() {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0;
}

}  // namespace kronlet::test_support
