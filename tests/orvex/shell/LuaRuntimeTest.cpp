/*
 * Checks which bytes are served for a script path. A downloaded copy wins over the packaged one,
 * but once a verification key is set a downloaded script counts only if a signed digest list
 * vouches for its content. The tests write small files into both folders of a temporary tree, read
 * them back through luaX_readFile and compare the text, while refusals are collected from the
 * error handler. Folders, key and handler are static state of LuaRuntime, so the fixture sets them
 * before each test and clears the key and the handler afterwards.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "orvex/shell/LuaRuntime.h"

namespace fs = std::filesystem;
using Orvex::LuaRuntime;
using Orvex::ScriptDigests;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string Text(const std::optional<std::vector<uint8_t>>& b) {
  return b ? std::string(b->begin(), b->end()) : "<none>";
}

// A fresh Ed25519 key pair for signing digest lists.
struct Signer {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
  Signer() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    // EVP_PKEY_keygen allocates the key when it is given a null pointer, and the caller owns the
    // result. That is why it is handed to the unique_ptr below.
    EVP_PKEY* k = nullptr;
    EVP_PKEY_keygen_init(ctx.get());
    EVP_PKEY_keygen(ctx.get(), &k);
    key.reset(k);
  }
  ScriptDigests::PublicKey Public() const {
    ScriptDigests::PublicKey pub{};
    // Carries the buffer size in and the number of bytes written out. A raw Ed25519 public key is
    // 32 bytes.
    size_t n = pub.size();
    EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &n);
    return pub;
  }
  std::vector<uint8_t> Sign(const std::vector<uint8_t>& data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // An Ed25519 signature is 64 bytes long.
    std::vector<uint8_t> sig(64);
    size_t n = sig.size();
    // The digest argument has to be null because Ed25519 does its own hashing. For the same reason
    // the data is signed in one EVP_DigestSign call and not in updates.
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(ctx.get(), sig.data(), &n, data.data(), data.size());
    return sig;
  }
};

// Writes two lower-case digits per byte, high half first, so 0xAF becomes "af" and a SHA-256
// digest becomes 64 characters.
std::string Hex(const ScriptDigests::Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : d) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

class LuaRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    // Leftovers under the same id are removed next.
    root = fs::temp_directory_path() / ("orvex_runtime_" + std::to_string(::getpid()));
    fs::remove_all(root);
    downloaded = (root / "persistent/assets").string();
    packaged = (root / "game").string();
    engine::Files::CreateDirectories(downloaded + "/Lua");
    engine::Files::CreateDirectories(packaged + "/Lua");
    LuaRuntime::SetFolders(downloaded, packaged);
    LuaRuntime::SetVerificationKey(std::nullopt);
    LuaRuntime::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    LuaRuntime::SetErrorHandler(nullptr);
    LuaRuntime::SetVerificationKey(std::nullopt);
    fs::remove_all(root);
  }
  void Write(const std::string& folder, const std::string& rel, std::string_view text) {
    engine::Files::CreateDirectories(engine::Path::GetDirectoryName(folder + "/" + rel));
    engine::Files::WriteAllBytes(folder + "/" + rel, Bytes(text));
  }
  // Signs a digest list of the given downloaded files (path -> content the list vouches for).
  void SignList(const Signer& signer, const std::vector<std::pair<std::string, std::string>>& files) {
    // Each line is the hex digest, two spaces and the path, as sha256sum prints it. The digest is
    // taken from the content passed in and not from the file on disk, so a test can vouch for
    // something other than what was written.
    std::string list;
    for (auto& [path, content] : files) list += Hex(ScriptDigests::Sha256(Bytes(content))) + "  " + path + "\n";
    Write(downloaded, ScriptDigests::ListName, list);
    // The signature covers the exact bytes of the list, so even a changed line ending would make
    // it fail.
    auto sig = signer.Sign(Bytes(list));
    engine::Files::WriteAllBytes(downloaded + "/" + ScriptDigests::SignatureName, sig);
  }

  fs::path root;
  std::string downloaded, packaged;
  std::vector<std::string> errors;
};

TEST_F(LuaRuntimeTest, DownloadedCopyComesFirstThenThePackagedOne) {
  Write(packaged, "Lua/Main.lua", "packaged main");
  Write(packaged, "Lua/Only.lua", "packaged only");
  Write(downloaded, "Lua/Main.lua", "downloaded main");
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/Main.lua", 0)), "downloaded main");
  // The path names the downloads folder, but the part below it, Lua/Only.lua, is then looked up in
  // the packaged folder.
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/Only.lua", 0)), "packaged only");
  EXPECT_EQ(Text(luaX_readFile("Lua/Main.lua", 0)), "downloaded main");
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/Missing.lua", 0)), "<none>");
  // The file exists, so it is the second argument of 1 that makes the read come back empty.
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/Main.lua", 1)), "<none>");
  // A path that climbs out of the assets folder finds nothing; other absolute paths are read.
  Write(root.string(), "secret.lua", "secret");
  // The downloads folder is root/persistent/assets, so two steps up lead to the root, where
  // secret.lua really exists. The empty result therefore comes from the path being turned down and
  // not from a missing file.
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/../../secret.lua", 0)), "<none>");
  EXPECT_EQ(Text(luaX_readFile("../../secret.lua", 0)), "<none>");
  EXPECT_EQ(Text(luaX_readFile(root.string() + "/secret.lua", 0)), "secret");
  EXPECT_TRUE(errors.empty());
}

TEST_F(LuaRuntimeTest, StoredFileListPairs) {
  Write(packaged, LuaRuntime::StoredFilesName, "OrvexAssetIndex\nindex.json\nui\r\nbundles/ui.zip\n");
  // Entries are split at line feeds and a carriage return before one is dropped, so "ui\r\n" gives
  // "ui". The names stay in file order in one flat list.
  EXPECT_EQ(luaX_getStoredFiles(), (std::vector<std::string>{"OrvexAssetIndex", "index.json", "ui", "bundles/ui.zip"}));
  fs::remove(packaged + "/" + LuaRuntime::StoredFilesName);
  EXPECT_TRUE(luaX_getStoredFiles().empty());
}

TEST_F(LuaRuntimeTest, ScriptKeyIsStored) {
  // The value has its top bit set, which checks that the whole unsigned 32-bit range survives.
  luaX_initKey(3, 0xDEADBEEFu);
  EXPECT_TRUE(LuaRuntime::keySet());
  EXPECT_EQ(LuaRuntime::keyMode(), 3);
  EXPECT_EQ(LuaRuntime::keyValue(), 0xDEADBEEFu);
}

TEST_F(LuaRuntimeTest, VerifiedDownloadsOnly) {
  Signer signer, stranger;
  Write(packaged, "Lua/A.lua", "packaged A");
  Write(packaged, "Lua/B.lua", "packaged B");
  Write(packaged, "Lua/C.lua", "packaged C");
  Write(downloaded, "Lua/A.lua", "good A");
  Write(downloaded, "Lua/B.lua", "tampered B");
  Write(downloaded, "Lua/C.lua", "unlisted C");
  Write(downloaded, "data.txt", "not a script");
  // A is listed with the content it has on disk, B with other content, and C not at all. data.txt
  // is not listed either but is still served, because only scripts need an entry.
  SignList(signer, {{"Lua/A.lua", "good A"}, {"Lua/B.lua", "real B"}});

  // Without a key the downloads are served as they are.
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/B.lua", 0)), "tampered B");

  LuaRuntime::SetVerificationKey(signer.Public());
  struct Case {
    const char* file;
    const char* expected;
    bool refused;
  };
  for (const Case& c : {Case{"Lua/A.lua", "good A", false}, Case{"Lua/B.lua", "packaged B", true},
                        Case{"Lua/C.lua", "packaged C", true}, Case{"data.txt", "not a script", false}}) {
    SCOPED_TRACE(c.file);
    // Cleared for each file so that the count below belongs to this read alone.
    errors.clear();
    EXPECT_EQ(Text(luaX_readFile(downloaded + "/" + c.file, 0)), c.expected);
    ASSERT_EQ(errors.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
    }
  }

  // A list signed by another key vouches for nothing.
  SignList(stranger, {{"Lua/A.lua", "good A"}});
  errors.clear();
  // The content of A still matches its digest, so the signature alone causes the refusal. The key
  // was not set again after the list changed, so the new list must be noticed without that.
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/A.lua", 0)), "packaged A");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("signature"), std::string::npos) << errors[0];

  // No list at all: downloaded scripts are refused, packaged ones still load.
  fs::remove(downloaded + "/" + ScriptDigests::ListName);
  EXPECT_EQ(Text(luaX_readFile(downloaded + "/Lua/A.lua", 0)), "packaged A");
}

TEST(ScriptDigestsTest, MalformedListsAreRejected) {
  const std::string good(64, 'a');
  struct Case {
    std::string list;
    bool ok;
  };
  // Both sha256sum markers are accepted, two spaces for text and " *" for binary, as are CRLF,
  // blank lines and an empty list. Rejected are an empty path, a digit outside hex, a digest of
  // the wrong length, a path listed twice and NUL bytes. The last one needs its explicit length,
  // since a plain literal would end at the first NUL.
  const std::vector<Case> cases = {
      {good + "  Lua/A.lua\n", true},
      {good + " *Lua/A.lua\r\n\n", true},
      {"", true},
      {good + "  \n", false},
      {good.substr(0, 63) + "g  Lua/A.lua\n", false},
      {good.substr(0, 10) + "  Lua/A.lua\n", false},
      {good + "  Lua/A.lua\n" + good + "  Lua/A.lua\n", false},
      {std::string("\0\0\0", 3), false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto parsed = ScriptDigests::Parse(c.list, &error);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.list;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  // A key is 32 bytes, so 64 hex digits. Upper case and a line break at the end are accepted, but
  // one digit too few is not.
  EXPECT_TRUE(ScriptDigests::ParseKey(std::string(64, 'F') + "\n").has_value());
  EXPECT_FALSE(ScriptDigests::ParseKey(std::string(63, 'F')).has_value());
}

}  // namespace
