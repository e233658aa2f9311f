#pragma once
// The command vocabulary: every command number with its menu text and its string-table entry
// (status-bar prompt, optionally a line feed and the tool tip), and the default accelerator table.

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace kronlet {

// A command number. The numbers are kept as they are because the toolbar settings store them.
enum class CommandId : int {
  // Measurement.
  Start = 32771,
  Lap = 32773,
  Suspend = 32951,
  Stop = 32772,
  StartOrSuspend = 114,  // start when idle or suspended, else suspend
  StartKey = 32961,      // accelerator target of the start shortcut
  SuspendKey = 32962,    // accelerator target of the suspend shortcut
  AllStart = 32776,
  AllLap = 32839,
  AllSuspend = 32949,
  AllStop = 32778,
  Clear = 32804,
  ClearAll = 32806,
  StartFromHere = 32821,
  Recalculate = 32829,
  AutoStart = 32876,
  CountdownStart = 32877,
  EventMeasure = 32809,
  EventMeasureCancel = 32810,
  MouseMeasure = 32873,

  // File and edit.
  New = 57600,
  OpenCsv = 32833,
  SaveCsv = 32787,
  SaveExcel = 32786,
  Print = 57607,
  Close = 57602,
  Exit = 57665,
  ChangeTitle = 32781,
  ChangeAllTitles = 32937,
  AddLap = 32792,
  DeleteLap = 32774,
  RenameLap = 32797,
  EditLapTime = 32849,
  EditClockTime = 32942,
  Copy = 57634,
  Paste = 57637,
  SelectAll = 32800,
  ToggleSelection = 32884,
  // Buttons of the measurement bar.
  PrintAllHistory = 135,
  ExcelAllHistory = 136,
  ChangeSaveFolder = 108,
  DeleteHistory = 132,

  // View, window, tools and help.
  Graph = 32847,
  GraphRefresh = 32853,
  GraphRefreshAll = 32963,
  MiniDisplay = 32947,
  AlwaysOnTop = 32812,
  ToTray = 112,
  FromTray = 32920,
  ToolBar = 59392,
  TabBar = 32909,
  StatusBar = 59393,
  Cascade = 57650,
  TileHorizontal = 57651,
  TileVertical = 57652,
  ArrangeIcons = 57649,
  SaveLayout = 32964,
  RestoreLayout = 32965,
  CloseAll = 32867,
  NextWindow = 2000,
  PreviousWindow = 2001,
  Options = 32783,
  CustomizeToolbar = 32890,
  ResetToolbar = 32893,
  DateTime = 32882,
  HomePage = 32879,
  About = 57664,
  VersionCheck = 32897,
  GraphZoomInVertical = 131,
  GraphZoomInHorizontal = 32855,
  GraphZoomOutVertical = 32860,
  GraphZoomOutHorizontal = 32857,
  GraphFit = 130,

  // Window-tab pop-up: they act on the window under the tab.
  TabStart = 32905,
  TabLap = 32906,
  TabSuspend = 32957,
  TabStop = 32907,
  TabChangeTitle = 32914,
  TabChangeAllTitles = 32940,
  TabClose = 32908,
  TabCloseOthers = 32916,
  TabCloseAll = 32912,
  TabSort = 32918,

  // Tray pop-up: they act on the active measurement window.
  TrayStart = 32923,
  TrayLap = 32925,
  TraySuspend = 32954,
  TrayStop = 32927,
};

// The number as stored and shown to other programs.
constexpr int CommandNumber(CommandId id) { return static_cast<int>(id); }
inline std::ostream& operator<<(std::ostream& out, CommandId id) { return out << CommandNumber(id); }

// Toolbar controls that carry a number and a tool tip but are not commands.
inline constexpr int kIdEventIndicator = 57654;
inline constexpr int kIdAutoStartIndicator = 134;
inline constexpr int kIdClock = 133;

// The eight measurement commands in the order of the stored shortcut and hotkey keys
// (START, LAP, SUSPEND, STOP, ALLSTART, ALLLAP, ALLSUSPEND, ALLSTOP). Their menu texts end in
// a bare tab that is completed with the assigned shortcut's name.
inline constexpr std::array<CommandId, 8> kMeasurementCommands{
    CommandId::Start,    CommandId::Lap,    CommandId::Suspend,    CommandId::Stop,
    CommandId::AllStart, CommandId::AllLap, CommandId::AllSuspend, CommandId::AllStop};

// The web page the home-page command and the about box open.
inline constexpr std::string_view kHomePageAddress = "https://www.zorvex.example/kronlet/";

struct PromptAndToolTip {
  std::string_view prompt;
  std::string_view toolTip;  // empty when the entry has no line feed
};

// Splits a string-table entry at its first line feed.
PromptAndToolTip SplitCommandEntry(std::string_view entry);

struct CommandInfo {
  CommandId id;
  // "&" marks the mnemonic; the text after a tab is the accelerator shown at the right.
  // Empty for numbers without a menu item of their own.
  std::string_view menuText;
  // String-table entry; empty for commands that only exist as accelerator targets.
  std::string_view entry;

  std::string_view prompt() const { return SplitCommandEntry(entry).prompt; }
  std::string_view toolTip() const { return SplitCommandEntry(entry).toolTip; }
};

std::span<const CommandInfo> AllCommands();
// nullptr for a number that is not in the table.
const CommandInfo* FindCommand(CommandId id);
// The command of a stored number; nullptr for a number that is not a command.
const CommandInfo* FindCommandNumber(int number);

// An accelerator: key assignment in the settings encoding (virtual key in bits 0..15,
// kKeyAlt / kKeyCtrl / kKeyShift) and the command it gives.
struct Accelerator {
  std::int32_t key;
  CommandId command;
};

// The default accelerator table. The entries of CommandId::StartKey, CommandId::Lap, CommandId::SuspendKey,
// CommandId::Stop and the four all-window commands are the ones rewritten from the shortcut settings.
std::span<const Accelerator> DefaultAccelerators();

}  // namespace kronlet
