#include "platform/hook_library.h"

#include <dlfcn.h>

namespace kronlet {

HookLibrary::~HookLibrary() { Unload(); }

bool HookLibrary::Load(const std::filesystem::path& path, std::string& whyNot) {
  Unload();
  // A relative name would be searched for along the library path: only an absolute one is taken.
  if (!path.is_absolute()) {
    whyNot = "not an absolute path: " + path.string();
    return false;
  }
  // Never unmapped: the library installs Xlib's process-wide error handlers, which must stay
  // callable after it is unloaded.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* error = dlerror();
    whyNot = error != nullptr ? error : "cannot load " + path.string();
    return false;
  }
  setHook_ = reinterpret_cast<SetHookFunction>(dlsym(handle_, "SetHook"));
  endHook_ = reinterpret_cast<EndHookFunction>(dlsym(handle_, "EndHook"));
  if (setHook_ == nullptr || endHook_ == nullptr) {
    whyNot = path.string() + " lacks SetHook or EndHook";
    Unload();
    return false;
  }
  return true;
}

void HookLibrary::Unload() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
  setHook_ = nullptr;
  endHook_ = nullptr;
}

}  // namespace kronlet
