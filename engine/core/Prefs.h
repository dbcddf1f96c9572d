#pragma once
// engine::Prefs: the preferences store. Integer, float and string values under string keys, kept
// in the file "preferences.txt" in Application::persistentDataPath(). The file is read on first
// use; changes are written at the end of the frame they happen in, on Save(), on pause and at
// quit. Every write replaces the file atomically (a temporary file renamed over the old one), so
// a crash or a failed write keeps the previous contents. A failed save is logged, returns false
// and keeps the changes pending for the next one.
//
// A key holds one kind: reading it as another kind gives the default, and setting it as another
// kind replaces it. Unreadable lines of the file are skipped with a warning.
//
// File format (UTF-8 lines): "orvex-prefs 1", then one "<kind>\t<key>\t<value>" per key, kind
// i (int32), f (float, round-trip text) or s (string), with \\, \t, \n and \r escaped in keys
// and strings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file now; false when the write failed (logged).
  static bool Save();
  static bool dirty();
  // Forgets the values in memory (unsaved changes included) and reads the file again on next use:
  // what a restart sees.
  static void Reload();
  static std::string filePath();

  // The text of the file for a set of values, and its reading back (exposed for tests).
  struct Entry {
    char kind;  // 'i', 'f' or 's'
    std::string key;
    std::string value;  // the text form
  };
  static std::string Serialize(const std::vector<Entry>& entries);
  // Unreadable lines are reported through `skipped` (their 1-based numbers).
  static std::vector<Entry> Parse(std::string_view text, std::vector<int>* skipped = nullptr);
};

}  // namespace engine
