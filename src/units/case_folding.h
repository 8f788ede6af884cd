// Some file systems find a name whatever its case (FAT, exFAT, NTFS, an ext4
// folder with the casefold attribute): there REP.TXT and rep.txt are one
// file, even before either is made.  Whether a folder does is found out in
// the folder itself, not from the name of its file system, which says
// nothing of an ext4 folder's attribute.
#pragma once

#include <string>

namespace df {

// Whether `folder` finds names whatever their case: a name in it with a
// letter, looked up with the case of its letters turned, is found though no
// entry of the folder is spelt so.  A folder without such a name is taken
// to keep case (nothing in it can be met by another spelling yet, except a
// name not made, compared by its text).
//
// `present` names an entry the caller knows to be in the folder, when it has
// one: a folder that keeps case is then settled by one look-up of that
// name with its case turned, without reading the folder (whose every name
// the file system may have to hash for it).
bool folds_case(const std::string& folder, const std::string& present = {});

// The name with its ASCII letters in lower case: the form in which names of
// a folder that folds case are compared.
std::string folded(std::string name);

}  // namespace df
