#pragma once
// The companion library of event measurement, loaded at run time from an absolute path (the
// program's own library folder), never through the library search path or the current folder.
// Either both entry points are present or the library is not kept loaded.

#include <filesystem>
#include <string>

namespace kronlet {

class HookLibrary {
 public:
  using SetHookFunction = int (*)(unsigned long notify, unsigned long start, unsigned long stop,
                                  const unsigned long* laps, const unsigned long* suspends, int lapCount,
                                  int lapAlsoOnDestroy, int suspendCount, int suspendAlsoOnDestroy,
                                  int stopAlsoOnDestroy);
  using EndHookFunction = int (*)();

  HookLibrary() = default;
  ~HookLibrary();
  HookLibrary(const HookLibrary&) = delete;
  HookLibrary& operator=(const HookLibrary&) = delete;

  // Loads `path`, which must be absolute. False, with the reason, when the file does not load or
  // lacks SetHook or EndHook; nothing stays loaded then.
  bool Load(const std::filesystem::path& path, std::string& whyNot);
  void Unload();

  bool Loaded() const { return handle_ != nullptr; }
  SetHookFunction SetHook() const { return setHook_; }
  EndHookFunction EndHook() const { return endHook_; }

 private:
  void* handle_ = nullptr;
  SetHookFunction setHook_ = nullptr;
  EndHookFunction endHook_ = nullptr;
};

}  // namespace kronlet
