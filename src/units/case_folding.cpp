#include "units/case_folding.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace df {
namespace {

std::string case_turned(std::string name) {
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::islower(u)) c = static_cast<char>(std::toupper(u));
    else if (std::isupper(u)) c = static_cast<char>(std::tolower(u));
  }
  return name;
}

bool has_letter(const std::string& name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool found_turned(const std::string& folder, const std::string& name) {
  struct stat st {};
  return ::lstat((folder + "/" + case_turned(name)).c_str(), &st) == 0;
}

}  // namespace

bool folds_case(const std::string& folder, const std::string& present) {
  // Not found with its case turned: the folder keeps case.  Found, it may
  // still be a second entry spelt so; the folder's names tell.
  if (has_letter(present) && !found_turned(folder, present)) return false;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  const auto probe = std::find_if(names.begin(), names.end(), has_letter);
  if (probe == names.end()) return false;
  if (std::find(names.begin(), names.end(), case_turned(*probe)) != names.end()) return false;
  return found_turned(folder, *probe);
}

std::string folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace df
