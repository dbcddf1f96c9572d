/*
 * Makes clips of two sorts, told apart by whether m_Archive is set: FromBytes keeps the file's
 * bytes in the clip, while Streaming keeps the archive and entry name, and ReadData reads the
 * entry anew on each call.
 */
#include "engine/assets/AudioClip.h"

#include "engine/assets/AudioInfo.h"
#include "engine/assets/ZipArchive.h"

namespace engine {

void AudioClip::TakeInfo(const std::vector<std::uint8_t>& bytes, float length) {
  AudioInfo info = ReadAudioInfo(bytes);
  m_Frequency = info.frequency;
  m_Channels = info.channels;
  // A positive length from the caller wins over the headers; 0 or below takes theirs.
  m_Length = length > 0 ? length : info.length;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                                AudioClipLoadType loadType, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->set_name(std::move(name));
  clip->m_LoadType = loadType;
  // Must come before the move below, which empties bytes.
  clip->TakeInfo(bytes, length);
  clip->m_Data = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streaming(std::string name, std::shared_ptr<ZipArchive> archive,
                                                std::string entry, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->set_name(std::move(name));
  clip->m_LoadType = AudioClipLoadType::Streaming;
  // Only the headers are needed now; the data is read again whenever it is asked for.
  if (auto bytes = archive->Read(entry)) clip->TakeInfo(*bytes, length);
  clip->m_Archive = std::move(archive);
  clip->m_Entry = std::move(entry);
  return clip;
}

std::vector<std::uint8_t> AudioClip::ReadData() const {
  if (m_Archive) {
    auto bytes = m_Archive->Read(m_Entry);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
  }
  return m_Data;
}

bool AudioClip::DestroyNow() {
  // Gives up this clip's share of the archive; ReadData then falls through to m_Data, emptied
  // next.
  m_Archive.reset();
  m_Data.clear();
  // clear() alone would keep the capacity allocated.
  m_Data.shrink_to_fit();
  return Object::DestroyNow();
}

}  // namespace engine
