#include "units/units.h"

#include <utility>

#include "errors/where_line.h"
#include "units/connection.h"
#include "units/deck_file.h"
#include "units/device_unit.h"
#include "units/unit_names.h"

namespace df {
namespace {

constexpr int kDeckUnit = 1;
constexpr int kReportUnit = 2;

// How a refusal names standard output.
constexpr const char kScreenName[] = "standard output";

bool on_the_console(const std::string& name) {
  const auto dn = find_device(name);
  return dn && dn->device == Device::Con;
}

const char* what_is_shared(const Reached& reached) {
  return reached.device ? "both names reach the same device"
                        : "both names reach the same file";
}

}  // namespace

struct Units::Impl {
  // The report as the writer first sees it: its first record connects it.
  struct FirstUseReport : Unit {
    explicit FirstUseReport(Impl& impl) : impl(impl) {}
    void put_record(std::string_view record) override {
      impl.report_unit().put_record(record);
    }
    char* lend_room(std::size_t most) override { return impl.report_unit().lend_room(most); }
    void put_lent_record(std::size_t length) override {
      impl.report_unit().put_lent_record(length);
    }
    Impl& impl;
  };

  explicit Impl(Host h)
      : host(std::move(h)),
        names(host.args, host.in, host.out),
        screen(screen_sink(host.out)),
        deck([this] { return connect_deck(); }),
        first_use_report(*this) {}

  // The names on the command line and the screen, for the exports to be
  // compared with before the run begins; claimed with the first use of the
  // units, inside the run, so that a refusal ends it like any other error.
  void claim_command_line() {
    if (std::exchange(command_line_claimed, true)) return;
    const std::vector<std::string>& args = host.args;
    if (args.size() > 0 && !trim_blanks(args[0]).empty())
      claim_unit(Role::Deck, trim_blanks(args[0]), nullptr);
    if (args.size() > 1 && !trim_blanks(args[1]).empty())
      claim_unit(Role::Report, trim_blanks(args[1]), nullptr);
    if (args.size() < 2 || !on_the_console(trim_blanks(args[1]))) claim_screen();
  }

  void claim_screen();
  void claim_unit(Role role, const std::string& name, const Reached* reached);
  DeckInput connect_deck();
  OutputUnit& report_unit();
  void close_all(bool quietly);

  Host host;
  UnitNames names;
  DeviceUnit screen;
  DeckFile deck;
  Reached deck_reached;
  FirstUseReport first_use_report;
  std::unique_ptr<OutputUnit> report;
  Reached report_reached;
  std::vector<int> connected;  // unit numbers, in the order of connection
  OutputFiles outputs;
  bool command_line_claimed = false;
};

// A device name reaches no file, but the console and the error output may
// be files behind the standard streams; a name of a file is compared by what
// it reaches, and once opened by the file it opened.
void Units::Impl::claim_unit(Role role, const std::string& name, const Reached* reached) {
  std::vector<FileIdentity> opened;
  if (reached) opened.push_back(reached->file);
  const auto dn = find_device(name);
  if (dn && !reached) {
    std::FILE* stream = dn->device == Device::Err  ? host.err
                        : dn->device != Device::Con ? nullptr
                        : role == Role::Deck        ? host.in
                                                    : host.out;
    if (stream) opened.push_back(identify_open(fileno(stream)));
  }
  outputs.claim(role, name, !dn, std::move(opened));
}

// Standard output is an output of every run, whatever the report.  A report
// on a device (CON, ERR) shares the standard streams by its nature and is
// left out of the comparison; a report on CON is the screen itself, and one
// that reaches the deck is the F6413 report, where the report is connected.
void Units::Impl::claim_screen() {
  const FileIdentity screen_file = identify_open(fileno(host.out));
  if (screen_file.kind == FileIdentity::Kind::None) return;
  outputs.claim(Role::Screen, kScreenName, false, {screen_file});
}

DeckInput Units::Impl::connect_deck() {
  claim_command_line();
  const std::string name = names.next(kDeckUnit, screen);
  claim_unit(Role::Deck, name, nullptr);
  DeckConnection c = open_deck(name, host.in);
  claim_unit(Role::Deck, name, &c.reached);
  if (report && same_target(c.reached, report_reached))
    raise_io(fnum::kSameFile, Statement::Open, c.input.name,
             std::string("the deck is the report's file: ") + what_is_shared(c.reached));
  deck_reached = c.reached;
  connected.push_back(kDeckUnit);
  if (host.translate_deck) host.translate_deck(c.input);
  return std::move(c.input);
}

OutputUnit& Units::Impl::report_unit() {
  if (report) return *report;
  claim_command_line();
  const std::string name = names.next(kReportUnit, screen);
  if (on_the_console(name)) outputs.release(Role::Screen);
  // Before the file is opened (or made): a report refused leaves nothing.
  claim_unit(Role::Report, name, nullptr);
  // By the names too, before the file is opened: on a file system that folds
  // case DECK.DAT reaches deck.dat, though some give each spelling an inode
  // number of its own.
  if (deck.connected() && !find_device(name) && outputs.meet(Role::Report, Role::Deck))
    raise_io(fnum::kSameFile, Statement::Open, name,
             "the report would overwrite the deck: both names reach the same file");
  ReportConnection c = open_report(name, host.out, host.err);
  if (deck.connected() && same_target(c.reached, deck_reached))
    raise_io(fnum::kSameFile, Statement::Open, c.name,
             std::string("the report would overwrite the deck: ") +
                 what_is_shared(c.reached));
  claim_unit(Role::Report, name, &c.reached);
  report_reached = c.reached;
  report = std::move(c.unit);
  connected.push_back(kReportUnit);
  return *report;
}

void Units::Impl::close_all(bool quietly) {
  for (const int unit : connected) {
    if (unit == kDeckUnit) deck.close();
    else if (quietly) report->close_quietly();
    else report->close();
  }
  screen.close_quietly();
  std::fflush(host.err);
}

Units::Units(Host host) : impl_(std::make_unique<Impl>(std::move(host))) {}

Units::~Units() {
  // A run that never reached its end (a test that stops early) still lets
  // go of its files; the screen is left as it is.
  if (impl_->report) impl_->report->close_quietly();
  impl_->deck.close();
}

CardSource& Units::deck() { return impl_->deck; }
// Once connected, the report itself, so that a record takes no detour.
Unit& Units::report() {
  if (impl_->report) return *impl_->report;
  return impl_->first_use_report;
}
Unit& Units::screen() { return impl_->screen; }
OutputFiles& Units::outputs() {
  impl_->claim_command_line();
  return impl_->outputs;
}
void Units::connect_report() { impl_->report_unit(); }

void Units::end_normally() {
  // The report is written out before the stop message, so that a full disk
  // is reported instead of a run that seems to have ended well.
  if (impl_->report) impl_->report->write_out();
  impl_->screen.end_pending_line();
  std::fputs("Stop - Program terminated.\r\n", impl_->host.out);
  impl_->close_all(false);
}

int Units::end_on_error(const RunError& error) {
  // What the screen (and a report on the console) has received goes out
  // first, so that where both streams meet (a log) the error comes after it.
  std::fflush(impl_->host.out);
  std::fwrite(error.text.data(), 1, error.text.size(), impl_->host.err);
  const std::string where = where_line(error);
  std::fwrite(where.data(), 1, where.size(), impl_->host.err);
  std::fflush(impl_->host.err);
  impl_->close_all(true);
  return error.status;
}

}  // namespace df
