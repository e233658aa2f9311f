#pragma once
// The clipboard of the lap list: both forms of copied laps go on it together, the readable text
// as plain text and the private text under a MIME type of its own.

#include <optional>
#include <string>

namespace kronlet {

inline constexpr char kLapsMimeType[] = "application/x-kronlet";

// Replaces the clipboard's contents with both texts; nothing happens when `readable` is empty.
void PutLapsOnClipboard(const std::string& readable, const std::string& privateText);
// The private text on the clipboard, if there is one.
std::optional<std::string> ClipboardLaps();
bool ClipboardHasLaps();
bool ClipboardHasText();
// Takes the private form off the clipboard and leaves everything else on it, so that copied laps
// are not pasted once the program that copied them has ended.
void ForgetClipboardLaps();

}  // namespace kronlet
