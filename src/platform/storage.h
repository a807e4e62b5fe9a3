// The persistent data folder and whole-file access behind a small interface
// that tests can make fail. Writes replace a file atomically: a temporary file
// in the same folder, flushed, renamed over the old one, then the folder
// flushed, so an interrupted write leaves the old file whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lumi {

class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // False with a reason when the file cannot be read whole.
  virtual bool ReadAll(const std::string& path, std::string& out, std::string& error);
  virtual bool WriteAtomic(const std::string& path, std::string_view data, std::string& error);
  virtual bool Remove(const std::string& path, std::string& error);
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error);
  virtual bool Exists(const std::string& path);
  virtual bool IsDirectory(const std::string& path);
  // Size in bytes, or -1 when it is not a readable regular file.
  virtual std::int64_t FileSize(const std::string& path);
  virtual bool MakeDirectories(const std::string& path, std::string& error);
};

class Storage {
 public:
  // `data_dir` empty: $XDG_DATA_HOME/lumi, else ~/.local/share/lumi.
  explicit Storage(std::string data_dir = {}, std::shared_ptr<FileOperations> ops = {});
  static std::string DefaultDataDir();

  const std::string& data_dir() const { return data_dir_; }
  FileOperations& ops() { return *ops_; }
  void SetOperations(std::shared_ptr<FileOperations> ops) { ops_ = std::move(ops); }
  // Creates the folder if needed; false with a reason when it cannot be used.
  bool Prepare(std::string& error);
  // The path of a file in the data folder. Only plain names are allowed.
  std::string PathOf(std::string_view file_name) const;
  // A plain file name: not empty, no path separators, not "." or "..".
  static bool IsPlainFileName(std::string_view name);

 private:
  std::string data_dir_;
  std::shared_ptr<FileOperations> ops_;
};

}  // namespace lumi
