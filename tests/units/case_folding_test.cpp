// Whether a folder finds names whatever their case, in folders of this
// machine's file system, which keeps case: the answer is no however the
// folder is asked, with a name known to be in it or without.
#include "units/case_folding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace df {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  std::vector<std::string> files;  // the folder's entries
  std::string present;             // the entry the question names, or none
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class KeepsCase : public testing::TestWithParam<FolderCase> {};

TEST_P(KeepsCase, IsNotTakenForAFolderThatFoldsCase) {
  const FolderCase& c = GetParam();
  char tmpl[] = "/tmp/dfcase.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  for (const std::string& f : c.files) std::ofstream(dir + "/" + f) << "x";
  EXPECT_FALSE(folds_case(dir, c.present));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, KeepsCase,
    testing::Values(
        FolderCase{"ANameAlone", {"Deck.dat"}, ""},
        FolderCase{"ANameKnownToBeThere", {"Deck.dat", "r.txt"}, "Deck.dat"},
        // Found with its case turned, as a folder that folds case would find
        // it: the folder's names show that it is an entry of its own.
        FolderCase{"ANameAndItsTurnedTwin", {"Deck.dat", "dECK.DAT"}, "Deck.dat"},
        FolderCase{"ANameWithoutLetters", {"2024.1"}, "2024.1"},
        FolderCase{"AnEmptyFolder", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace df
