// File operations for tests: the real disk with a fault on demand (the Nth
// call of any operation or of one kind fails, a write comes up short, the
// disk fills), and a folder held in memory for benchmarks that measure the
// game's work rather than the disk's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage.h"

namespace lumi::test {

class FaultyFiles : public FileOperations {
 public:
  enum class Op { open, read, write, flush, close, rename, flush_folder, remove, status, list_folder, count };
  static const char* Name(Op op);

  enum class Fault {
    fail,         // the call fails (an I/O error)
    short_write,  // a write writes half of what it was given
    disk_full,    // this write and every later one find the disk full
  };
  // Arms one fault at the `n`th call (from 1) of `op`, or of any operation
  // when `op` is `Op::count`. A fault that does not fit the call (a short
  // write at an open) fails it.
  void Arm(Fault fault, int n, Op op = Op::count);
  // Every call of `op` fails until disarmed (a disk that stays unreadable).
  void FailEvery(Op op);
  void Disarm();
  // Counts and fails only what touches files under `folder` (the data
  // folder, not the content a level reads).
  void OnlyUnder(std::string folder);
  // Calls since the last reset, and which operation took the fault.
  int calls() const { return total_; }
  int calls(Op op) const { return counts_[std::size_t(op)]; }
  std::optional<Op> fired() const { return fired_; }
  void ResetCounts();

  int Open(const std::string& path, int flags, int mode, std::string& error) override;
  long Read(int fd, char* buffer, std::size_t size, std::string& error) override;
  long Write(int fd, const char* data, std::size_t size, std::string& error) override;
  bool Flush(int fd, std::string& error) override;
  bool Close(int fd, std::string& error) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool FlushFolder(const std::string& path, std::string& error) override;
  bool Remove(const std::string& path, std::string& error) override;
  FileStatus Status(const std::string& path, bool follow) override;
  bool ListFolder(const std::string& path, std::vector<std::string>& names, std::string& error) override;

 private:
  // Counts the call; true when it is the one to fail.
  bool Hit(Op op, const std::string& path);
  bool HitFile(Op op, int fd);

  mutable std::mutex mutex_;  // snapshots write beside the run
  std::array<int, std::size_t(Op::count)> counts_{};
  int total_ = 0;
  std::optional<Fault> fault_;
  Op fault_op_ = Op::count;
  int fault_at_ = 0;
  std::optional<Op> fail_every_;
  bool disk_full_ = false;
  std::optional<Op> fired_;
  std::string only_under_;
  std::map<int, std::string> open_files_;
};

// A data folder in memory: whole files by path, with the atomic replace the
// game relies on. Not for content (it lists only what was written).
class MemoryFiles : public FileOperations {
 public:
  explicit MemoryFiles(std::string folder) : folder_(std::move(folder)) {}
  std::string& File(const std::string& path) { return files_[path]; }

  int Open(const std::string& path, int flags, int mode, std::string& error) override;
  long Read(int fd, char* buffer, std::size_t size, std::string& error) override;
  long Write(int fd, const char* data, std::size_t size, std::string& error) override;
  bool Flush(int, std::string&) override { return true; }
  bool Close(int fd, std::string& error) override;
  bool RegularFileSize(int fd, std::int64_t& size, std::string& error) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool FlushFolder(const std::string&, std::string&) override { return true; }
  bool Remove(const std::string& path, std::string& error) override;
  FileStatus Status(const std::string& path, bool follow) override;
  bool ListFolder(const std::string& path, std::vector<std::string>& names, std::string& error) override;
  bool MakeFolder(const std::string&, std::string&) override { return true; }
  bool ResolvePath(const std::string& path, std::string& out, std::string& error) override;

 private:
  struct OpenFile {
    std::string path;
    std::size_t at = 0;
  };
  std::string folder_;
  std::map<std::string, std::string> files_;
  std::map<int, OpenFile> open_;
  int next_fd_ = 100;
};

}  // namespace lumi::test
