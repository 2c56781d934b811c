#pragma once
// Makes writes of this process fail past a few bytes, as on a full disk, while it lives.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testsupport {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ok_ = ::getrlimit(RLIMIT_FSIZE, &before_) == 0;
    // A write past the limit then fails with EFBIG instead of ending the process.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before_;
    small.rlim_cur = bytes;
    ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  struct rlimit before_ {};
  void (*handler_)(int) = SIG_DFL;
  bool ok_ = false;
};

}  // namespace testsupport
