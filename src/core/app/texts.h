#pragma once
// The numbered texts the program loads for captions, labels and messages. Command numbers share
// the same number space: the text of a command number is its prompt entry (see commands.h).

#include <string_view>

namespace kronlet {

// Status-bar pane numbers; each pane's sizing text is the text of the same number.
inline constexpr int kPaneSelectionMean = 1;
inline constexpr int kPaneSelectionTotal = 2;
inline constexpr int kPaneMeasuring = 59141;

inline constexpr int kTextMeasurementWindow = 3;  // column header of the start-time lists
inline constexpr int kTextStartTime = 4;
inline constexpr int kTextNotSet = 5;
inline constexpr int kTextLapTime = 6;  // also the base of a new measurement window's title
inline constexpr int kTextStart = 7;
inline constexpr int kTextLap = 8;
inline constexpr int kTextSuspend = 9;
inline constexpr int kTextStop = 10;
inline constexpr int kTextEventMeasure = 11;
inline constexpr int kTextEventMeasureFailed = 12;
inline constexpr int kTextMeasuring = 13;
inline constexpr int kTextFileOpen = 14;
inline constexpr int kTextCannotOpenFile = 15;
// Graph toolbar labels.
inline constexpr int kTextGraphRefresh = 16;
inline constexpr int kTextGraphZoomInVertical = 17;
inline constexpr int kTextGraphZoomInHorizontal = 18;
inline constexpr int kTextGraphZoomOutVertical = 19;
inline constexpr int kTextGraphZoomOutHorizontal = 20;
inline constexpr int kTextGraphFit = 21;
inline constexpr int kTextGraph = 22;
// Lap list column headers.
inline constexpr int kTextColumnLapName = 23;
inline constexpr int kTextColumnStartClock = 24;
inline constexpr int kTextColumnEndClock = 25;
inline constexpr int kTextColumnSplit = 26;
inline constexpr int kTextColumnLap = 27;
inline constexpr int kTextColumnAverage = 28;
inline constexpr int kTextError = 29;
inline constexpr int kTextAtLeastOneSecond = 30;
inline constexpr int kTextSetValue = 31;
inline constexpr int kTextCountdownSettings = 32;
inline constexpr int kTextCheckAtLeastOne = 33;
inline constexpr int kTextSerialNumber = 34;
inline constexpr int kTextChooseFolder = 35;
inline constexpr int kTextChangeSaveFolder = 36;
inline constexpr int kTextDeleteHistory = 37;
inline constexpr int kTextExcelAllHistory = 38;
inline constexpr int kTextAllStart = 39;
inline constexpr int kTextAllLap = 40;
inline constexpr int kTextAllSuspend = 41;
inline constexpr int kTextAllStop = 42;
inline constexpr int kTextCloseWhileAnyMeasuring = 43;
inline constexpr int kTextCloseWhileMeasuring = 44;
inline constexpr int kTextAppTitle = 128;
inline constexpr int kTextMainFrameType = 129;
inline constexpr int kTextPrintAllHistory = 213;
inline constexpr int kTextCannotCreateFile = 214;
inline constexpr int kTextExcelSaveFailed = 215;
inline constexpr int kTextOpenSavedFile = 216;
inline constexpr int kTextLapName = 217;
inline constexpr int kTextExcelStartFailed = 218;
inline constexpr int kTextHistory = 219;
inline constexpr int kTextValueTooLarge = 220;
inline constexpr int kTextHookLibraryMissing = 221;
inline constexpr int kTextVersionCheckFailed = 222;
inline constexpr int kTextDropOnTarget = 223;
inline constexpr int kTextTooManyTargets = 224;
inline constexpr int kTextNoWindowSelected = 225;
inline constexpr int kTextSameStartStop = 226;
inline constexpr int kTextSameStartLap = 227;
inline constexpr int kTextSameStopLap = 228;
inline constexpr int kTextSameStopSuspend = 229;
inline constexpr int kTextSameLapSuspend = 230;
inline constexpr int kTextDelete = 231;
inline constexpr int kTextElapsedTime = 232;
inline constexpr int kTextFrameTitle = 57344;

// The text of the number: a numbered text or a command's prompt entry; empty when there is none.
std::string_view LoadText(int id);

}  // namespace kronlet
