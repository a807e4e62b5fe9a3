/*
 * Wraps POSIX file calls so that a failure comes back as text in `error`, and builds whole-file
 * reading, atomic replacement and folder creation from those wrappers. `Storage` keeps the data
 * folder's path and mostly works through its `ops_`; the writability check and the lock call the
 * system directly. `Prepare` belongs before `Lock`, because the lock file is created inside the
 * folder and `Lock` does not make the folder. The lock lasts as long as the descriptor held by
 * `DataFolderLock` stays open.
 */
#include "platform/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

namespace lumi {
namespace {

// Must be called straight after the failing call, since a later system call may overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// Works on the text alone: "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// ------------------------------------------------------------ primitives --

int FileOperations::Open(const std::string& path, int flags, int mode, std::string& error) {
  int fd;
  do {
    // Close-on-exec keeps a program started by this process from inheriting the descriptor.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = ErrnoText();
  return fd;
}

// May return fewer bytes than asked for; 0 is the end of the file and a negative result is a
// failure, so callers loop.
long FileOperations::Read(int fd, char* buffer, std::size_t size, std::string& error) {
  ssize_t got;
  do {
    got = ::read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error = ErrnoText();
  return long(got);
}

long FileOperations::Write(int fd, const char* data, std::size_t size, std::string& error) {
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) error = ErrnoText();
  return long(n);
}

// A successful write may still sit in the system's cache; fsync pushes it on to the storage
// device.
bool FileOperations::Flush(int fd, std::string& error) {
  if (::fsync(fd) == 0) return true;
  error = ErrnoText();
  return false;
}

bool FileOperations::Close(int fd, std::string& error) {
  // A close that is interrupted has still closed the file on Linux: never
  // close it twice.
  if (::close(fd) == 0 || errno == EINTR) return true;
  error = ErrnoText();
  return false;
}

bool FileOperations::RegularFileSize(int fd, std::int64_t& size, std::string& error) {
  struct stat st {};
  // Asking the descriptor rather than the path describes the file actually opened, even if the
  // path is renamed meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = ErrnoText();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  size = std::int64_t(st.st_size);
  return true;
}

bool FileOperations::Rename(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = ErrnoText();
  return false;
}

// A rename changes the folder's entry, which flushing the file itself does not cover.
bool FileOperations::FlushFolder(const std::string& path, std::string& error) {
  int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = ErrnoText();
    return false;
  }
  // Some file systems cannot flush a folder at all; their renames are as
  // durable as they get.
  bool ok = ::fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
  // The error text is taken before the close below, which could change errno.
  if (!ok) error = ErrnoText();
  ::close(dir);
  return ok;
}

// Removes a link itself, not what it points to, and fails on a folder.
bool FileOperations::Remove(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0) return true;
  error = ErrnoText();
  return false;
}

// With `follow`, a link is judged by its target, so a dangling one counts as missing; without it,
// the link itself is reported. `size` is filled in for regular files only.
FileStatus FileOperations::Status(const std::string& path, bool follow) {
  struct stat st {};
  FileStatus status;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    // ENOTDIR means a parent in the path is not a folder, as in "a.txt/b", so nothing can exist
    // there. Other errors leave the question open and become `unknown`.
    if (errno == ENOENT || errno == ENOTDIR) {
      status.kind = FileKind::missing;
    } else {
      status.kind = FileKind::unknown;
      status.error = ErrnoText();
    }
    return status;
  }
  if (S_ISREG(st.st_mode)) {
    status.kind = FileKind::regular;
    status.size = std::int64_t(st.st_size);
  } else if (S_ISDIR(st.st_mode)) {
    status.kind = FileKind::folder;
  } else if (S_ISLNK(st.st_mode)) {
    status.kind = FileKind::link;
  } else {
    status.kind = FileKind::other;
  }
  return status;
}

bool FileOperations::ListFolder(const std::string& path, std::vector<std::string>& names, std::string& error) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) {
    error = ErrnoText();
    return false;
  }
  names.clear();
  // readdir returns null both at the end and on failure; only errno tells them apart, so it has to
  // start at zero.
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  bool ok = errno == 0;
  if (!ok) error = ErrnoText();
  ::closedir(dir);
  return ok;
}

bool FileOperations::MakeFolder(const std::string& path, std::string& error) {
  // A name that already exists counts as success, so two programs making the same folder at once
  // both get through.
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  error = ErrnoText();
  return false;
}

