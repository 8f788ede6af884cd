#include "units/units.h"

#include "units/connection.h"
#include "units/deck_file.h"
#include "units/device_unit.h"
#include "units/unit_names.h"

namespace df {
namespace {

constexpr int kDeckUnit = 1;
constexpr int kReportUnit = 2;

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
    Impl& impl;
  };

  explicit Impl(Host h)
      : host(std::move(h)),
        names(host.args, host.in, host.out),
        screen(screen_sink(host.out)),
        deck([this] { return connect_deck(); }),
        first_use_report(*this) {}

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
};

DeckInput Units::Impl::connect_deck() {
  DeckConnection c = open_deck(names.next(kDeckUnit, screen), host.in);
  if (report && same_target(c.reached, report_reached))
    raise_io(fnum::kSameFile, Statement::Open, c.input.name,
             std::string("the deck is the report's file: ") + what_is_shared(c.reached));
  deck_reached = c.reached;
  connected.push_back(kDeckUnit);
  return std::move(c.input);
}

OutputUnit& Units::Impl::report_unit() {
  if (report) return *report;
  ReportConnection c = open_report(names.next(kReportUnit, screen), host.out, host.err);
  if (deck.connected() && same_target(c.reached, deck_reached))
    raise_io(fnum::kSameFile, Statement::Open, c.name,
             std::string("the report would overwrite the deck: ") +
                 what_is_shared(c.reached));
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
Unit& Units::report() { return impl_->first_use_report; }
Unit& Units::screen() { return impl_->screen; }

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
  std::fflush(impl_->host.err);
  impl_->close_all(true);
  return error.status;
}

}  // namespace df
