#include "measure/auto_save.h"

#include "app/texts.h"

namespace kronlet {

void AutoSaveTarget::TakeFolder(std::string_view folder, std::string_view title) {
  if (folder.empty()) return;
  folder_ = folder;
  if (!folder_.ends_with('/')) folder_.push_back('/');
  title_ = title;
}

void AutoSaveTarget::Retitle(std::string_view title) {
  if (!HasFolder()) return;
  title_ = title;
}

std::string AutoSaveTarget::DisplayText() const {
  if (!HasFolder()) return {};
  return folder_ + title_ + "-[" + std::string(LoadText(kTextSerialNumber)) + "].csv";
}

std::string AutoSaveTarget::NextPath() {
  return folder_ + title_ + "-" + std::to_string(number_++) + ".csv";
}

}  // namespace kronlet
