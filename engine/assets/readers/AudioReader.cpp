// Audio files (".wav", ".ogg", ".mp3"): decoded on load, kept compressed, or streamed from the
// bundle, as the import settings say.
#include "engine/assets/AssetStore.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ZipArchive.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/assets/readers/ReaderSupport.h"

namespace engine {

// Builds the table entry for sound files. A request matches when AudioClip is the requested type
// or derives from it. Since keyedBySub is false, the part after "#" does not tell cached clips
// apart.
AssetFileReader AudioReader() {
  return {"audio",
          {".wav", ".ogg", ".mp3"},
          [](const TypeInfo& type) { return AudioClip::StaticType().IsA(type); },
          false,
          [](AssetFile& f) -> std::shared_ptr<Object> {
            using namespace json_support;
            AudioClipLoadType type = AudioClipLoadType::DecompressOnLoad;
            float length = 0;
            // Without import settings the clip is decompressed on load and its length is passed on
            // as 0.
            if (f.hasSettings) {
              const Where& at = f.settingsAt;
              CheckKeys(f.settings, {"loadType", "length"}, at, "audio settings");
              if (const Json* t = Member(f.settings, "loadType"))
                type = readers::ReadEnumName<AudioClipLoadType>(
                    *t, at.Key("loadType"),
                    {{"DecompressOnLoad", AudioClipLoadType::DecompressOnLoad},
                     {"CompressedInMemory", AudioClipLoadType::CompressedInMemory},
                     {"Streaming", AudioClipLoadType::Streaming}});
              if (const Json* l = Member(f.settings, "length")) length = ReadFloat(*l, at.Key("length"));
            }
            // Streaming needs an archive to read from later. The clip is handed the shared archive
            // and the entry path instead of the bytes, and its share keeps the archive open. A
            // store without an archive falls through to the in-memory path below.
            if (type == AudioClipLoadType::Streaming && f.store.archive())
              return AudioClip::Streaming(f.name, f.store.archive(), f.file, length);
            return AudioClip::FromBytes(f.name, std::move(f.bytes), type, length);
          }};
}

}  // namespace engine
