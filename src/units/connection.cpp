/*
 * Turns a deck or report name into something readable or writable, together with a record of what
 * was reached. Device names are tried first, and any other name is opened as a disk file. The
 * identity is taken from the open descriptor and not from the name, so same_target can tell that
 * two names, links or redirected streams lead to one file.
 */
#include "units/connection.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "units/byte_sink.h"
#include "units/device_unit.h"
#include "units/disk_unit.h"
#include "errors/error.h"

namespace df {
namespace {

Reached reached_by(int fd, std::optional<Device> device) {
  return Reached{device, identify_open(fd)};
}

[[noreturn]] void raise_cannot_open(const std::string& name, std::string what, int err) {
  what += ": ";
  what += reason(err);
  raise_io(fnum::kCannotOpen, Statement::Open, name, what);
}

// A printer or the serial port.  The serial line is opened without waiting
// for a carrier, then used blocking like any other file.
Fd open_device_file(const DeviceName& dn, int access, const char* role) {
  const char* path = device_path(dn.device);
  // O_NOCTTY keeps a serial line from becoming the program's controlling terminal, and O_NONBLOCK
  // lets the open return without a carrier.
  const int fd = ::open(path, access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    raise_cannot_open(dn.name, std::string("the ") + device_kind(dn.device) + " " +
                                   path + " cannot be opened for the " + role,
                      errno);
  const int flags = ::fcntl(fd, F_GETFL);
  // Only the non-blocking flag is cleared; left set, a read with no data yet would fail with
  // EAGAIN instead of waiting.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return Fd(fd);
}

DeckConnection open_deck_device(const DeviceName& dn, std::FILE* in) {
  DeckConnection c;
  c.input.name = dn.name;
  switch (dn.device) {
    case Device::Con:
      c.input.stream = in;
      c.reached = reached_by(fileno(in), dn.device);
      return c;
    // Neither stream nor descriptor is set, so DeckFile gets no bytes and the first card read is
    // already end of file.
    case Device::Nul:
      c.reached.device = dn.device;
      return c;
    case Device::Err:
      raise_io(fnum::kCannotOpen, Statement::Open, dn.name,
               "the standard error output cannot be read as the deck");
    default:
      c.input.fd = open_device_file(dn, O_RDONLY, "deck");
      c.reached = reached_by(c.input.fd.get(), dn.device);
      return c;
  }
}

ReportConnection open_report_device(const DeviceName& dn, std::FILE* out,
                                    std::FILE* err) {
  ReportConnection c;
  c.name = dn.name;
  std::unique_ptr<ByteSink> sink;
  // Stays -1 for the null device, which has no descriptor to identify.
  int fd = -1;
  switch (dn.device) {
    case Device::Con:
      sink = stream_sink(out, dn.name);
      fd = fileno(out);
      break;
    case Device::Err:
      sink = stream_sink(err, dn.name);
      fd = fileno(err);
      break;
    case Device::Nul:
      sink = null_sink();
      break;
    default: {
      Fd opened = open_device_file(dn, O_WRONLY, "report");
      fd = opened.get();  // still open: the sink owns it now
      sink = device_file_sink(std::move(opened), dn.name);
      break;
    }
  }
  // The sink must still hold its descriptor open here, since the identity is read from it.
  c.reached = reached_by(fd, dn.device);
  c.unit = std::make_unique<DeviceUnit>(std::move(sink));
  return c;
}

}  // namespace

bool same_target(const Reached& a, const Reached& b) {
  // a.device is tested first because two empty optionals compare equal, which would make any two
  // disk files the same target.
  if (a.device && a.device == b.device && *a.device != Device::Nul) return true;
  // The kind is tested so that two units without a regular file are not matched by their empty
  // identities. Standard output and standard error redirected to one file do match here, though
  // their devices differ.
  return a.file.kind == FileIdentity::Kind::File && a.file == b.file;
}

DeckConnection open_deck(const std::string& name, std::FILE* in) {
  if (const auto dn = find_device(name)) return open_deck_device(*dn, in);
  DeckConnection c;
  c.input.name = name;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since later library calls may overwrite errno.
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR)
      raise_io(fnum::kNoSuchFile, Statement::Open, name,
               "file not found: there is no deck of this name");
    raise_cannot_open(name, "the deck cannot be opened", e);
  }
  // Ownership passes to c before the folder check, so the descriptor is closed if that check
  // raises.
  c.input.fd = Fd(fd);
  struct stat st {};
  // Opening a folder for reading succeeds on POSIX systems, and only a later read would fail, so
  // it is refused here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    raise_io(fnum::kCannotOpen, Statement::Open, name,
             "the deck is a folder, not a file");
  c.reached = reached_by(fd, std::nullopt);
  return c;
}

ReportConnection open_report(const std::string& name, std::FILE* out, std::FILE* err) {
  if (const auto dn = find_device(name)) return open_report_device(*dn, out, err);
  // Not cut off here: a name that turns out to reach the deck must leave
  // the deck as it is.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) raise_cannot_open(name, "the report cannot be opened or created", errno);
  ReportConnection c;
  c.name = name;
  // Identified after the open, so a report file created just now has an identity as well.
  c.reached = reached_by(fd, std::nullopt);
  c.unit = std::make_unique<DiskUnit>(Fd(fd), name);
  return c;
}

}  // namespace df
