#pragma once
// Pictures of the measurement bar's tool buttons, 16 x 16, each with its greyed form for the
// disabled state.

#include <QIcon>

namespace kronlet {

QIcon ChangeSaveFolderIcon();
QIcon DeleteHistoryIcon();
QIcon ExcelAllHistoryIcon();
QIcon PrintAllHistoryIcon();

}  // namespace kronlet
