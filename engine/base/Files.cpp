/*
 * Reads, writes and manages files through POSIX calls, and splits and joins path strings. Failed
 * calls go through ThrowForErrno, which turns errno into the engine's exception kinds with the
 * path in the message. Whole-file writes go to a temporary file that is then renamed over the
 * target, while appends write to the target directly. Text is decoded from and encoded to UTF-8 on
 * top of the byte functions. The Path functions work on the string alone and never touch the disk.
 */
#include "engine/base/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Exception.h"
#include "engine/base/Utf.h"

namespace engine {

namespace {

// Callers copy errno before any cleanup call, since close or unlink may overwrite it. isDirectory
// only changes what ENOENT means: a missing folder instead of a missing file.
[[noreturn]] void ThrowForErrno(int err, const std::string& path, bool isDirectory = false) {
  switch (err) {
    case ENOENT:
      if (isDirectory) throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
      throw FileNotFoundException("Could not find file '" + path + "'.");
    case ENOTDIR:
      throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
    case EACCES:
    case EPERM:
    case EROFS:
      throw UnauthorizedAccessException("Access to the path '" + path + "' is denied.");
    case ENOSPC:
    case EDQUOT:
      throw IOException("Disk full. Path: " + path);
    default:
      throw IOException(std::string(std::strerror(err)) + " : '" + path + "'");
  }
}

// Opens for reading; a missing folder on the way reads as "part of the path".
int OpenForRead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    // ENOENT alone does not tell which part is missing. For "a/b.txt" the folder "a" is looked up:
    // if it is absent the error speaks of the path, otherwise of the file. A bare file name has no
    // folder to check.
    bool folderMissing =
        err == ENOENT && !Path::GetDirectoryName(path).empty() && !Files::DirectoryExists(Path::GetDirectoryName(path));
    ThrowForErrno(err, path, folderMissing);
  }
  // Opening a folder read-only succeeds, so it has to be recognised here, before a later read
  // fails with a less useful error.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw UnauthorizedAccessException("Access to the path '" + path + "' is denied.");
  }
  return fd;
}

// Loops because write may accept only part of the data or be interrupted by a signal. On failure
// it closes fd before throwing, so callers must not close it again; on success fd stays open.
void WriteFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowForErrno(err, path);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