bool FileOperations::ResolvePath(const std::string& path, std::string& out, std::string& error) {
  // Given null, realpath allocates the result with malloc, hence the free below. It fails if the
  // path does not exist.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = ErrnoText();
    return false;
  }
  out = resolved;
  std::free(resolved);
  return true;
}

// ------------------------------------------------------ whole-file access --

bool FileOperations::ReadAll(const std::string& path, std::string& out, std::string& error) {
  // Opened once and asked its size through the open file: a level's first
  // opening reads a few hundred content files. Non-blocking, so a pipe in
  // the content's place is refused rather than waited on.
  int fd = Open(path, O_RDONLY | O_NONBLOCK, 0, error);
  if (fd < 0) return false;
  std::string ignored;
  std::int64_t size = 0;
  // Closing reports into `ignored` so that it cannot overwrite the reason already in `error`.
  if (!RegularFileSize(fd, size, error)) {
    Close(fd, ignored);
    return false;
  }
  out.clear();
  out.resize(std::size_t(size));
  std::size_t n = 0;
  // One read may bring only a part: for 10 bytes, 6 may come first and 4 next. If the file was cut
  // to 6, the second read gives 0 and the resize below drops the unused tail. Bytes appended after
  // the size was taken are not read.
  while (n < out.size()) {
    long got = Read(fd, out.data() + n, out.size() - n, error);
    if (got < 0) {
      Close(fd, ignored);
      error = fmt::format("read failed: {}", error);
      return false;
    }
    if (got == 0) break;  // the file shrank meanwhile
    n += std::size_t(got);
  }
  Close(fd, ignored);
  out.resize(n);
  return true;
}

// The order matters: the data is flushed before the rename, so the final name does not point at
// content that has yet to reach the disk. Until the rename, `path` keeps its old content.
bool FileOperations::WriteAtomic(const std::string& path, std::string_view data, std::string& error) {
  // Being in the same folder keeps the rename within one file system, which rename requires.
  const std::string temp = path + ".tmp";
  std::string ignored;
  // A leftover of an interrupted write goes first; the new one is created
  // afresh and never through a link someone left in its place.
  if (!Remove(temp, ignored) && Status(temp, false).kind != FileKind::missing) {
    // Remove also fails when there was no leftover; the Status check lets that case pass, so only
    // a name still in use ends here.
    error = fmt::format("cannot remove the old {}: {}", temp, ignored);
    return false;
  }
  int fd = Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644, error);
  if (fd < 0) {
    error = fmt::format("cannot create {}: {}", temp, error);
    return false;
  }
  // For failures while `fd` is still open. Once Close has been tried, the branches below only
  // remove the temporary file, as the descriptor must not be closed twice.
  auto fail = [&](std::string message) {
    Close(fd, ignored);
    Remove(temp, ignored);
    error = std::move(message);
    return false;
  };
  const char* p = data.data();
  std::size_t left = data.size();
  // A write may take only part: if 60 of 100 bytes go, `p` advances 60 and 40 remain. Empty data
  // skips the loop and produces an empty file.
  while (left > 0) {
    long n = Write(fd, p, left, error);
    if (n < 0) return fail(fmt::format("cannot write {}: {}", temp, error));
    if (n == 0) return fail(fmt::format("cannot write {}: nothing more could be written", temp));
    p += n;
    left -= std::size_t(n);
  }
  if (!Flush(fd, error)) return fail(fmt::format("cannot flush {}: {}", temp, error));
  if (!Close(fd, error)) {
    Remove(temp, ignored);
    error = fmt::format("cannot close {}: {}", temp, error);
    return false;
  }
  if (!Rename(temp, path, error)) {
    Remove(temp, ignored);
    error = fmt::format("cannot replace {}: {}", path, error);
    return false;
  }
  // Failure here differs from the earlier ones: `path` already holds the new content, and only its
  // survival of a power loss is in doubt.
  if (!FlushFolder(ParentOf(path), error)) {
    error = fmt::format("{} was replaced, but its folder could not be flushed: {}", path, error);
    return false;
  }
  return true;
}

// A path that cannot be examined counts as existing, because only `missing` gives false.
bool FileOperations::Exists(const std::string& path) { return Status(path, true).kind != FileKind::missing; }

bool FileOperations::IsDirectory(const std::string& path) { return Status(path, true).kind == FileKind::folder; }

