/*
 * Reads, writes and inspects files through POSIX calls, and on top of that finds and prepares one
 * data folder. Calls that fill `error` take the reason from errno where the system call failed, or
 * name the rule that was broken. Prepare makes the folder through the replaceable FileOperations,
 * then asks the system itself whether it can be written. It has to succeed before WriteAtomic is
 * used on a path from PathOf, because WriteAtomic creates no folders.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

namespace lumi {
namespace {

// Later calls may overwrite errno, so this runs before the close or unlink in an error branch.
std::string ErrnoText() { return std::strerror(errno); }

// "a/b.json" gives "a", "/b.json" gives "/", and a bare "b.json" gives ".", the working folder.
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool FileOperations::ReadAll(const std::string& path, std::string& out, std::string& error) {
  // Opened once and asked its size through the open file: a level's first
  // opening reads a few hundred content files. Non-blocking, so a pipe in
  // the content's place is refused rather than waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = ErrnoText();
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return false;
  }
  // The failures above leave `out` untouched; from here on its content counts only when the result
  // is true.
  out.clear();
  out.resize(std::size_t(st.st_size));
  std::size_t n = 0;
  bool ok = true;
  while (n < out.size()) {
    // A read may deliver less than asked, so each round continues at offset n. The size from fstat
    // is the limit: bytes appended later are not picked up.
    ssize_t got = ::read(fd, out.data() + n, out.size() - n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;  // the file shrank meanwhile
    n += std::size_t(got);
  }
  ::close(fd);
  if (!ok) {
    error = "read failed";
    return false;
  }
  out.resize(n);
  return true;
}

bool FileOperations::WriteAtomic(const std::string& path, std::string_view data, std::string& error) {
  std::string temp = path + ".tmp";
  // O_TRUNC empties a temporary file left behind by an interrupted write, so it can be used again.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot create {}: {}", temp, ErrnoText());
    return false;
  }
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // A short write is no error: with 10 bytes left and n = 4, p moves on by 4 and 6 remain.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = fmt::format("cannot write {}: {}", temp, ErrnoText());
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  // This must come before the rename, or a power loss could leave the final name on data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    error = fmt::format("cannot flush {}: {}", temp, ErrnoText());
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = fmt::format("cannot replace {}: {}", path, ErrnoText());
    ::unlink(temp.c_str());
    return false;
  }
  int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool FileOperations::Remove(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

bool FileOperations::Rename(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

// stat follows symbolic links, so a link whose target is gone counts as absent.
bool FileOperations::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool FileOperations::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileOperations::FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return std::int64_t(st.st_size);
}

bool FileOperations::MakeDirectories(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading slash: "/a/b" yields "/a", then the whole "/a/b" once
    // no slash is found, which also ends the loop.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    struct stat st {};
    if (::stat(partial.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        error = fmt::format("{} is not a folder", partial);
        return false;
      }
      continue;
    }
    // EEXIST means the folder appeared between the stat and this call, which is as good as having
    // made it.
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      error = fmt::format("cannot create {}: {}", partial, ErrnoText());
      return false;
    }
  }
  return true;
}

// Trailing slashes go so that PathOf joins with exactly one: "/srv/data//" becomes "/srv/data". A
// lone "/" stays.
Storage::Storage(std::string data_dir, std::shared_ptr<FileOperations> ops)
    : data_dir_(data_dir.empty() ? DefaultDataDir() : std::move(data_dir)),
      ops_(ops ? std::move(ops) : std::make_shared<FileOperations>()) {
  while (data_dir_.size() > 1 && data_dir_.back() == '/') data_dir_.pop_back();
}

// A variable set to nothing counts as unset. With neither one usable, the folder is relative to
// the working directory.
std::string Storage::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/lumi";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/lumi";
  return "lumi-data";
}

bool Storage::Prepare(std::string& error) {
  if (ops_->Exists(data_dir_) && !ops_->IsDirectory(data_dir_)) {
    error = fmt::format("the data folder {} is a file, not a folder", data_dir_);
    return false;
  }
  if (!ops_->MakeDirectories(data_dir_, error)) {
    error = fmt::format("cannot create the data folder {}: {}", data_dir_, error);
    return false;
  }
  // This goes past `ops_`, so even with replaced operations the folder must exist on the real
  // disk.
  if (::access(data_dir_.c_str(), W_OK) != 0) {
    error = fmt::format("the data folder {} is not writable", data_dir_);
    return false;
  }
  return true;
}

std::string Storage::PathOf(std::string_view file_name) const { return data_dir_ + "/" + std::string(file_name); }

bool Storage::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  // A string_view can carry a zero byte, but the system calls stop at it and would see a shorter
  // name.
  if (name.find('\0') != std::string_view::npos) return false;
  // Two dots in a row are refused anywhere, so "a..b" fails too.
  return name.find("..") == std::string_view::npos;
}

}  // namespace lumi
