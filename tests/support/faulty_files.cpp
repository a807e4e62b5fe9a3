/*
 * Provides two replacements for the game's file operations. The first passes each overridden call
 * through one gatekeeper, which counts it under a mutex and decides whether it fails; a failing
 * call gets an error text, the others go on to the base class. Calls that carry a descriptor
 * instead of a path look the path up in a table that opening fills and closing empties, so folder
 * scoping works for them too. The second touches no disk: descriptors lead to a path and a read
 * position, and paths lead to whole file contents held in a map.
 */
#include "support/faulty_files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace lumi::test {

const char* FaultyFiles::Name(Op op) {
  switch (op) {
    case Op::open: return "open";
    case Op::read: return "read";
    case Op::write: return "write";
    case Op::flush: return "flush";
    case Op::close: return "close";
    case Op::rename: return "rename";
    case Op::flush_folder: return "folder flush";
    case Op::remove: return "remove";
    case Op::status: return "status";
    case Op::list_folder: return "folder listing";
    case Op::count: break;
  }
  return "any";
}

// The counters keep running here, so `n` is measured from the last `ResetCounts`, not from this
// call. After three calls, arming the 2nd of any operation cannot fire until the counts are reset.
void FaultyFiles::Arm(Fault fault, int n, Op op) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
  fault_op_ = op;
  fault_at_ = n;
  fired_.reset();
}

void FaultyFiles::FailEvery(Op op) {
  std::lock_guard lock(mutex_);
  fail_every_ = op;
}

// The one place where a full disk becomes writable again. The counts and `fired_` stay, so a test
// can disarm first and ask what failed afterwards.
void FaultyFiles::Disarm() {
  std::lock_guard lock(mutex_);
  fault_.reset();
  fail_every_.reset();
  disk_full_ = false;
}

// An armed fault survives this, even one that has already fired, and fires again when the count
// next reaches its number.
void FaultyFiles::ResetCounts() {
  std::lock_guard lock(mutex_);
  counts_.fill(0);
  total_ = 0;
}

void FaultyFiles::OnlyUnder(std::string folder) {
  std::lock_guard lock(mutex_);
  only_under_ = std::move(folder);
}

bool FaultyFiles::HitFile(Op op, int fd) {
  std::string path;
  {
    // The lock must end before `Hit`, which takes the same non-recursive mutex. A descriptor not
    // in the table gives an empty path, which no folder scope matches.
    std::lock_guard lock(mutex_);
    auto it = open_files_.find(fd);
    if (it != open_files_.end()) path = it->second;
  }
  return Hit(op, path);
}

bool FaultyFiles::Hit(Op op, const std::string& path) {
  std::lock_guard lock(mutex_);
  // The added slash keeps siblings out: with "/tmp/a" set, "/tmp/a/x" counts and "/tmp/ab/x" does
  // not. Calls outside the scope return before the counters move.
  if (!only_under_.empty() && path != only_under_ && path.rfind(only_under_ + "/", 0) != 0) return false;
  ++counts_[std::size_t(op)];
  ++total_;
  if (fail_every_ == op) return true;
  if (!fault_) return false;
  // With `fail` armed at 3 for any operation, open, write, write fails at the second write, since
  // the total is then 3. Armed at 3 for writes, the same run passes, having made two of them.
  const int index = fault_op_ == Op::count ? total_ : counts_[std::size_t(op)];
  if ((fault_op_ != Op::count && fault_op_ != op) || index != fault_at_) return false;
  // The fault itself stays set, because `Open` and `Write` look at its kind after this returns
  // true.
  fired_ = op;
  return true;
}

namespace {
constexpr const char* kIoError = "Input/output error";
}

int FaultyFiles::Open(const std::string& path, int flags, int mode, std::string& error) {
  if (Hit(Op::open, path)) {
    // A full disk shows at an open that may create a file; any other open that is hit reports an
    // I/O error.
    error = (flags & O_CREAT) && fault_ == Fault::disk_full ? std::strerror(ENOSPC) : kIoError;
    return -1;
  }
  const int fd = FileOperations::Open(path, flags, mode, error);
  if (fd >= 0) {
    std::lock_guard lock(mutex_);
    open_files_[fd] = path;
  }
  return fd;
}

long FaultyFiles::Read(int fd, char* buffer, std::size_t size, std::string& error) {
  if (HitFile(Op::read, fd)) {
    error = kIoError;
    return -1;
  }
  return FileOperations::Read(fd, buffer, size, error);
}

long FaultyFiles::Write(int fd, const char* data, std::size_t size, std::string& error) {
  const bool hit = HitFile(Op::write, fd);
  // Latched until `Disarm`, so later writes fail without being hit themselves. Of a first write of
  // 10 bytes 5 are stored, and the next write gets ENOSPC. A single byte cannot be halved and
  // fails at once.
  if (hit && fault_ == Fault::disk_full) disk_full_ = true;
  if (disk_full_) {
    // The disk takes what fits of the first write, then nothing.
    if (hit && size > 1) return FileOperations::Write(fd, data, size / 2, error);
    error = std::strerror(ENOSPC);
    return -1;
  }
  if (hit && fault_ == Fault::short_write && size > 1) return FileOperations::Write(fd, data, size / 2, error);
  if (hit) {
    error = kIoError;
    return -1;
  }
  return FileOperations::Write(fd, data, size, error);
}

bool FaultyFiles::Flush(int fd, std::string& error) {
  if (HitFile(Op::flush, fd)) {
    error = kIoError;
    return false;
  }
  return FileOperations::Flush(fd, error);
}

