// Some file systems find a name whatever its case (FAT, exFAT, NTFS, SMB
// shares, an ext4 or f2fs folder with the casefold attribute): there REP.TXT
// and rep.txt are one file, even before either is made.  Whether a folder
// does is asked of the file system: its kind (statfs, and for a FUSE file
// system the kind it mounts), and the casefold attribute of the folder
// itself, which an ext4 folder may have and its neighbour not.  So a new or
// an empty folder is judged as a full one.
#pragma once

#include <string>

namespace df {

// Whether `folder` finds names whatever their case.  A folder not made yet
// is judged by the nearest folder above it that is there (the folders made
// in it take its file system and its casefold attribute).
//
// Only a FUSE file system of a kind not known here is judged from its names:
// `present`, an entry the caller knows to be in the folder, or else one read
// from the folder, looked up with the case of its letters turned, is found
// though no entry is spelt so.  Such a folder without a name with a letter
// is taken to keep case.
bool folds_case(const std::string& folder, const std::string& present = {});

// The name with its ASCII letters in lower case: the form in which names of
// a folder that folds case are compared.
std::string folded(std::string name);

}  // namespace df
