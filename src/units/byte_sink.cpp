/*
 * Delivers a device's bytes through one interface to a C stream, an owned descriptor or nowhere.
 * Stream sinks never close their stream, while the device file sink owns its descriptor and gives
 * it up on finish or on the first failed write.
 */
#include "units/byte_sink.h"

#include <cerrno>

namespace df {
namespace {

class StreamSink : public ByteSink {
 public:
  StreamSink(std::FILE* stream, std::string name, bool at_once = false)
      : stream_(stream), name_(std::move(name)), at_once_(at_once) {}

  void send(std::string_view bytes) override {
    // Cleared first because a short fwrite need not set errno; fail() then reports EIO instead of
    // a stale reason.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
      fail();
    // Flushing after each send keeps this stream's output in step with others that share the
    // terminal.
    if (at_once_) finish();
  }
  void finish() override {
    errno = 0;
    if (std::fflush(stream_) != 0) fail();
  }

 private:
  void fail() {
    if (!name_.empty()) raise_write_failed(name_, errno != 0 ? errno : EIO);
  }
  std::FILE* stream_;
  std::string name_;
  bool at_once_;
};

class DeviceFileSink : public ByteSink {
 public:
  DeviceFileSink(Fd fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {}

  void send(std::string_view bytes) override {
    // After finish() or a failed write the descriptor is empty, and later bytes are dropped
    // silently.
    if (!fd_) return;
    if (const int err = write_all(fd_.get(), bytes.data(), bytes.size())) {
      // Released before the raise, so that a send made while the run is ending does not report the
      // same failure twice.
      fd_.reset();
      raise_write_failed(name_, err);
    }
  }
  void finish() override { fd_.reset(); }

 private:
  Fd fd_;
  std::string name_;
};

class NullSink : public ByteSink {
 public:
  void send(std::string_view) override {}
};

}  // namespace

std::unique_ptr<ByteSink> stream_sink(std::FILE* stream, std::string name) {
  return std::make_unique<StreamSink>(stream, std::move(name));
}

std::unique_ptr<ByteSink> screen_sink(std::FILE* stream) {
  return std::make_unique<StreamSink>(stream, std::string(), true);
}

std::unique_ptr<ByteSink> device_file_sink(Fd fd, std::string name) {
  return std::make_unique<DeviceFileSink>(std::move(fd), std::move(name));
}

std::unique_ptr<ByteSink> null_sink() { return std::make_unique<NullSink>(); }

}  // namespace df