bool FaultyFiles::Close(int fd, std::string& error) {
  // The file is closed either way, as a failing close does on Linux.
  const bool hit = HitFile(Op::close, fd);
  {
    std::lock_guard lock(mutex_);
    // Erased before the real close, because the system may hand the same number to another
    // thread's open right after it, and a late erase would drop that new entry.
    open_files_.erase(fd);
  }
  const bool ok = FileOperations::Close(fd, error);
  if (hit) {
    error = kIoError;
    return false;
  }
  return ok;
}

// Scoping goes by the source path alone; the target is not looked at.
bool FaultyFiles::Rename(const std::string& from, const std::string& to, std::string& error) {
  if (Hit(Op::rename, from)) {
    error = kIoError;
    return false;
  }
  return FileOperations::Rename(from, to, error);
}

bool FaultyFiles::FlushFolder(const std::string& path, std::string& error) {
  if (Hit(Op::flush_folder, path)) {
    error = kIoError;
    return false;
  }
  return FileOperations::FlushFolder(path, error);
}

bool FaultyFiles::Remove(const std::string& path, std::string& error) {
  if (Hit(Op::remove, path)) {
    error = kIoError;
    return false;
  }
  return FileOperations::Remove(path, error);
}

FileStatus FaultyFiles::Status(const std::string& path, bool follow) {
  if (Hit(Op::status, path)) {
    FileStatus status;
    status.kind = FileKind::unknown;
    status.error = kIoError;
    return status;
  }
  return FileOperations::Status(path, follow);
}

bool FaultyFiles::ListFolder(const std::string& path, std::vector<std::string>& names, std::string& error) {
  if (Hit(Op::list_folder, path)) {
    error = kIoError;
    return false;
  }
  return FileOperations::ListFolder(path, names, error);
}

// ------------------------------------------------------------ in memory --

int MemoryFiles::Open(const std::string& path, int flags, int, std::string& error) {
  auto it = files_.find(path);
  if (it == files_.end()) {
    if (!(flags & O_CREAT)) {
      error = std::strerror(ENOENT);
      return -1;
    }
    files_[path];
  } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
    error = std::strerror(EEXIST);
    return -1;
  } else if (flags & O_TRUNC) {
    it->second.clear();
  }
  const int fd = next_fd_++;
  // The descriptor keeps the path, not the contents, so each read or write looks the file up
  // again.
  open_[fd] = {path, 0};
  return fd;
}

long MemoryFiles::Read(int fd, char* buffer, std::size_t size, std::string& error) {
  auto it = open_.find(fd);
  if (it == open_.end()) {
    error = std::strerror(EBADF);
    return -1;
  }
  const std::string& data = files_[it->second.path];
  // The inner minimum keeps the unsigned subtraction from wrapping when the file was truncated
  // below the read position. With 10 bytes, position 6 and 8 asked for, 10 - 6 leaves 4; at the
  // end it gives 0.
  const std::size_t n = std::min(size, data.size() - std::min(data.size(), it->second.at));
  std::memcpy(buffer, data.data() + it->second.at, n);
  it->second.at += n;
  return long(n);
}

long MemoryFiles::Write(int fd, const char* data, std::size_t size, std::string& error) {
  auto it = open_.find(fd);
  if (it == open_.end()) {
    error = std::strerror(EBADF);
    return -1;
  }
  // Data goes to the end of the file whatever the read position is, and never comes up short.
  files_[it->second.path].append(data, size);
  return long(size);
}

bool MemoryFiles::Close(int fd, std::string& error) {
  if (open_.erase(fd) == 0) {
    error = std::strerror(EBADF);
    return false;
  }
  return true;
}

bool MemoryFiles::RegularFileSize(int fd, std::int64_t& size, std::string& error) {
  auto it = open_.find(fd);
  if (it == open_.end()) {
    error = std::strerror(EBADF);
    return false;
  }
  size = std::int64_t(files_[it->second.path].size());
  return true;
}

bool MemoryFiles::Rename(const std::string& from, const std::string& to, std::string& error) {
  auto it = files_.find(from);
  if (it == files_.end()) {
    error = std::strerror(ENOENT);
    return false;
  }
  std::string data = std::move(it->second);
  // Erasing before storing lets a rename onto the same path keep its data. An existing target is
  // replaced whole.
  files_.erase(it);
  files_[to] = std::move(data);
  return true;
}

bool MemoryFiles::Remove(const std::string& path, std::string& error) {
  if (files_.erase(path) == 0) {
    error = std::strerror(ENOENT);
    return false;
  }
  return true;
}

FileStatus MemoryFiles::Status(const std::string& path, bool) {
  FileStatus status;
  if (path == folder_) {
    status.kind = FileKind::folder;
  } else if (auto it = files_.find(path); it != files_.end()) {
    status.kind = FileKind::regular;
    status.size = std::int64_t(it->second.size());
  }
  return status;
}

bool MemoryFiles::ListFolder(const std::string& path, std::vector<std::string>& names, std::string&) {
  names.clear();
  const std::string prefix = path + "/";
  for (const auto& [name, data] : files_) {
    // The rest of the path is kept whole, so "sub/x" is listed as such. The map's order makes the
    // names sorted.
    if (name.rfind(prefix, 0) == 0) names.push_back(name.substr(prefix.size()));
  }
  return true;
}

bool MemoryFiles::ResolvePath(const std::string& path, std::string& out, std::string&) {
  out = path;
  return true;
}

}  // namespace lumi::test
