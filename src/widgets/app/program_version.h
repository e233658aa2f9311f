#pragma once

#include <QString>

namespace kronlet {

// The running program's version as its first three numbers joined by points ("2.0.0").
QString ProgramVersion();

}  // namespace kronlet
