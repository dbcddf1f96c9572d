/*
 * Wraps libzip for reading and writing bundle files. ZipArchive holds one read-only handle for its
 * lifetime and finds entries by name, reading each whole into memory. ZipWriter collects entries
 * with Add and writes the archive only in Close, so its buffers must live until then. Failures
 * become IOException with text copied from libzip before the handle or error behind it is
 * released.
 */
#include "engine/assets/ZipArchive.h"

#include <zip.h>

#include "engine/base/Exception.h"

namespace engine {

namespace {

// A failed zip_open leaves no handle to ask, only a code. The text is copied before zip_error_fini
// releases it.
std::string OpenErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::shared_ptr<ZipArchive> ZipArchive::Open(const std::string& path) {
  int code = 0;
  // CHECKCONS makes libzip compare the central directory with the local headers, so a truncated
  // or spliced archive fails here rather than at the first read.
  zip* handle = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!handle) throw IOException("Can't open bundle file '" + path + "': " + OpenErrorText(code));
  return std::shared_ptr<ZipArchive>(new ZipArchive(path, handle));
}

ZipArchive::~ZipArchive() { zip_discard(m_Zip); }

bool ZipArchive::HasEntry(const std::string& name) const {
  // Uses the same lookup flags as Read, so the two agree on which names exist.
  return zip_name_locate(m_Zip, name.c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

std::vector<std::string> ZipArchive::EntryNames() const {
  std::vector<std::string> names;
  zip_int64_t count = zip_get_num_entries(m_Zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(m_Zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name) names.emplace_back(name);
  }
  return names;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(const std::string& name) const {
  zip_int64_t index = zip_name_locate(m_Zip, name.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) return std::nullopt;
  // Only builds the exception; each caller throws it, after closing the entry if one is open.
  auto fail = [&](const std::string& what) -> IOException {
    return IOException("Bundle file '" + m_Path + "': entry '" + name + "' " + what);
  };
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(m_Zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    throw fail("has no readable size");
  // Checked before the buffer is allocated. An entry of exactly kMaxEntrySize is still read.
  if (st.size > kMaxEntrySize) throw fail("is larger than " + std::to_string(kMaxEntrySize) + " bytes");
  zip_file_t* file = zip_fopen_index(m_Zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) throw fail(std::string("can't be read: ") + zip_strerror(m_Zip));
  std::vector<std::uint8_t> bytes(static_cast<size_t>(st.size));
  zip_uint64_t done = 0;
  // zip_fread may return fewer bytes than asked for, so it is called until the size is reached. A
  // return of 0 means the data ended early, reported below as truncated.
  while (done < st.size) {
    zip_int64_t n = zip_fread(file, bytes.data() + done, st.size - done);
    if (n < 0) {
      std::string text = zip_error_strerror(zip_file_get_error(file));
      zip_fclose(file);
      throw fail("is damaged: " + text);
    }
    if (n == 0) break;
    done += static_cast<zip_uint64_t>(n);
  }
  // The CRC is only checked once the reader has seen the end of the data.
  std::uint8_t extra;
  zip_int64_t tail = done == st.size ? zip_fread(file, &extra, 1) : 0;
  // The error belongs to the open entry, so its text must be copied before zip_fclose.
  std::string tailError = tail < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
  zip_fclose(file);
  if (done != st.size) throw fail("is truncated");
  if (tail < 0) throw fail("is damaged: " + tailError);
  return bytes;
}

ZipWriter::ZipWriter(const std::string& path) : m_Path(path) {
  int code = 0;
  m_Zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!m_Zip) throw IOException("Can't create bundle file '" + path + "': " + OpenErrorText(code));
}

// Entries not written by a successful Close are discarded here.
ZipWriter::~ZipWriter() {
  if (m_Zip) zip_discard(m_Zip);
}

void ZipWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes, bool compress) {
  if (!m_Zip) throw InvalidOperationException("Bundle file '" + m_Path + "' is already closed");
  // Each buffer has its own heap object, so its data stays put when m_Buffers grows.
  m_Buffers.push_back(std::make_unique<std::vector<std::uint8_t>>(std::move(bytes)));
  auto& buffer = *m_Buffers.back();
  // The last argument 0 leaves freeing the data to m_Buffers rather than libzip.
  zip_source_t* source = zip_source_buffer(m_Zip, buffer.data(), buffer.size(), 0);
  // Adding a name again replaces the earlier entry.
  zip_int64_t index = source ? zip_file_add(m_Zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    // A successful zip_file_add takes over the source, so it is freed here only on failure.
    if (source) zip_source_free(source);
    throw IOException("Can't add '" + name + "' to bundle file '" + m_Path + "': " + zip_strerror(m_Zip));
  }
  zip_set_file_compression(m_Zip, static_cast<zip_uint64_t>(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
}

void ZipWriter::Add(const std::string& name, const std::string& text, bool compress) {
  Add(name, std::vector<std::uint8_t>(text.begin(), text.end()), compress);
}

// A repeated call does nothing. After success or failure m_Zip is null, so later adds throw.
void ZipWriter::Close() {
  if (!m_Zip) return;
  if (zip_close(m_Zip) != 0) {
    std::string text = zip_strerror(m_Zip);
    // A failed zip_close leaves the archive open, so it still has to be released.
    zip_discard(m_Zip);
    m_Zip = nullptr;
    throw IOException("Can't write bundle file '" + m_Path + "': " + text);
  }
  m_Zip = nullptr;
  // Must follow zip_close, which reads these buffers.
  m_Buffers.clear();
}

}  // namespace engine
