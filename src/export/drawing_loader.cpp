/*
 * Lists the places where the drawing module may stand, opens the first that exists and returns the
 * table handed out by its entry function, or null with the reason in `why`.
 */
#include "export/drawing_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace df {
namespace {

#ifndef DF_DRAWING_MODULE
#define DF_DRAWING_MODULE "designflood-draw.so"
#endif
#ifndef DF_DRAWING_RELATIVE
#define DF_DRAWING_RELATIVE "../lib/designflood"
#endif

// The folder of the running program, without its final slash; empty when
// the kernel does not tell.
std::string program_folder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is made from the count it returns.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::vector<std::string> candidates() {
  std::vector<std::string> paths;
  const std::string folder = program_folder();
  // With an empty folder these two paths would start at the root of the file system.
  if (!folder.empty()) {
    paths.push_back(folder + "/" DF_DRAWING_MODULE);
    paths.push_back(folder + "/" DF_DRAWING_RELATIVE "/" DF_DRAWING_MODULE);
  }
#ifdef DF_DRAWING_INSTALLED
  paths.push_back(DF_DRAWING_INSTALLED "/" DF_DRAWING_MODULE);
#endif
  return paths;
}

const df_drawing_api* open_module(const std::string& path, std::string& why) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    why = ::dlerror();
    return nullptr;
  }
  using Entry = const df_drawing_api* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, DF_DRAWING_ENTRY));
  if (!entry) {
    why = path + " has no " DF_DRAWING_ENTRY;
    ::dlclose(handle);
    return nullptr;
  }
  // The handle stays open on success, because the table and its functions lie inside the module.
  return entry();
}

}  // namespace

const df_drawing_api* load_drawing(std::string& why) {
  why = DF_DRAWING_MODULE " was not found beside the program nor in its lib/designflood";
  for (const std::string& path : candidates()) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    // A module that exists but does not load ends the search, and `why` then tells of that one.
    return open_module(path, why);
  }
  return nullptr;
}

}  // namespace df
