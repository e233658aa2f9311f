#pragma once
// The process-wide settings record. Each member is named after its INI section and key;
// the defaults are those a first run without a settings file uses.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kronlet {

// Key assignment: virtual-key code in bits 0..15, modifiers in bits 16..19; 0 = no key.
inline constexpr std::int32_t kKeyAlt = 0x10000;
inline constexpr std::int32_t kKeyCtrl = 0x20000;
inline constexpr std::int32_t kKeyShift = 0x40000;
inline constexpr std::int32_t kKeyWin = 0x80000;

// The eight keys of SHORTCUTKEY and HOTKEY, in their stored order.
struct KeyAssignments {
  std::int32_t start = 0;
  std::int32_t lap = 0;
  std::int32_t suspend = 0;
  std::int32_t stop = 0;
  std::int32_t allStart = 0;
  std::int32_t allLap = 0;
  std::int32_t allSuspend = 0;
  std::int32_t allStop = 0;

  bool operator==(const KeyAssignments&) const = default;
};

struct AppSettings {
  struct Child {
    std::int32_t startCreate = 1;  // CHILD/START_CREATE
    std::int32_t startMax = 0;     // CHILD/START_MAX
    std::int32_t autoStart = 0;    // CHILD/AUTO_START
    std::int32_t startClear = 1;   // CHILD/START_CLEAR

    bool operator==(const Child&) const = default;
  } child;

  struct Window {
    std::int32_t menuStyle = 0;  // WINDOW/MENUSTYLE
    bool hasPlacement = false;   // WINDOW/PLACEMENT was present (and the file is 64-bit)
    std::vector<std::uint8_t> placement;  // WINDOW/PLACEMENT, 44 bytes when present
    std::int32_t doubleClick = 0;  // WINDOW/DOUBLECLICK
    std::int32_t tabFlat = 0;      // WINDOW/TABFLAT
    std::int32_t tabTop = 0;       // WINDOW/TABTOP
    std::int32_t check = 1;        // WINDOW/CHECK
    std::int32_t clearDelete = 0;  // WINDOW/CLEARDELETE
    std::int32_t endConfirm = 0;   // WINDOW/ENDCONFIRM

    bool operator==(const Window&) const = default;
  } window;

  struct ChildWindow {
    std::int32_t count = 0;                // CHILDWINDOW/COUNT
    std::vector<std::uint8_t> placement;   // CHILDWINDOW/PLACEMENT, count x 60 bytes
    std::string title;                     // CHILDWINDOW/TITLE, tab-joined

    bool operator==(const ChildWindow&) const = default;
  } childWindow;

  // COLUMN/1..6: display position of each column kind.
  std::array<std::int32_t, 6> column{0, 1, 2, 3, 4, 5};
  // COLUMNWIDTH/1..6: kept and written back unchanged.
  std::array<std::int32_t, 6> columnWidth{250, 80, 80, 94, 94, 94};
  // COLUMNWIDTH2/1..6: widths the lap lists use and update.
  std::array<std::int32_t, 6> columnWidth2{250, 80, 80, 102, 102, 102};

  struct Lap {
    std::int32_t precision = 0;     // LAP/PRECISION
    std::int32_t precisionSe = 2;   // LAP/PRECISIONSE
    std::int32_t excMaxMin = 0;     // LAP/EXCMAXMIN
    std::int32_t charColor = 255;   // LAP/CHARCOLOR (0x00BBGGRR)
    std::int32_t beep = 0;          // LAP/BEEP
    std::int32_t history = 99;      // LAP/HISTORY
    std::string fontName = "ＭＳ ゴシック";  // LAP/FONTNAME
    std::int32_t fontHeight = -14;  // LAP/FONTHEIGHT
    std::int32_t fontWeight = 400;  // LAP/FONTWEIGHT
    std::int32_t fontItalic = 0;    // LAP/FONTITALIC
    std::string name = "ラップ";     // LAP/NAME
    std::int32_t renban = 1;        // LAP/RENBAN
    std::int32_t gridLine = 0;      // LAP/GRIDLINE
    std::int32_t bitmap = 0;        // LAP/BITMAP
    std::string bitmapFile;         // LAP/BITMAPFILE
    std::int32_t bitmapColor = 0;   // LAP/BITMAPCOLOR
    std::int32_t bitmapLap = 0;     // LAP/BITMAPLAP
    std::string bitmapFileLap;      // LAP/BITMAPFILELAP
    std::int32_t bitmapColorLap = 0;  // LAP/BITMAPCOLORLAP

    bool operator==(const Lap&) const = default;
  } lap;

  struct Print {  // tenths of a millimetre
    std::int32_t left = 200;
    std::int32_t top = 150;
    std::int32_t right = 150;
    std::int32_t bottom = 150;
    std::int32_t dateTitle = 50;
    std::int32_t titleItem = 50;
    std::int32_t itemLine = 30;
    std::int32_t line = 20;
    std::int32_t linePage = 30;
    std::int32_t column = 30;

    bool operator==(const Print&) const = default;
  } print;

  struct Graph {  // colours 0x00BBGGRR
    std::int32_t windowColor = 16777215;
    std::int32_t backColor = 12632256;
    std::int32_t xyColor = 0;
    std::int32_t hojoColor = 8421504;
    std::int32_t dotColor = 255;
    std::int32_t lineColor = 16711680;
    std::int32_t avgColor = 8388863;
    std::int32_t charColor = 0;

    bool operator==(const Graph&) const = default;
  } graph;

  struct Mouse {
    std::int32_t rDouble = 0;       // MOUSE/RDOUBLE
    std::int32_t wholeDisplay = 0;  // MOUSE/WHOLEDISPLAY

    bool operator==(const Mouse&) const = default;
  } mouse;

  KeyAssignments shortcutKey{116, 117, 118, 119, 65652, 65653, 65654, 65655};  // SHORTCUTKEY
  KeyAssignments hotKey{};                                                  // HOTKEY

  struct ExlSave {
    std::int32_t line = 0;
    std::int32_t title = 1;
    std::int32_t titleX = 1;
    std::int32_t titleY = 1;
    std::int32_t dataX = 1;
    std::int32_t dataY = 2;
    std::int32_t message = 1;

    bool operator==(const ExlSave&) const = default;
  } exlSave;

  struct Path {  // last folders of the file dialogs, with a trailing separator
    std::string openCsv;
    std::string saveCsv;
    std::string saveExcel;
    std::string saveHistoryExcel;

    bool operator==(const Path&) const = default;
  } path;

  struct Update {
    std::string url;           // UPDATE/URL: the whole address of the version document; empty: none
    std::int32_t timeout = 30;  // UPDATE/TIMEOUT: seconds a version check may take in all

    bool operator==(const Update&) const = default;
  } update;

  std::int32_t toolbarVisible = 1;    // TOOLBAR/VISIBLE
  std::int32_t tabbarVisible = 1;     // TABBAR/VISIBLE
  std::int32_t statusbarVisible = 1;  // STATUSBAR/VISIBLE

  bool operator==(const AppSettings&) const = default;
};

}  // namespace kronlet
