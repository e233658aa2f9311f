#include "core/app/command_images.h"

#include <array>

#include "core/app/commands.h"

namespace kronlet {
namespace {

struct ImageOfCommand {
  int command;
  int image;
};

constexpr auto kCommandImages = std::to_array<ImageOfCommand>({
    {kCmdNew, 1},           {kCmdSaveCsv, 2},          {kCmdSaveExcel, 3},
    {kCmdPrint, 4},         {kCmdClose, 5},            {kCmdExit, 6},
    {kCmdAddLap, 7},        {kCmdDeleteLap, 8},        {kCmdRenameLap, 9},
    {kCmdEditLapTime, 10},  {kCmdRecalculate, 11},     {kCmdCopy, 12},
    {kCmdPaste, 13},        {kCmdSelectAll, 14},       {kCmdToggleSelection, 15},
    {kCmdEditClockTime, 16}, {kCmdGraph, 17},          {kCmdAlwaysOnTop, 18},
    {kCmdToTray, 19},       {kCmdMiniDisplay, 20},     {kCmdGraphRefresh, 21},
    {kCmdGraphRefreshAll, 22}, {kCmdStart, 23},        {kCmdLap, 24},
    {kCmdStop, 25},         {kCmdAllStart, 26},        {kCmdAllLap, 27},
    {kCmdAllStop, 28},      {kCmdClear, 29},           {kCmdClearAll, 30},
    {kCmdAutoStart, 31},    {kCmdCountdownStart, 32},  {kCmdAllSuspend, 33},
    {kCmdSuspend, 34},      {kCmdEventMeasure, 35},    {kCmdMouseMeasure, 36},
    {kCmdOptions, 37},      {kCmdCascade, 38},         {kCmdTileHorizontal, 39},
    {kCmdTileVertical, 40}, {kCmdCloseAll, 41},        {kCmdHomePage, 42},
    {kCmdAbout, 43},        {kCmdVersionCheck, 44},
});

// The tray menu and the window-tab menu draw from the same small strip.
constexpr auto kPopupImages = std::to_array<ImageOfCommand>({
    {kCmdTrayStart, 0},  {kCmdTrayLap, 1},      {kCmdTrayStop, 2},      {kCmdAllStart, 3},
    {kCmdAllLap, 4},     {kCmdAllStop, 5},      {kCmdAllSuspend, 10},   {kCmdTraySuspend, 11},
    {kCmdExit, 18},      {kCmdTabStart, 0},     {kCmdTabLap, 1},        {kCmdTabStop, 2},
    {kCmdTabSuspend, 11}, {kCmdTabClose, 17},   {kCmdTabCloseAll, 22},
});

template <std::size_t N>
int Find(const std::array<ImageOfCommand, N>& table, int command) {
  for (const ImageOfCommand& entry : table) {
    if (entry.command == command) return entry.image;
  }
  return -1;
}

}  // namespace

int CommandImageIndex(int command) { return Find(kCommandImages, command); }

int PopupImageIndex(int command) { return Find(kPopupImages, command); }

}  // namespace kronlet
