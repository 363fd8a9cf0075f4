/*
 * Wraps dlopen and dlsym, keeping either a handle or the reason for the failure.
 */
#include "platform/process/loaded_library.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const std::string& name) : handle_(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* error = ::dlerror();
    problem_ = "cannot load " + name + (error != nullptr ? std::string(": ") + error : std::string());
  }
}

void* LoadedLibrary::address(const char* symbol) const {
  // glibc's dlsym takes a null handle as RTLD_DEFAULT and would search the whole program.
  return handle_ != nullptr ? ::dlsym(handle_, symbol) : nullptr;
}
