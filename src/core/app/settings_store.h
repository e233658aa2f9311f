#pragma once
// Loading and saving the settings record, and the toolbar state kept beside it in the same file.
//
// Layout values (the main-window placement, the saved child-window layout and the toolbar) are honoured
// only when ENV/64BIT is non-zero; a file from a format without that marker has its layout ignored,
// and the first save replaces it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/ini_file.h"
#include "core/app/layout_records.h"

namespace kronlet {

// Every key of the record from the file contents, each missing key with its default. A minimised saved
// placement comes back in the normal state; the child-window layout is cut to the complete records
// present, so childWindow.count always matches childWindow.placement. A key assignment whose text is
// not a whole decimal number keeps its default (read as 0 it would silently unassign the key), and
// every value the program cannot use is replaced by its default (SanitizeSettings).
AppSettings LoadSettings(const IniFile& ini);
// Writes every key of the record into the contents, ENV/64BIT = 1 first. Other keys are kept.
void StoreSettings(const AppSettings& settings, IniFile& ini);

// --- Values the program can use ---
// A file edited by hand may hold values that would break the program (blank time texts, a hidden
// column, a dead key). Loading replaces them by their defaults so that the next save writes a sound
// file; any value the program can use is kept, however odd. The options sheet asks the same questions.

bool IsUsableLapPrecision(std::int32_t value);    // LAP/PRECISION: 0..3
bool IsUsableClockPrecision(std::int32_t value);  // LAP/PRECISIONSE: 0..2
bool IsUsableDoubleClick(std::int32_t value);     // WINDOW/DOUBLECLICK: 0..2
// COLUMN/1..6: each display position exactly once.
bool IsUsableColumnOrder(const std::array<std::int32_t, 6>& positions);
bool IsUsableColumnWidth(std::int32_t value);      // COLUMNWIDTH, COLUMNWIDTH2: 0 or more pixels
bool IsUsableHistoryCapacity(std::int32_t value);  // LAP/HISTORY: 1 or more
// SHORTCUTKEY, HOTKEY: no bits beside the virtual key (bits 0..15) and the four modifiers.
bool IsUsableKeyAssignment(std::int32_t value);
bool IsUsableColor(std::int32_t value);  // 0x00BBGGRR, so 0 to 0xFFFFFF
bool IsUsableUpdateTimeout(std::int32_t value);  // UPDATE/TIMEOUT: 1..600 seconds

// Replaces every value of the record that the program cannot use by its default.
void SanitizeSettings(AppSettings& settings);

// The stored toolbar buttons; empty when the file carries none usable (then the default toolbar applies).
std::vector<ToolbarButtonRecord> ReadToolbarButtons(const IniFile& ini);
void StoreToolbarButtons(std::span<const ToolbarButtonRecord> buttons, IniFile& ini);

// CHILDWINDOW/TITLE: one field per measurement-window record, joined by tabs. A tab inside a title is
// written as a space, so that it cannot shift the titles after it.
std::string JoinTitles(std::span<const std::string> titles);
// The fields of a joined text; an empty text is one empty field.
std::vector<std::string> SplitTitles(std::string_view joined);

// The settings file at a fixed path. Each call reads the file afresh; each write changes only its own
// keys, creates the file's folder when missing and replaces the file atomically.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);

  const std::filesystem::path& path() const noexcept { return path_; }

  // The record from the file; every default when the file is missing or cannot be read.
  AppSettings Load() const;
  // Returns false when the file could not be written; the old file then stays as it was.
  [[nodiscard]] bool Save(const AppSettings& settings) const;

  std::vector<ToolbarButtonRecord> ReadToolbarButtons() const;
  [[nodiscard]] bool WriteToolbarButtons(std::span<const ToolbarButtonRecord> buttons) const;

 private:
  template <typename Change>
  bool Update(Change&& change) const;

  std::filesystem::path path_;
};

}  // namespace kronlet
