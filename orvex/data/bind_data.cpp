#include "orvex/data/bind_data.h"

#include "orvex/data/FileHelper.h"
#include "script/Script.h"

namespace Orvex {

// Scripts hand both paths and byte arrays over as Lua strings, so a string passed to GetMD5Hash
// is a path, as in the script interface; a missing file gives "" and reads give nil.
void BindFileHelper(script::Binder& b) {
  b.StaticClass("Orvex.FileHelper")
      .Function("GetMD5Hash", [](const std::string& path) { return FileHelper::GetMD5Hash(path); })
      .Function("ReadBytes", [](const std::string& path) { return FileHelper::ReadBytes(path); })
      .Function("ReadString", [](const std::string& path) { return FileHelper::ReadString(path); })
      .Function("WriteBytes",
                [](const std::string& path, const std::vector<uint8_t>& data) { FileHelper::WriteBytes(path, data); })
      .Function("WriteString",
                [](const std::string& path, const std::string& content) { FileHelper::WriteString(path, content); })
      .Function("AppendText",
                [](const std::string& path, const std::string& content) { FileHelper::AppendText(path, content); });
}

}  // namespace Orvex
