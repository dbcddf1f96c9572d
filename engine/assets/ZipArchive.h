#pragma once
// Read access to a zip archive on disk. The file stays open for as long as the archive object
// lives; objects that read from it lazily (streaming audio) share it to keep it open.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
 public:
  // Entries larger than this are refused instead of being read into memory.
  static constexpr std::uint64_t kMaxEntrySize = 256ull * 1024 * 1024;

  // Opens the archive; throws IOException naming the file and what is wrong with it.
  static std::shared_ptr<ZipArchive> Open(const std::string& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& path() const { return m_Path; }
  bool HasEntry(const std::string& name) const;
  // Entry names in archive order (folders, which end in "/", included).
  std::vector<std::string> EntryNames() const;
  // The whole entry, or nothing when it does not exist. A damaged entry (bad CRC, truncated
  // data, oversized) throws IOException naming the archive and the entry.
  std::optional<std::vector<std::uint8_t>> Read(const std::string& name) const;

 private:
  ZipArchive(std::string path, zip* handle) : m_Path(std::move(path)), m_Zip(handle) {}
  std::string m_Path;
  zip* m_Zip;
};

// Writes a zip archive: entries are added in memory and written by Close (or the destructor).
class ZipWriter {
 public:
  // Creates or truncates the archive; throws IOException on failure.
  explicit ZipWriter(const std::string& path);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Add(const std::string& name, std::vector<std::uint8_t> bytes, bool compress = true);
  void Add(const std::string& name, const std::string& text, bool compress = true);
  void Close();

 private:
  std::string m_Path;
  zip* m_Zip;
  // libzip reads buffers at close time, so they must outlive the adds.
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> m_Buffers;
};

}  // namespace engine
