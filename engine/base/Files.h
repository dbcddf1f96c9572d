#pragma once
// Whole-file reads and writes and path helpers. Paths use "/" as the separator. Failures of the
// file system raise the runtime's kinds: FileNotFoundException, DirectoryNotFoundException,
// UnauthorizedAccessException, or IOException (a full disk, anything else) with the path named.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace Files {

bool Exists(const std::string& path);  // a regular file
bool DirectoryExists(const std::string& path);

std::vector<uint8_t> ReadAllBytes(const std::string& path);
// UTF-8 text; a leading byte-order mark is skipped and invalid sequences become U+FFFD.
std::string ReadAllText(const std::string& path);

// Replace the file as a whole: the data goes to a temporary file in the same folder which is then
// renamed over the old one, so a crash mid-write leaves either the old or the new file. The folder
// must exist.
void WriteAllBytes(const std::string& path, std::span<const uint8_t> data);
// UTF-8 without byte-order mark.
void WriteAllText(const std::string& path, std::string_view text);
// Appends UTF-8 text, creating the file when needed.
void AppendAllText(const std::string& path, std::string_view text);

// Creates the folder and every missing parent; an existing folder is fine.
void CreateDirectories(const std::string& path);
void Delete(const std::string& path);  // a missing file is fine

}  // namespace Files

namespace Path {

// "a/b/c.txt" -> "a/b"; "" when there is no folder part.
std::string GetDirectoryName(std::string_view path);
// "a/b/c.txt" -> "c.txt".
std::string GetFileName(std::string_view path);
// "a/b/c.tar.gz" -> "c.tar".
std::string GetFileNameWithoutExtension(std::string_view path);
// ".gz" for "a/b/c.tar.gz"; "" when the last name has no extension.
std::string GetExtension(std::string_view path);
bool HasExtension(std::string_view path);
// Removes the last extension of the last name: "a/b.c/d.png" -> "a/b.c/d".
std::string DropExtension(std::string_view path);
// Joins with one "/"; an absolute right side replaces the left.
std::string Join(std::string_view left, std::string_view right);
// Removes prefix + "/" from the front of path when it is there; otherwise returns path.
std::string RemovePrefix(std::string_view path, std::string_view prefix);

}  // namespace Path

}  // namespace engine
