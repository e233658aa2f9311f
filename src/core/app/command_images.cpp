/*
 * Looks up the picture index of a command in one of two image strips. Each strip has its own
 * constant table of command-to-index rows. Both public lookups go through the same linear search,
 * which returns -1 for a command without a row.
 */
#include "core/app/command_images.h"

#include <array>

#include "core/app/commands.h"

namespace kronlet {
namespace {

struct ImageOfCommand {
  CommandId command;
  int image;
};

// Each command appears once here, so the first match Find returns is its only row.
constexpr auto kCommandImages = std::to_array<ImageOfCommand>({
    {CommandId::New, 1},           {CommandId::SaveCsv, 2},          {CommandId::SaveExcel, 3},
    {CommandId::Print, 4},         {CommandId::Close, 5},            {CommandId::Exit, 6},
    {CommandId::AddLap, 7},        {CommandId::DeleteLap, 8},        {CommandId::RenameLap, 9},
    {CommandId::EditLapTime, 10},  {CommandId::Recalculate, 11},     {CommandId::Copy, 12},
    {CommandId::Paste, 13},        {CommandId::SelectAll, 14},       {CommandId::ToggleSelection, 15},
    {CommandId::EditClockTime, 16}, {CommandId::Graph, 17},          {CommandId::AlwaysOnTop, 18},
    {CommandId::ToTray, 19},       {CommandId::MiniDisplay, 20},     {CommandId::GraphRefresh, 21},
    {CommandId::GraphRefreshAll, 22}, {CommandId::Start, 23},        {CommandId::Lap, 24},
    {CommandId::Stop, 25},         {CommandId::AllStart, 26},        {CommandId::AllLap, 27},
    {CommandId::AllStop, 28},      {CommandId::Clear, 29},           {CommandId::ClearAll, 30},
    {CommandId::AutoStart, 31},    {CommandId::CountdownStart, 32},  {CommandId::AllSuspend, 33},
    {CommandId::Suspend, 34},      {CommandId::EventMeasure, 35},    {CommandId::MouseMeasure, 36},
    {CommandId::Options, 37},      {CommandId::Cascade, 38},         {CommandId::TileHorizontal, 39},
    {CommandId::TileVertical, 40}, {CommandId::CloseAll, 41},        {CommandId::HomePage, 42},
    {CommandId::About, 43},        {CommandId::VersionCheck, 44},
});

// The tray menu and the window-tab menu draw from the same small strip.
constexpr auto kPopupImages = std::to_array<ImageOfCommand>({
    {CommandId::TrayStart, 0},  {CommandId::TrayLap, 1},      {CommandId::TrayStop, 2},      {CommandId::AllStart, 3},
    {CommandId::AllLap, 4},     {CommandId::AllStop, 5},      {CommandId::AllSuspend, 10},   {CommandId::TraySuspend, 11},
    {CommandId::Exit, 18},      {CommandId::TabStart, 0},     {CommandId::TabLap, 1},        {CommandId::TabStop, 2},
    {CommandId::TabSuspend, 11}, {CommandId::TabClose, 17},   {CommandId::TabCloseAll, 22},
});

// A linear scan over a small constant table. It returns the first row that matches. In the pop-up
// table several commands share one index, for example TrayStart and TabStart both give 0.
template <std::size_t N>
int Find(const std::array<ImageOfCommand, N>& table, CommandId command) {
  for (const ImageOfCommand& entry : table) {
    if (entry.command == command) return entry.image;
  }
  return -1;
}

}  // namespace

int CommandImageIndex(CommandId command) { return Find(kCommandImages, command); }

// Exit and AllStart appear in both tables with different indices, so the caller must use the
// lookup of the strip it draws from.
int PopupImageIndex(CommandId command) { return Find(kPopupImages, command); }

}  // namespace kronlet
