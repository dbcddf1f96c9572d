#pragma once
// Reads the play length of an audio file from its headers, without decoding: RIFF/WAVE (the data
// chunk over the byte rate) and Ogg Vorbis (the last page's granule position over the sample
// rate). Unknown or damaged data gives 0.
#include <cstdint>
#include <span>

namespace engine {

struct AudioInfo {
  float length = 0;   // seconds
  int frequency = 0;  // samples per second
  int channels = 0;
};

AudioInfo ReadAudioInfo(std::span<const std::uint8_t> bytes);

}  // namespace engine
