// Every file the program writes is a file of its own.  The report, the CSV,
// the PDF and each chart are compared with the deck and with each other by
// what their names reach on the file system, not by how they are spelt, and
// each comparison is made before the file is created, cut or written: a run
// whose outputs would meet is refused, and leaves every file as it was.
//
// The deck and the report are compared with each other where they are
// connected (the F6413 report); here every other pair is.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace df {

// What a name reaches, found without creating anything.
struct FileIdentity {
  enum class Kind {
    None,    // nothing to compare: a device, a pipe, a name that cannot be made
    File,    // an existing regular file: its device and inode
    Folder,  // an existing folder: its device and inode
    Entry,   // a name not there yet: the folder it would be made in, and its name there
  };
  Kind kind = Kind::None;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string leaf;  // Entry only

  bool operator==(const FileIdentity&) const = default;
};

// An existing file or folder by its device and inode, whatever the spelling,
// the folders on the way or the links (symbolic or hard) to it.  A name that
// is not there yet by its folder and its last component, so that `x`, `./x`
// and `sub/../x` are one entry; a symbolic link that points nowhere yet is
// followed to where its target would be made.  A name whose folder does not
// exist is None: it cannot be created.
FileIdentity identify_path(const std::string& name);

// The identity of a file already open (or behind a standard stream): File
// for a regular file, None for anything else.
FileIdentity identify_open(int fd);

// The path of the file that `name` reaches, its symbolic links followed: the
// file itself when it exists, or where it would be made (a link that
// points nowhere yet followed to its target).  Empty when it can be neither.
std::string reached_path(const std::string& name);

// 0 when a file of this name can be created (or, existing, written); the
// errno of what stands in the way otherwise.  Nothing is created.
int creatable(const std::string& name);

// 0 when a folder of this name exists and can be written, or can be made
// with the folders above it; the errno of what stands in the way otherwise.
int folder_usable(const std::string& dir);

// What an output is, in the order in which the program takes them.  A
// refusal says that the later one would overwrite the earlier one.  The
// screen is standard output: when that is a file (`>> log`), the basin
// titles written to it must not land in the deck or in another output.
enum class Role { Deck, Report, Screen, Csv, Pdf, Chart };

class OutputFiles {
 public:
  // Claims `name` for `role`, in place of an earlier claim of the role.  A
  // claim `by_path` is compared by what the name reaches at each check;
  // `opened` adds what it reached when it was opened (a file, or the file
  // behind a standard stream).  Throws the refusal (status 2) when the name
  // reaches what another role claims.
  void claim(Role role, std::string name, bool by_path, std::vector<FileIdentity> opened = {});

  // Forgets the claim of `role`, if any.
  void release(Role role);

  // Claims, for `role`, every file in the folder `dir` whose name `holds`
  // accepts: those there now, by what they reach, and those not made yet.
  void claim_folder(Role role, std::string dir, bool (*holds)(std::string_view name));

  // Compares the claim of `role` again, now (just before its file is made);
  // throws the refusal.
  void check(Role role) const;

  // Whether the claims of `a` and `b` reach one file now (the deck and the
  // report, compared where the report is connected, for the F6413 report).
  bool meet(Role a, Role b) const;

  // The refusal for a file `name` of `role` about to be written, compared
  // with every claim of another role; empty when there is none.
  std::string refusal(Role role, const std::string& name) const;

 private:
  struct Claim {
    Role role;
    std::string name;
    bool by_path = false;
    std::vector<FileIdentity> opened;
    bool (*holds)(std::string_view) = nullptr;  // a folder of such files
  };
  const Claim* find(Role role) const;
  std::string refusal(const Claim& claim) const;
  static std::string meeting(const Claim& a, const Claim& b);
  static std::string files_meeting(const Claim& a, const Claim& b);
  static bool on_the_screen_by_name(const Claim& a, const Claim& b);

  std::vector<Claim> claims_;
};

// The exit status of a refused output.
inline constexpr int kRefusedStatus = 2;

// The line of a refusal on standard error ("designflood: ..." and a line
// end), with its exit status.
[[noreturn]] void raise_refusal(const std::string& text);

}  // namespace df
