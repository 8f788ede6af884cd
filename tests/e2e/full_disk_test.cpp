// A disk that fills during the run, at twenty levels from no room at all to
// room for everything: whatever is lost, the report and the CSV end on a
// whole record and are prefixes of a whole run's, no PDF is left that
// pdfinfo rejects, every chart left is one of the whole run's, no temporary
// file is left, the deck is as it was, and a run that lost any part of an
// output does not exit 0.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/drawing.h"
#include "program.h"
#include "shell.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 20;
constexpr std::size_t kDiskSize = 2 << 20;

const std::vector<std::string> kArgs = {"deck.dat", "r.txt", "--csv",    "r.csv",
                                        "--pdf",    "r.pdf", "--charts", "ch"};

std::map<std::string, std::string> files_in(const std::string& dir) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = read_file(e.path().string());
  return files;
}

bool prefix_of_whole_records(const std::string& part, const std::string& whole) {
  return whole.starts_with(part) && (part.empty() || part.ends_with("\r\n"));
}

ProgramResult run_in(const std::string& disk) {
  return run_executable_args(temp_dir(), kArgs, "", [disk] {
    if (::chdir(disk.c_str()) != 0) _exit(120);
  });
}

TEST(FullDisk, NoOutputIsLeftCutShortAndNoLossIsASuccess) {
  if (!kDrawingBuilt) GTEST_SKIP() << "this build has no PDF and chart drawing";
  if (shell("pdfinfo -v").status == 127) GTEST_SKIP() << "pdfinfo is not installed";
  // A file system of the test's own: this test is a process of its own.
  if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "no file system of a size of its own can be mounted here (not root)";
  const std::string deck = read_file(std::string(DF_SOURCE_DIR) + "/examples/sample.dat");
  const std::string disk = temp_dir() + "/disk";
  fs::create_directory(disk);
  const std::string options = "size=" + std::to_string(kDiskSize);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()), 0);
  write_file(disk + "/deck.dat", deck);
  const ProgramResult whole = run_in(disk);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const auto outputs = files_in(disk);
  const auto charts = files_in(disk + "/ch");
  std::size_t total = 0;
  for (const auto& [name, bytes] : outputs) total += bytes.size();
  for (const auto& [name, bytes] : charts) total += bytes.size();
  ASSERT_EQ(::umount(disk.c_str()), 0);

  int failed_runs = 0;
  for (int level = 0; level <= kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()), 0);
    write_file(disk + "/deck.dat", deck);
    // The room left for the outputs, in whole pages as the file system counts.
    const std::size_t room = (total + 64 * 1024) * level / kLevels;
    const std::size_t fill = kDiskSize - deck.size() - room;
    write_file(disk + "/fill", std::string(fill / 4096 * 4096, 'x'));
    const ProgramResult r = run_in(disk);

    const std::string report = read_file(disk + "/r.txt");
    const std::string csv = read_file(disk + "/r.csv");
    EXPECT_TRUE(prefix_of_whole_records(report, outputs.at("r.txt"))) << report.size();
    EXPECT_TRUE(prefix_of_whole_records(csv, outputs.at("r.csv"))) << csv.size();
    bool lost = report != outputs.at("r.txt") || csv != outputs.at("r.csv");
    if (fs::exists(disk + "/r.pdf")) {
      const Shell info = shell("pdfinfo " + disk + "/r.pdf");
      EXPECT_EQ(info.status, 0) << info.out;
    } else {
      lost = true;
    }
    const auto left = files_in(disk + "/ch");
    for (const auto& [name, bytes] : left) {
      ASSERT_TRUE(charts.count(name)) << name << " is no chart of the run";
      EXPECT_EQ(bytes, charts.at(name)) << name << " is cut short";
    }
    lost = lost || left.size() != charts.size();
    if (lost) {
      EXPECT_NE(r.status, 0) << "a run that lost part of an output exits 0";
      ++failed_runs;
    }
    for (const std::string& folder : {disk, disk + "/ch"})
      for (const auto& [name, bytes] : files_in(folder))
        EXPECT_FALSE(name.starts_with(".")) << name << " is a temporary file left behind";
    EXPECT_EQ(read_file(disk + "/deck.dat"), deck);
    ASSERT_EQ(::umount(disk.c_str()), 0);
  }
  EXPECT_GT(failed_runs, kLevels / 2) << "most levels leave too little room";
  EXPECT_LT(failed_runs, kLevels + 1) << "the last level has room for everything";
}

}  // namespace
}  // namespace df::test
