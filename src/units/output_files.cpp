#include "units/output_files.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "errors/error.h"
#include "errors/escaped.h"
#include "units/case_folding.h"

namespace df {
namespace {

using Kind = FileIdentity::Kind;

// As the kernel gives up on a chain of symbolic links.
constexpr int kLinksFollowed = 40;

FileIdentity of_stat(const struct stat& st) {
  FileIdentity id;
  if (S_ISREG(st.st_mode)) id.kind = Kind::File;
  else if (S_ISDIR(st.st_mode)) id.kind = Kind::Folder;
  else return id;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  return id;
}

// Where a file of a name that is not there would be made: the path of its
// folder and its name in it.
struct Place {
  std::string folder;
  std::string leaf;
};

// 0 with the place of a name that does not exist, following a symbolic link
// that points nowhere yet (creating the name creates its target); the
// errno of a name no file can be made under otherwise.
int place_of(std::string name, Place& place) {
  for (int k = 0; k < kLinksFollowed; ++k) {
    const std::size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : name.substr(0, slash);
    std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      const ssize_t n = ::readlink(name.c_str(), target, sizeof target - 1);
      if (n <= 0) return errno != 0 ? errno : ENOENT;
      const std::string to(target, static_cast<std::size_t>(n));
      name = to.front() == '/' ? to : folder + "/" + to;
      continue;
    }
    if (leaf.empty()) return EISDIR;  // "name/": a folder's name
    if (leaf == "." || leaf == "..") return ENOENT;
    place = {std::move(folder), std::move(leaf)};
    return 0;
  }
  return ELOOP;
}

// The folder above `path` by its text: "a/b" -> "a", "a" -> ".", "/a" -> "/".
std::string folder_above(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The first folder that making `dir` with the folders above it would make:
// `dir` itself when the folder above it exists, "a" of "a/b" when neither
// does; `dir` when it exists already.
std::string first_folder_made(const std::string& dir) {
  std::string made = without_trailing_slashes(dir);
  struct stat st {};
  for (;;) {
    if (::stat(made.c_str(), &st) == 0 || errno != ENOENT) return made;
    const std::string up = folder_above(made);
    if (up == made || ::stat(up.c_str(), &st) == 0 || errno != ENOENT) return made;
    made = up;
  }
}

// The folders of /proc (/proc/self/fd, and /dev/fd through its link) let
// root pass every test of access, but no file can be made in them: a name
// there is a descriptor of the process, open or not.
bool on_procfs(const std::string& dir) {
  struct statfs fs {};
  return ::statfs(dir.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

int writable_folder(const std::string& dir, const struct stat& st) {
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return errno;
  return on_procfs(dir) ? EACCES : 0;
}

std::string in_folder(const std::string& dir, const std::string& leaf) {
  return dir + "/" + leaf;
}

const char* role_text(Role role) {
  switch (role) {
    case Role::Deck: return "the deck";
    case Role::Report: return "the report";
    case Role::Screen: return "the screen (standard output)";
    case Role::Csv: return "the CSV file";
    case Role::Pdf: return "the PDF file";
    case Role::Chart: return "a chart file";
  }
  return "a file";
}

// "designflood: the CSV file would overwrite the deck: both names reach deck.dat"
std::string refusal_text(Role a, const std::string& a_name, Role b, const std::string& b_name) {
  const bool a_later = a > b;
  const Role later = a_later ? a : b;
  const Role earlier = a_later ? b : a;
  const std::string later_name = escaped(a_later ? a_name : b_name);
  const std::string earlier_name = escaped(a_later ? b_name : a_name);
  std::string text = "designflood: ";
  text += role_text(later);
  text += " would overwrite ";
  text += role_text(earlier);
  text += ": ";
  if (later_name == earlier_name) text += "both names reach " + earlier_name;
  else text += later_name + " and " + earlier_name + " reach the same file";
  return text + "\n";
}

// What identify_path gives for a name that exists; None for one that does not.
FileIdentity identify_file(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? of_stat(st) : FileIdentity{};
}

// The path of an existing folder, its links followed.
std::string real_folder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return folder;
  std::string path(real);
  std::free(real);
  return path;
}

// A name not made yet in the existing `folder`.  In a folder that folds
// case the name is compared folded, and the folder by its own path, folded
// too: FAT through FUSE gives each spelling of a folder an inode number of
// its own.
FileIdentity entry_in(const std::string& folder, const struct stat& st, std::string leaf,
                      bool folds) {
  FileIdentity id;
  id.kind = Kind::Entry;
  id.dev = st.st_dev;
  if (folds) {
    id.leaf = folded(real_folder(folder) + "/" + leaf);
  } else {
    id.ino = st.st_ino;
    id.leaf = std::move(leaf);
  }
  return id;
}

// The folder part of a folded entry's leaf that holds its name, for a
// folder `dir` that folds case; empty when `id` is no such entry of it.
std::string folded_leaf_in(const FileIdentity& id, const FileIdentity& dir,
                           const std::string& dir_key) {
  if (id.kind != Kind::Entry || id.ino != 0 || id.dev != dir.dev) return {};
  if (id.leaf.size() <= dir_key.size() || id.leaf.compare(0, dir_key.size(), dir_key) != 0)
    return {};
  const std::string rest = id.leaf.substr(dir_key.size());
  return rest.find('/') == std::string::npos ? rest : std::string();
}

}  // namespace

FileIdentity identify_path(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return of_stat(st);
  if (errno != ENOENT) return {};
  Place place;
  if (place_of(name, place) != 0) return {};
  if (::stat(place.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const bool folds = folds_case(place.folder);
  return entry_in(place.folder, st, std::move(place.leaf), folds);
}

namespace {

// An existing file by its place as well, in a folder that folds case: some
// such file systems (FAT through FUSE) give each spelling of a name an inode
// number of its own.  The file's own name is in the folder, which settles a
// folder that keeps case at once.
std::optional<FileIdentity> folded_place(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : name.substr(0, slash);
  std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  struct stat st {};
  if (!folds_case(folder, leaf) || ::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return entry_in(folder, st, std::move(leaf), true);
}

}  // namespace

FileIdentity identify_open(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return of_stat(st);
}

std::string reached_path(const std::string& name) {
  if (char* real = ::realpath(name.c_str(), nullptr)) {
    std::string path(real);
    std::free(real);
    return path;
  }
  if (errno != ENOENT) return {};
  Place place;
  if (place_of(name, place) != 0) return {};
  return in_folder(place.folder, place.leaf);
}

int creatable(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return ::access(name.c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  Place place;
  if (const int err = place_of(name, place)) return err;
  if (::stat(place.folder.c_str(), &st) != 0) return errno;
  // Opening the name would say so: no such descriptor.
  if (S_ISDIR(st.st_mode) && on_procfs(place.folder)) return ENOENT;
  return writable_folder(place.folder, st);
}

int folder_usable(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return writable_folder(dir, st);
  if (errno != ENOENT) return errno;
  if (::lstat(dir.c_str(), &st) == 0) return EEXIST;  // a link that points nowhere
  // Made with the folders above it: the nearest that exists must take it.
  std::string up = dir;
  for (;;) {
    up = folder_above(up);
    if (::stat(up.c_str(), &st) == 0) return writable_folder(up, st);
    if (errno != ENOENT || up == "." || up == "/") return errno;
  }
}

namespace {

// What a name reaches now, of what can meet: files and names not made yet.
// Without `entries`, the files alone: a name not made yet (or an existing
// file's place in a folder that folds case) can meet only another such.
std::vector<FileIdentity> reached_now(const std::string& name, bool by_path,
                                      const std::vector<FileIdentity>& opened,
                                      bool entries = true) {
  std::vector<FileIdentity> ids;
  for (const FileIdentity& id : opened)
    if (id.kind == Kind::File) ids.push_back(id);
  if (by_path) {
    FileIdentity id = entries ? identify_path(name) : identify_file(name);
    if (id.kind == Kind::File && entries)
      if (auto place = folded_place(name)) ids.push_back(std::move(*place));
    if (id.kind == Kind::File || id.kind == Kind::Entry) ids.push_back(std::move(id));
  }
  return ids;
}

bool names_a_file(const std::string& name, bool by_path) {
  struct stat st {};
  return by_path && ::stat(name.c_str(), &st) == 0;
}

bool has_entry(const std::vector<FileIdentity>& ids) {
  return std::any_of(ids.begin(), ids.end(),
                     [](const FileIdentity& id) { return id.kind == Kind::Entry; });
}

bool any_of(const std::vector<FileIdentity>& ids, const FileIdentity& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The file of the folder `dir` (of the names `holds` accepts) that one of
// `ids` reaches: a name not made yet in the folder, or a file there now.
std::optional<std::string> met_in_folder(const std::vector<FileIdentity>& ids,
                                         const std::string& dir,
                                         bool (*holds)(std::string_view)) {
  const FileIdentity folder = identify_path(dir);
  if (folder.kind != Kind::Folder || ids.empty()) return std::nullopt;  // nothing in it yet
  const bool folds = folds_case(dir);
  const std::string key = folds ? folded(real_folder(dir) + "/") : std::string();
  for (const FileIdentity& id : ids) {
    if (id.kind == Kind::Entry && id.dev == folder.dev && id.ino == folder.ino && holds(id.leaf))
      return in_folder(dir, id.leaf);
    const std::string leaf = folds ? folded_leaf_in(id, folder, key) : std::string();
    if (!leaf.empty() && holds(leaf)) return in_folder(dir, leaf);
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> met;
  while (const dirent* e = ::readdir(d)) {
    if (!holds(e->d_name)) continue;
    const std::string path = in_folder(dir, e->d_name);
    const std::optional<FileIdentity> place = folds ? folded_place(path) : std::nullopt;
    if (any_of(ids, identify_path(path)) || (place && any_of(ids, *place))) {
      met = path;
      break;
    }
  }
  ::closedir(d);
  return met;
}

}  // namespace

void raise_refusal(const std::string& text) { throw RunError{text, kRefusedStatus}; }

// A report on CON or ERR is on the standard streams by its name: it is the
// screen's, not an output the screen would overwrite.
bool OutputFiles::on_the_screen_by_name(const Claim& a, const Claim& b) {
  return a.role == Role::Screen && b.role == Role::Report && !b.by_path;
}

const OutputFiles::Claim* OutputFiles::find(Role role) const {
  for (const Claim& c : claims_)
    if (c.role == role) return &c;
  return nullptr;
}

void OutputFiles::claim(Role role, std::string name, bool by_path,
                        std::vector<FileIdentity> opened) {
  Claim c{role, std::move(name), by_path, std::move(opened)};
  const std::string refused = refusal(c);
  if (!refused.empty()) raise_refusal(refused);
  release(role);
  claims_.push_back(std::move(c));
}

void OutputFiles::release(Role role) {
  claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                               [role](const Claim& k) { return k.role == role; }),
                claims_.end());
}

void OutputFiles::claim_folder(Role role, std::string dir, bool (*holds)(std::string_view)) {
  Claim c{role, std::move(dir), false, {}, holds};
  const std::string refused = refusal(c);
  if (!refused.empty()) raise_refusal(refused);
  claims_.push_back(std::move(c));
}

void OutputFiles::check(Role role) const {
  if (const Claim* c = find(role)) {
    const std::string refused = refusal(*c);
    if (!refused.empty()) raise_refusal(refused);
  }
}

bool OutputFiles::meet(Role a, Role b) const {
  const Claim* ca = find(a);
  const Claim* cb = find(b);
  return ca && cb && !meeting(*ca, *cb).empty();
}

std::string OutputFiles::refusal(Role role, const std::string& name) const {
  return refusal(Claim{role, name, true, {}});
}

std::string OutputFiles::refusal(const Claim& claim) const {
  for (const Claim& other : claims_) {
    if (other.role == claim.role) continue;
    const bool units = (claim.role == Role::Deck || claim.role == Role::Report) &&
                       (other.role == Role::Deck || other.role == Role::Report);
    if (units) continue;  // the F6413 report, where the report is connected
    if (on_the_screen_by_name(claim, other) || on_the_screen_by_name(other, claim)) continue;
    const std::string met = meeting(claim, other);
    if (!met.empty()) return met;
  }
  return {};
}

// The refusal when two claims (at most one of them a folder) meet.
std::string OutputFiles::meeting(const Claim& a, const Claim& b) {
  if (a.holds && b.holds) return {};
  if (a.holds) return meeting(b, a);
  if (!b.holds) return files_meeting(a, b);
  // A chart folder not made yet, or the first folder on its way that is
  // not, whose name another output would take.
  const std::vector<FileIdentity> ids = reached_now(a.name, a.by_path, a.opened);
  const std::string made = first_folder_made(b.name);
  const FileIdentity folder = identify_path(made);
  if (folder.kind == Kind::Entry && any_of(ids, folder)) {
    const std::string role = role_text(a.role);
    if (made != without_trailing_slashes(b.name))
      return "designflood: the chart folder would be made inside " + role + ": " +
             escaped(b.name) + " is inside " + escaped(a.name) + "\n";
    const std::string names = a.name == b.name
                                  ? "both names reach " + escaped(a.name)
                                  : escaped(a.name) + " and " + escaped(b.name) + " are one name";
    return "designflood: the chart folder would be " + role + ": " + names + "\n";
  }
  const auto chart = met_in_folder(ids, b.name, b.holds);
  return chart ? refusal_text(a.role, a.name, b.role, *chart) : std::string();
}

// The refusal when two claims of files meet.  A name not made yet is looked
// for on one side (and whether its folder folds case, which may take reading
// the folder) only when the other side reaches one too; the side of a name
// that exists goes first, since its own name settles its folder.
std::string OutputFiles::files_meeting(const Claim& a, const Claim& b) {
  const bool b_first = !names_a_file(a.name, a.by_path) && names_a_file(b.name, b.by_path);
  const Claim& first = b_first ? b : a;
  const Claim& then = b_first ? a : b;
  const std::vector<FileIdentity> ids = reached_now(first.name, first.by_path, first.opened);
  for (const FileIdentity& id :
       reached_now(then.name, then.by_path, then.opened, has_entry(ids)))
    if (any_of(ids, id)) return refusal_text(a.role, a.name, b.role, b.name);
  return {};
}

}  // namespace df
