#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace kronlet {

// Replaces the file with the given contents so that it is either wholly old or wholly new: the
// contents go to a temporary file in the same folder, are flushed to disk, and the temporary file is
// renamed over the target. The old file's permission bits are kept; a symbolic link is followed and
// its target replaced. Returns false on any failure, leaving the old file and no temporary file;
// `error`, when given, then tells why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::error_code* error = nullptr);

}  // namespace kronlet
