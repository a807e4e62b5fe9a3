// The persistent data folder and whole-file access behind a small interface
// that tests can make fail. Writes replace a file atomically: a temporary file
// in the same folder, flushed, renamed over the old one, then the folder
// flushed, so an interrupted write leaves the old file whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

// What a name in a folder is, as the folder sees it: a link is reported as a
// link, not as what it points to.
enum class FileKind {
  missing,
  regular,
  folder,
  link,
  other,    // a pipe, a device, a socket
  unknown,  // the folder could not be asked (permission denied, an I/O error)
};

struct FileStatus {
  FileKind kind = FileKind::missing;
  std::int64_t size = 0;  // regular files only
  std::string error;      // with `unknown`
};

// The file system, one call per system call so that tests can fail any one
// of them (the Nth open, write, flush, rename or folder flush, a short write,
// a full disk), and the whole-file operations the game uses, built on them.
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  // ---- primitives: each false (or -1) with a reason on failure.
  virtual int Open(const std::string& path, int flags, int mode, std::string& error);
  // Bytes read, 0 at the end, -1 on failure.
  virtual long Read(int fd, char* buffer, std::size_t size, std::string& error);
  // Bytes written, which may be fewer than asked; -1 on failure.
  virtual long Write(int fd, const char* data, std::size_t size, std::string& error);
  // Waits until what was written is on the disk.
  virtual bool Flush(int fd, std::string& error);
  virtual bool Close(int fd, std::string& error);
  // The open file's size; false when it is not a regular file.
  virtual bool RegularFileSize(int fd, std::int64_t& size, std::string& error);
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error);
  // Makes the folder's list of names durable (after a rename in it).
  virtual bool FlushFolder(const std::string& path, std::string& error);
  virtual bool Remove(const std::string& path, std::string& error);
  // The name itself (a link is not followed) or, with `follow`, what it
  // leads to.
  virtual FileStatus Status(const std::string& path, bool follow);
  // The names in a folder, without "." and "..".
  virtual bool ListFolder(const std::string& path, std::vector<std::string>& names, std::string& error);
  virtual bool MakeFolder(const std::string& path, std::string& error);
  // The absolute path with every link resolved; false when it cannot be.
  virtual bool ResolvePath(const std::string& path, std::string& out, std::string& error);

  // ---- the whole-file operations.
  // False with a reason when the file cannot be read whole.
  bool ReadAll(const std::string& path, std::string& out, std::string& error);
  bool WriteAtomic(const std::string& path, std::string_view data, std::string& error);
  // These follow links, as opening a file does.
  bool Exists(const std::string& path);
  bool IsDirectory(const std::string& path);
  // Size in bytes, or -1 when it is not a readable regular file.
  std::int64_t FileSize(const std::string& path);
  bool MakeDirectories(const std::string& path, std::string& error);
};

// An exclusive hold on a data folder for as long as it lives, so that two
// games never save into one folder at once. Released by the system when the
// process ends in any way, a kill included.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  friend class Storage;
  int fd_ = -1;
};

class Storage {
 public:
  // The file in the data folder that a running game holds locked.
  static constexpr std::string_view kLockFileName = "lumi.lock";

  // `data_dir` empty: $XDG_DATA_HOME/lumi, else ~/.local/share/lumi.
  explicit Storage(std::string data_dir = {}, std::shared_ptr<FileOperations> ops = {});
  static std::string DefaultDataDir();

  const std::string& data_dir() const { return data_dir_; }
  FileOperations& ops() { return *ops_; }
  void SetOperations(std::shared_ptr<FileOperations> ops) { ops_ = std::move(ops); }
  // Creates the folder if needed; false with a reason when it cannot be used.
  bool Prepare(std::string& error);
  // Takes the folder for this process. False with a reason when another
  // game holds it ("in use") or it cannot be locked.
  bool Lock(DataFolderLock& lock, std::string& error);
  // The path of a file in the data folder. Only plain names are allowed.
  std::string PathOf(std::string_view file_name) const;
  // A plain file name: not empty, no path separators, not "." or "..".
  static bool IsPlainFileName(std::string_view name);
  // Whether `path` (resolved) is a file directly in the data folder.
  bool IsInDataFolder(const std::string& resolved_path);

 private:
  std::string data_dir_;
  std::shared_ptr<FileOperations> ops_;
};

}  // namespace lumi