// Gives -1 for whatever is not a regular file, so 0 means an empty file.
std::int64_t FileOperations::FileSize(const std::string& path) {
  FileStatus status = Status(path, true);
  return status.kind == FileKind::regular ? status.size : -1;
}

bool FileOperations::MakeDirectories(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  std::string partial;
  std::size_t pos = 0;
  // Tries each prefix, parents first: "/a/b" gives "/a", then "/a/b". Searching from `pos + 1`
  // skips the leading slash, and the final npos makes substr return the whole path before the loop
  // ends.
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    FileStatus status = Status(partial, true);
    if (status.kind == FileKind::folder) continue;
    if (status.kind != FileKind::missing) {
      error = status.kind == FileKind::unknown ? fmt::format("cannot look at {}: {}", partial, status.error)
                                               : fmt::format("{} is not a folder", partial);
      return false;
    }
    std::string why;
    if (!MakeFolder(partial, why)) {
      error = fmt::format("cannot create {}: {}", partial, why);
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------------ lock --

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the lock file stays on disk, and its presence alone
  // does not mean the folder is in use.
  if (fd_ >= 0) ::close(fd_);
}

// The source is set to -1 so that only one object closes the descriptor.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // A lock already held is released before the other is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// ---------------------------------------------------------------- storage --

Storage::Storage(std::string data_dir, std::shared_ptr<FileOperations> ops)
    : data_dir_(data_dir.empty() ? DefaultDataDir() : std::move(data_dir)),
      ops_(ops ? std::move(ops) : std::make_shared<FileOperations>()) {
  while (data_dir_.size() > 1 && data_dir_.back() == '/') data_dir_.pop_back();
}

// A variable set to an empty string counts as unset. The last fallback is relative to the working
// directory.
std::string Storage::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/lumi";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/lumi";
  return "lumi-data";
}

bool Storage::Prepare(std::string& error) {
  const FileStatus status = ops_->Status(data_dir_, true);
  if (status.kind == FileKind::unknown) {
    error = fmt::format("cannot look at the data folder {}: {}", data_dir_, status.error);
    return false;
  }
  if (status.kind != FileKind::missing && status.kind != FileKind::folder) {
    error = fmt::format("the data folder {} is a file, not a folder", data_dir_);
    return false;
  }
  // For a folder already in place this creates nothing.
  if (!ops_->MakeDirectories(data_dir_, error)) {
    error = fmt::format("cannot create the data folder {}: {}", data_dir_, error);
    return false;
  }
  // An existing read-only folder passes the steps above, so it is caught here.
  if (::access(data_dir_.c_str(), W_OK) != 0) {
    error = fmt::format("the data folder {} is not writable", data_dir_);
    return false;
  }
  return true;
}

// On failure `lock` is left as it was. The lock belongs to this opening of the file, so a second
// call is refused while the first is held, even within the same process.
bool Storage::Lock(DataFolderLock& lock, std::string& error) {
  const std::string path = PathOf(kLockFileName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot lock the data folder {}: {} ({})", data_dir_, ErrnoText(), path);
    return false;
  }
  // LOCK_NB returns at once instead of waiting for the holder; EWOULDBLOCK then means that someone
  // else has the lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool in_use = errno == EWOULDBLOCK;
    error = in_use ? fmt::format("the data folder {} is in use by another Lumi", data_dir_)
                   : fmt::format("cannot lock the data folder {}: {}", data_dir_, ErrnoText());
    ::close(fd);
    return false;
  }
  DataFolderLock held;
  held.fd_ = fd;
  lock = std::move(held);
  return true;
}

// Only joins text; `IsPlainFileName` is what checks a name.
std::string Storage::PathOf(std::string_view file_name) const { return data_dir_ + "/" + std::string(file_name); }

bool Storage::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  // A zero byte would end the name early once it is passed as a C string.
  if (name.find('\0') != std::string_view::npos) return false;
  // Refuses two dots anywhere, so "a..b" fails too.
  return name.find("..") == std::string_view::npos;
}

// Expects a path already resolved, and resolves the data folder as well, since that may be reached
// through a link. Only direct children match: with folder "/d", "/d/a" passes and "/d/sub/a" does
// not.
bool Storage::IsInDataFolder(const std::string& resolved_path) {
  std::string folder, error;
  if (!ops_->ResolvePath(data_dir_, folder, error)) return false;
  return ParentOf(resolved_path) == folder;
}

}  // namespace lumi
