#pragma once
// Loading and saving the settings record, and the toolbar state kept beside it in the same file.
//
// Layout values (the main-window placement, the saved child-window layout and the toolbar) are honoured
// only when ENV/64BIT is non-zero; a file from a format without that marker has its layout ignored,
// and the first save replaces it.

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
// present, so childWindow.count always matches childWindow.placement.
AppSettings LoadSettings(const IniFile& ini);
// Writes every key of the record into the contents, ENV/64BIT = 1 first. Other keys are kept.
void StoreSettings(const AppSettings& settings, IniFile& ini);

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
