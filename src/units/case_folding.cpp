#include "units/case_folding.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

namespace df {
namespace {

// NTFS as the kernel's two drivers name it.
constexpr unsigned long kNtfsMagic = 0x5346544eUL;
constexpr unsigned long kNtfs3Magic = 0x7366746eUL;

enum class CaseRule { Keeps, Folds, FromNames };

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

// The folder itself, or the nearest one above it that is there.
std::string nearest_folder(std::string folder) {
  struct stat st {};
  for (int k = 0; k < 256; ++k) {
    if (::stat(folder.c_str(), &st) == 0 || errno != ENOENT) return folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return ".";
    folder = slash == 0 ? "/" : folder.substr(0, slash);
  }
  return folder;
}

// The kind of file system a FUSE mount serves ("fuse.fusefat" is FAT), from
// the mount table, by the mount's device numbers.
std::string fuse_kind(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return {};
  const std::string device =
      std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::FILE* table = std::fopen("/proc/self/mountinfo", "re");
  if (!table) return {};
  std::string kind;
  char line[4096];
  while (std::fgets(line, sizeof line, table)) {
    // "36 35 0:52 / /mnt rw,relatime shared:1 - fuse.fusefat /dev/fuse rw,..."
    const std::string_view row(line);
    const std::size_t at = row.find(' ', row.find(' ') + 1) + 1;
    if (at == 0 || row.substr(at, device.size() + 1) != device + " ") continue;
    const std::size_t dash = row.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::string_view rest = row.substr(dash + 3);
    kind = std::string(rest.substr(0, rest.find(' ')));
    break;
  }
  std::fclose(table);
  return kind;
}

bool folding_fuse_kind(const std::string& kind) {
  static const char* const kinds[] = {"fuse.fusefat", "fuse.vfat",    "fuse.exfat",
                                      "fuse.ntfs-3g", "fuse.ntfs",    "fuse.smbnetfs",
                                      "fuse.exfat-fuse"};
  return std::any_of(std::begin(kinds), std::end(kinds),
                     [&](const char* k) { return kind == k; });
}

// The casefold attribute of an ext4, f2fs or tmpfs folder.
bool has_casefold_attribute(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  long flags = 0;
  const bool folds = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
  ::close(fd);
  return folds;
}

CaseRule case_rule(const std::string& folder) {
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return CaseRule::Keeps;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case MSDOS_SUPER_MAGIC:  // FAT, VFAT
    case EXFAT_SUPER_MAGIC:
    case kNtfsMagic:
    case kNtfs3Magic:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
      return CaseRule::Folds;
    case FUSE_SUPER_MAGIC:
      // FAT, exFAT and NTFS through FUSE fold case; another kind says so
      // only through its names.
      return folding_fuse_kind(fuse_kind(folder)) ? CaseRule::Folds : CaseRule::FromNames;
    default:
      return has_casefold_attribute(folder) ? CaseRule::Folds : CaseRule::Keeps;
  }
}

// A FUSE file system of a kind not known here, asked through its names.
bool folds_by_names(const std::string& folder, const std::string& present) {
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

}  // namespace

bool folds_case(const std::string& folder, const std::string& present) {
  const std::string there = nearest_folder(folder);
  switch (case_rule(there)) {
    case CaseRule::Folds: return true;
    case CaseRule::Keeps: return false;
    case CaseRule::FromNames: return folds_by_names(there, there == folder ? present : "");
  }
  return false;
}

std::string folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace df
