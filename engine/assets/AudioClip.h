#pragma once
// engine::AudioClip: a sound file, kept as it is (nothing is decoded). Its length comes from the
// file's headers (WAV, Ogg Vorbis) or from its import settings. A streaming clip reads its data
// from where it was loaded, so a clip from a bundle keeps that bundle's file open for as long as
// the clip lives, even after the bundle itself was closed without its objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ZipArchive;

enum class AudioClipLoadType { DecompressOnLoad = 0, CompressedInMemory = 1, Streaming = 2 };

class AudioClip : public Object {
  ENGINE_OBJECT(AudioClip, Object, "engine.AudioClip")
 public:
  AudioClip() = default;
  // A clip held in memory. `length` of 0 or below is read from the file's headers.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                              AudioClipLoadType loadType = AudioClipLoadType::DecompressOnLoad,
                                              float length = 0);
  // A streaming clip reading entry `entry` of an open archive.
  static std::shared_ptr<AudioClip> Streaming(std::string name, std::shared_ptr<ZipArchive> archive, std::string entry,
                                              float length = 0);

  float length() const { return m_Length; }
  int frequency() const { return m_Frequency; }
  int channels() const { return m_Channels; }
  AudioClipLoadType loadType() const { return m_LoadType; }
  // Whether the clip keeps a file open to read from.
  bool keepsFileOpen() const { return m_Archive != nullptr; }
  // The file's bytes: from memory, or read from the kept file for a streaming clip (empty once
  // the clip was destroyed).
  std::vector<std::uint8_t> ReadData() const;

 protected:
  bool DestroyNow() override;

 private:
  void TakeInfo(const std::vector<std::uint8_t>& bytes, float length);

  float m_Length = 0;
  int m_Frequency = 0;
  int m_Channels = 0;
  AudioClipLoadType m_LoadType = AudioClipLoadType::DecompressOnLoad;
  std::vector<std::uint8_t> m_Data;
  std::shared_ptr<ZipArchive> m_Archive;
  std::string m_Entry;
};

}  // namespace engine
