/*
 * Builds automatic save file names. FileNameFromTitle replaces unsafe bytes and shortens the
 * title, AutoSaveTarget keeps the folder and title, and NextPath joins them with a running number.
 */
#include "core/measure/auto_save.h"

#include "core/app/texts.h"

namespace kronlet {
namespace {

// Room for "-<number>.csv" within the 255 bytes of a file name.
constexpr std::size_t kMaxTitleBytes = 200;

}  // namespace

std::string FileNameFromTitle(std::string_view title) {
  std::string name(title);
  if (name.size() > kMaxTitleBytes) {
    std::size_t cut = kMaxTitleBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  for (char& c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return name;
}

void AutoSaveTarget::TakeFolder(std::string_view folder, std::string_view title) {
  if (folder.empty()) return;
  folder_ = folder;
  // The trailing "/" matters because NextPath and DisplayText join by plain concatenation.
  if (!folder_.ends_with('/')) folder_.push_back('/');
  title_ = FileNameFromTitle(title);
}

void AutoSaveTarget::Retitle(std::string_view title) {
  if (!HasFolder()) return;
  title_ = FileNameFromTitle(title);
}

std::string AutoSaveTarget::DisplayText() const {
  if (!HasFolder()) return {};
  return folder_ + title_ + "-[" + std::string(LoadText(kTextSerialNumber)) + "].csv";
}

std::string AutoSaveTarget::NextPath() {
  // The post-increment makes the first call give "-1.csv" and the next "-2.csv".
  return folder_ + title_ + "-" + std::to_string(number_++) + ".csv";
}

}  // namespace kronlet