namespace Files {

// True for regular files only. stat follows symbolic links, so a link to a file counts and a
// dangling one does not.
bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<uint8_t> ReadAllBytes(const std::string& path) {
  int fd = OpenForRead(path);
  std::vector<uint8_t> out;
  struct stat st;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // grows or reports size 0 is still read whole.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowForErrno(err, path);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

std::string ReadAllText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadAllBytes(path);
  std::span<const uint8_t> view(bytes);
  // Drops a UTF-8 byte-order mark so that it does not become the first character of the text.
  if (view.size() >= 3 && view[0] == 0xEF && view[1] == 0xBB && view[2] == 0xBF) view = view.subspan(3);
  return DecodeUtf8(view);
}

// Replaces the file as a whole: readers see the old content or the new, never a half-written mix.
// The temporary file lies beside the target because rename cannot cross file systems.
void WriteAllBytes(const std::string& path, std::span<const uint8_t> data) {
  std::string dir = Path::GetDirectoryName(path);
  // Checked up front so that a missing folder is reported as such; the ENOENT from open below
  // would read as a missing file.
  if (!dir.empty() && !DirectoryExists(dir))
    throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(random() % 1000000000);
    // O_EXCL makes open fail when the name is taken, so no other writer's temporary file is
    // overwritten. A taken name leads to another random one, up to 16 tries; other errors end the
    // loop at once.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) ThrowForErrno(errno, path);
  }
  if (fd < 0) throw IOException("Could not create a temporary file for '" + path + "'.");
  try {
    WriteFully(fd, data.data(), data.size(), path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The data is flushed before the rename, so that after a crash the final name does not refer to
  // content that never reached the disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    ThrowForErrno(err, path);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    // A target that is a folder is reported as access denied, as OpenForRead does.
    ThrowForErrno(err == EISDIR ? EACCES : err, path);
  }
}

void WriteAllText(const std::string& path, std::string_view text) {
  std::string bytes = EncodeUtf8(text);
  WriteAllBytes(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void AppendAllText(const std::string& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    std::string dir = Path::GetDirectoryName(path);
    // O_CREAT would have made a missing file, so ENOENT here points to a missing folder.
    ThrowForErrno(err, path, err == ENOENT);
  }
  std::string bytes = EncodeUtf8(text);
  WriteFully(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
  if (::close(fd) != 0) ThrowForErrno(errno, path);
}

// Creates missing parents first: for "a/b/c" it recurses to "a", then makes "b" and "c". The
// recursion ends at an existing folder, an empty parent or a path that is its own parent, such as
// "/".
void CreateDirectories(const std::string& path) {
  if (path.empty() || DirectoryExists(path)) return;
  std::string parent = Path::GetDirectoryName(path);
  if (!parent.empty() && parent != path) CreateDirectories(parent);
  // EEXIST is let through because another process may have made the folder since the check; the
  // test below tells that case from a file of the same name.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) ThrowForErrno(errno, path, true);
  if (!DirectoryExists(path)) throw IOException("The path '" + path + "' exists and is not a folder.");
}

// Deleting a file that does not exist counts as success.
void Delete(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowForErrno(errno, path);
}

}  // namespace Files

namespace Path {

namespace {
// Both slash kinds separate parts when a path is split, though Join only ever inserts "/".
size_t LastSlash(std::string_view p) { return p.find_last_of("/\\"); }
}  // namespace

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare name gives an empty string.
std::string GetDirectoryName(std::string_view path) {
  size_t s = LastSlash(path);
  if (s == std::string_view::npos) return {};
  if (s == 0) return "/";
  return std::string(path.substr(0, s));
}

std::string GetFileName(std::string_view path) {
  size_t s = LastSlash(path);
  return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

// Only the last extension goes: "a.tar.gz" becomes "a.tar", and ".cfg" becomes empty.
std::string GetFileNameWithoutExtension(std::string_view path) {
  std::string name = GetFileName(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// The result includes the dot. A dot before the last slash belongs to a folder, so "v1.2/readme"
// has no extension; neither has "name." with nothing after its dot.
std::string GetExtension(std::string_view path) {
  size_t s = LastSlash(path);
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (s != std::string_view::npos && dot < s) || dot + 1 == path.size()) return {};
  return std::string(path.substr(dot));
}

bool HasExtension(std::string_view path) { return !GetExtension(path).empty(); }

// Keeps the folder part, unlike GetFileNameWithoutExtension. A trailing dot is dropped too:
// "a/name." gives "a/name".
std::string DropExtension(std::string_view path) {
  size_t s = LastSlash(path);
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (s != std::string_view::npos && dot < s)) return std::string(path);
  return std::string(path.substr(0, dot));
}

// A right side starting with "/" is absolute and replaces the left one; otherwise exactly one "/"
// is added if left does not already end in it.
std::string Join(std::string_view left, std::string_view right) {
  if (left.empty()) return std::string(right);
  if (right.empty()) return std::string(left);
  if (right.front() == '/') return std::string(right);
  std::string out(left);
  if (out.back() != '/') out.push_back('/');
  out.append(right);
  return out;
}

// Removes the prefix only at a folder boundary: with "data", "data/x" becomes "x", while "data2/x"
// and "data" itself come back unchanged. The prefix must be given without its trailing slash.
std::string RemovePrefix(std::string_view path, std::string_view prefix) {
  if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix && path[prefix.size()] == '/')
    return std::string(path.substr(prefix.size() + 1));
  return std::string(path);
}

}  // namespace Path

}  // namespace engine
