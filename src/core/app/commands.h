#pragma once
// The command vocabulary: every command number with its menu text and its string-table entry
// (status-bar prompt, optionally a line feed and the tool tip), and the default accelerator table.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kronlet {

// Measurement.
inline constexpr int kCmdStart = 32771;
inline constexpr int kCmdLap = 32773;
inline constexpr int kCmdSuspend = 32951;
inline constexpr int kCmdStop = 32772;
inline constexpr int kCmdStartOrSuspend = 114;  // start when idle or suspended, else suspend
inline constexpr int kCmdStartKey = 32961;    // accelerator target of the start shortcut
inline constexpr int kCmdSuspendKey = 32962;  // accelerator target of the suspend shortcut
inline constexpr int kCmdAllStart = 32776;
inline constexpr int kCmdAllLap = 32839;
inline constexpr int kCmdAllSuspend = 32949;
inline constexpr int kCmdAllStop = 32778;
inline constexpr int kCmdClear = 32804;
inline constexpr int kCmdClearAll = 32806;
inline constexpr int kCmdStartFromHere = 32821;
inline constexpr int kCmdRecalculate = 32829;
inline constexpr int kCmdAutoStart = 32876;
inline constexpr int kCmdCountdownStart = 32877;
inline constexpr int kCmdEventMeasure = 32809;
inline constexpr int kCmdEventMeasureCancel = 32810;
inline constexpr int kCmdMouseMeasure = 32873;

// File and edit.
inline constexpr int kCmdNew = 57600;
inline constexpr int kCmdOpenCsv = 32833;
inline constexpr int kCmdSaveCsv = 32787;
inline constexpr int kCmdSaveExcel = 32786;
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdClose = 57602;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdChangeTitle = 32781;
inline constexpr int kCmdChangeAllTitles = 32937;
inline constexpr int kCmdAddLap = 32792;
inline constexpr int kCmdDeleteLap = 32774;
inline constexpr int kCmdRenameLap = 32797;
inline constexpr int kCmdEditLapTime = 32849;
inline constexpr int kCmdEditClockTime = 32942;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdPaste = 57637;
inline constexpr int kCmdSelectAll = 32800;
inline constexpr int kCmdToggleSelection = 32884;
// Buttons of the measurement bar.
inline constexpr int kCmdPrintAllHistory = 135;
inline constexpr int kCmdExcelAllHistory = 136;
inline constexpr int kCmdChangeSaveFolder = 108;
inline constexpr int kCmdDeleteHistory = 132;

// View, window, tools and help.
inline constexpr int kCmdGraph = 32847;
inline constexpr int kCmdGraphRefresh = 32853;
inline constexpr int kCmdGraphRefreshAll = 32963;
inline constexpr int kCmdMiniDisplay = 32947;
inline constexpr int kCmdAlwaysOnTop = 32812;
inline constexpr int kCmdToTray = 112;
inline constexpr int kCmdFromTray = 32920;
inline constexpr int kCmdToolBar = 59392;
inline constexpr int kCmdTabBar = 32909;
inline constexpr int kCmdStatusBar = 59393;
inline constexpr int kCmdCascade = 57650;
inline constexpr int kCmdTileHorizontal = 57651;
inline constexpr int kCmdTileVertical = 57652;
inline constexpr int kCmdArrangeIcons = 57649;
inline constexpr int kCmdSaveLayout = 32964;
inline constexpr int kCmdRestoreLayout = 32965;
inline constexpr int kCmdCloseAll = 32867;
inline constexpr int kCmdNextWindow = 2000;
inline constexpr int kCmdPreviousWindow = 2001;
inline constexpr int kCmdOptions = 32783;
inline constexpr int kCmdCustomizeToolbar = 32890;
inline constexpr int kCmdResetToolbar = 32893;
inline constexpr int kCmdDateTime = 32882;
inline constexpr int kCmdHomePage = 32879;
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdVersionCheck = 32897;
inline constexpr int kCmdGraphZoomInVertical = 131;
inline constexpr int kCmdGraphZoomInHorizontal = 32855;
inline constexpr int kCmdGraphZoomOutVertical = 32860;
inline constexpr int kCmdGraphZoomOutHorizontal = 32857;
inline constexpr int kCmdGraphFit = 130;

// Window-tab pop-up: they act on the window under the tab.
inline constexpr int kCmdTabStart = 32905;
inline constexpr int kCmdTabLap = 32906;
inline constexpr int kCmdTabSuspend = 32957;
inline constexpr int kCmdTabStop = 32907;
inline constexpr int kCmdTabChangeTitle = 32914;
inline constexpr int kCmdTabChangeAllTitles = 32940;
inline constexpr int kCmdTabClose = 32908;
inline constexpr int kCmdTabCloseOthers = 32916;
inline constexpr int kCmdTabCloseAll = 32912;
inline constexpr int kCmdTabSort = 32918;

// Tray pop-up: they act on the active measurement window.
inline constexpr int kCmdTrayStart = 32923;
inline constexpr int kCmdTrayLap = 32925;
inline constexpr int kCmdTraySuspend = 32954;
inline constexpr int kCmdTrayStop = 32927;

// Toolbar controls that carry a number and a tool tip but are not commands.
inline constexpr int kIdEventIndicator = 57654;
inline constexpr int kIdAutoStartIndicator = 134;
inline constexpr int kIdClock = 133;

// The eight measurement commands in the order of the stored shortcut and hotkey keys
// (START, LAP, SUSPEND, STOP, ALLSTART, ALLLAP, ALLSUSPEND, ALLSTOP). Their menu texts end in
// a bare tab that is completed with the assigned shortcut's name.
inline constexpr std::array<int, 8> kMeasurementCommands{
    kCmdStart, kCmdLap, kCmdSuspend, kCmdStop, kCmdAllStart, kCmdAllLap, kCmdAllSuspend, kCmdAllStop};

// The web page the home-page command and the about box open.
inline constexpr std::string_view kHomePageAddress = "https://www.zorvex.example/kronlet/";

struct PromptAndToolTip {
  std::string_view prompt;
  std::string_view toolTip;  // empty when the entry has no line feed
};

// Splits a string-table entry at its first line feed.
PromptAndToolTip SplitCommandEntry(std::string_view entry);

struct CommandInfo {
  int id;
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
const CommandInfo* FindCommand(int id);

// An accelerator: key assignment in the settings encoding (virtual key in bits 0..15,
// kKeyAlt / kKeyCtrl / kKeyShift) and the command it gives.
struct Accelerator {
  std::int32_t key;
  int command;
};

// The default accelerator table. The entries of kCmdStartKey, kCmdLap, kCmdSuspendKey, kCmdStop
// and the four all-window commands are the ones rewritten from the shortcut settings.
std::span<const Accelerator> DefaultAccelerators();

}  // namespace kronlet
