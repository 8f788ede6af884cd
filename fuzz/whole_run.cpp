// Fuzz target: the whole program on a mutated deck, in this process.  An
// input that begins with the byte 0xDF is a recipe for a well-formed deck
// (see deck_builder.h); any other input is the deck itself.  Every input is
// a fresh run (run_program builds a new run object) on the bytes
// written as the deck file, the report going to a file beside it.  The run
// must end normally or with a numbered report and its exit status; a fault
// of the program itself (F69xx internal, an index outside a table) counts
// as a finding, as does a report file that ends inside a record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "deck_builder.h"
#include "driver/program.h"

namespace {

struct Scratch {
  std::string dir;
  std::string deck;
  std::string report;
  Scratch() {
    char tmpl[] = "/tmp/df-fuzz-run.XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    deck = dir + "/deck.dat";
    report = dir + "/report.txt";
  }
  ~Scratch() {
    ::unlink(deck.c_str());
    ::unlink(report.c_str());
    ::rmdir(dir.c_str());
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool starts_with(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool known_status(int status) {
  return status == 0 || status == 1 || status == 129 || status == 131 || status == 132;
}

// A report of the program's own faults: never expected from any deck.
bool internal_fault(const std::string& err) {
  return starts_with(err, "\r\nrun-time error F69") && !starts_with(err, "\r\nrun-time error F6900");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Scratch& s = scratch();
  {
    std::ofstream deck(s.deck, std::ios::binary | std::ios::trunc);
    if (size > 0 && data[0] == 0xDF) {
      df::fuzz::Bytes recipe(data + 1, size - 1);
      deck << df::fuzz::DeckBuilder(recipe).build();
    } else {
      deck.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
  }
  ::unlink(s.report.c_str());

  char* err_text = nullptr;
  std::size_t err_size = 0;
  df::Host host;
  host.args = {s.deck, s.report};
  host.in = std::fopen("/dev/null", "r");
  host.out = std::fopen("/dev/null", "w");
  host.err = ::open_memstream(&err_text, &err_size);
  const int status = df::run_program(host);
  std::fclose(host.in);
  std::fclose(host.out);
  std::fclose(host.err);
  const std::string err(err_text, err_size);
  std::free(err_text);

  if (!known_status(status)) std::abort();
  if (status == 0 && !err.empty()) std::abort();
  if (status != 0 && !starts_with(err, "\r\nrun-time error ")) std::abort();
  if (internal_fault(err)) {
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::abort();
  }
  const std::string report = read_all(s.report);
  if (!report.empty() && report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") != 0)
    std::abort();
  return 0;
}
