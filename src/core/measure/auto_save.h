#pragma once
// Where a measurement window saves its results automatically: a chosen folder, the window title
// and a running number name the files "<folder><title>-<n>.csv".

#include <cstdint>
#include <string>
#include <string_view>

namespace kronlet {

// The title as the name part of a file in a given folder: "/", "\", ":", "*", "?", '"', "<", ">",
// "|", NUL and the other control characters become "_", so that the name neither leaves the
// folder nor fails on common file systems; a long title is cut at a character boundary so that a
// numbered name stays within the 255 bytes a file name may have.
std::string FileNameFromTitle(std::string_view title);

class AutoSaveTarget {
 public:
  // Takes a chosen folder with the window's current title; the folder is kept with a trailing
  // "/". An empty folder changes nothing.
  void TakeFolder(std::string_view folder, std::string_view title);
  // The window was renamed: later names use the new title. Nothing happens before a folder is set.
  void Retitle(std::string_view title);

  bool HasFolder() const { return !folder_.empty(); }
  const std::string& Folder() const { return folder_; }
  // The title as it appears in the file names (FileNameFromTitle).
  const std::string& Title() const { return title_; }
  // "<folder><title>-[連番].csv", the pattern shown to the user; empty before a folder is set.
  std::string DisplayText() const;
  // The next file's path; every call uses up one number, starting at 1.
  std::string NextPath();

 private:
  std::string folder_;
  std::string title_;
  std::int64_t number_ = 1;
};

}  // namespace kronlet
