#pragma once
// The per-user folder for state that must survive a crash or a restart but is neither settings nor
// documents (the run journals): $XDG_STATE_HOME/Kronlet, by default ~/.local/state/Kronlet.

#include <filesystem>
#include <string>
#include <system_error>

namespace kronlet {

// The folder for the given values of $XDG_STATE_HOME and $HOME. Only an absolute XDG_STATE_HOME
// counts; without it and without an absolute home folder the result is empty.
std::filesystem::path ChooseStateFolder(const std::string& xdgStateHome, const std::string& home);

// The folder for this process's environment ($HOME falls back to the user's home folder).
std::filesystem::path DefaultStateFolder();

// Creates the folder and any missing parent with mode 0700; an existing folder is narrowed to 0700.
// Fails when the path is not a folder, or is one that belongs to another user.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::error_code* error = nullptr);

}  // namespace kronlet
