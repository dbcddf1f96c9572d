/*
 * Turns the text of a particle effect description, in either of two XML formats, into a
 * Particle2DConfig. Read picks the parser by file extension. Both parsers check the size, load the
 * XML, start from a default config and feed each value they recognise through the one table
 * kRules, whose rows name the value in both formats and hold its conversion. A format flag travels
 * with each number because angles and some signs differ between the two. Every failure found here
 * goes through Fail as one exception type, which Read catches to put the file name in front.
 */
#include "orvex/game/particles/ParticleDescription.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"

namespace {

// Pi / 180, for the angle and rotation rules: descriptions give degrees, the config holds radians.
constexpr float kDegToRad = 0.017453292f;

// Read catches this exception type alone, so an error raised any other way would reach the caller
// without the file name.
[[noreturn]] void Fail(const std::string& why) { throw engine::InvalidDataException(why); }

// ASCII only: the names matched are ASCII, and every other byte is kept as it is.
std::string Lower(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The pex text is read lower-cased; the declarations' keywords go back to the case XML requires,
// so a DOCTYPE stays a (skipped) DOCTYPE rather than a syntax error.
void RestoreDeclarations(std::string& s) {
  // Only keywords listed here are restored. Each is written in lower case because Lower has
  // already run over the whole text.
  for (const char* keyword : {"<!doctype", "<!entity", "<!element", "<!attlist", "<!notation", "<![cdata["}) {
    const std::string_view k(keyword);
    // Index 2 skips the "<!"; the range test leaves the "[" of the CDATA keyword alone. Letters
    // are replaced one for one, so the text keeps its length and the offset in a parse error still
    // points into the original description.
    for (std::size_t at = s.find(k); at != std::string::npos; at = s.find(k, at + k.size()))
      for (std::size_t i = 2; i < k.size(); ++i)
        if (s[at + i] >= 'a' && s[at + i] <= 'z') s[at + i] = static_cast<char>(s[at + i] - 'a' + 'A');
  }
}

// Runs before either parser copies the text. A description of exactly kMaxDescriptionBytes
// (4,194,304) still passes.
void CheckSize(std::string_view text, const char* format) {
  if (text.size() > kMaxDescriptionBytes)
    Fail(std::string("the ") + format + " description is " + std::to_string(text.size()) + " bytes; at most " +
         std::to_string(kMaxDescriptionBytes) + " are read");
}

void Load(pugi::xml_document& doc, const std::string& text, const char* format) {
  // No DOCTYPE processing beyond skipping it; entities stay as written.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  // Naming UTF-8 turns off pugixml's encoding detection. load_buffer makes its own copy, so the
  // document does not depend on `text` afterwards.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r)
    Fail(std::string("the ") + format + " description is not XML: " + r.description() + " at offset " +
         std::to_string(r.offset));
}

// A decimal number in the invariant form; beyond the float range it becomes an infinity.
float Number(const char* text, const std::string& where) {
  // An empty result means the text was not accepted as a number; the message quotes it, together
  // with the caller's description of where it stood.
  std::optional<double> v = engine::TryParseDouble(text);
  if (!v) Fail(where + " is not a decimal number: \"" + std::string(text) + "\"");
  return static_cast<float>(*v);
}

// One converted value: the pex element and attribute, the plist key, and how the value lands in
// the config (some conversions differ between the formats).
struct Rule {
  // The three names must be lower case: they are compared exactly with names that have been
  // through Lower.
  const char* pexElement;
  const char* pexAttribute;
  const char* plistKey;
  // Null for a value that ApplyRule handles itself. The last argument is true for pex and false
  // for plist.
  void (*apply)(Particle2DConfig& c, float v, bool pex);
};

float AtLeast(float v, float min) { return v < min ? min : v; }
// For pex, 90 becomes -90 degrees, or -1.5708. For plist, 90 becomes -(360 - 90) = -270 degrees,
// or -4.7124, which points the same way as +90. The formats thus turn in opposite directions, in
// line with the pex-only sign flips of gravityY and the tangential values in the table.
float Angle(float v, bool pex) { return pex ? -v * kDegToRad : -(360.0f - v) * kDegToRad; }
// Negated for both formats, unlike Angle: 30 gives -0.5236 either way.
float Variance(float v) { return -v * kDegToRad; }

// Rounds toward minus infinity and clamps to the int32 range: 12.7 gives 12, -0.5 gives -1 and
// 1e10 gives 2147483647. The work is done in double because a float cannot hold the int32 maximum
// exactly.
std::int32_t FloorSaturated(float v) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  const double f = std::floor(static_cast<double>(v));
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(f);
}

// Wraps statements in a lambda without captures, which is what lets it convert to Rule's plain
// function pointer. The body may hold several statements, as the duration row does, but no comma
// outside parentheses, since that would split the macro argument.
#define CONFIG_RULE(body)                      \
  [](Particle2DConfig& c, float v, bool pex) { \
    (void)pex;                                 \
    body;                                      \
  }
// Four rows for one colour. Adjacent literals join, so "startcolor" with "red" gives the plist key
// "startcolorred", while pex reads attribute "red" of element "startcolor"; pexName must therefore
// be a string literal.
#define COLOR_RULES(pexName, field)                                    \
  {pexName, "red", pexName "red", CONFIG_RULE(c.field.r = v)},         \
      {pexName, "green", pexName "green", CONFIG_RULE(c.field.g = v)}, \
      {pexName, "blue", pexName "blue", CONFIG_RULE(c.field.b = v)}, { \
    pexName, "alpha", pexName "alpha", CONFIG_RULE(c.field.a = v)      \
  }

// An element with several attributes has one row for each, as gravity does for x and y; plist keys
// are unique across the table. A value with no row is ignored, and one missing from the
// description keeps the config's default. Lifespan is raised to at least 0.01, so 0 becomes 0.01.
// A duration of 0 or less marks the effect as looping, while 2.5 makes it one-shot; the raw number
// is stored in both cases.
const Rule kRules[] = {
    {"sourcepositionvariance", "x", "sourcepositionvariancex", CONFIG_RULE(c.emitterXVariance = v)},
    {"sourcepositionvariance", "y", "sourcepositionvariancey", CONFIG_RULE(c.emitterYVariance = v)},
    {"gravity", "x", "gravityx", CONFIG_RULE(c.gravityX = v)},
    {"gravity", "y", "gravityy", CONFIG_RULE(c.gravityY = pex ? -v : v)},
    {"emittertype", "value", "emittertype", nullptr},  // checked, see ApplyRule
    {"particlelifespan", "value", "particlelifespan", CONFIG_RULE(c.lifespan = AtLeast(v, 0.01f))},
    {"particlelifespanvariance", "value", "particlelifespanvariance", CONFIG_RULE(c.lifespanVariance = v)},
    {"startparticlesize", "value", "startparticlesize", CONFIG_RULE(c.startSize = v)},
    {"startparticlesizevariance", "value", "startparticlesizevariance", CONFIG_RULE(c.startSizeVariance = v)},
    {"finishparticlesize", "value", "finishparticlesize", CONFIG_RULE(c.endSize = v)},
    {"finishparticlesizevariance", "value", "finishparticlesizevariance", CONFIG_RULE(c.endSizeVariance = v)},
    {"angle", "value", "angle", CONFIG_RULE(c.emitAngle = Angle(v, pex))},
    {"anglevariance", "value", "anglevariance", CONFIG_RULE(c.emitAngleVariance = Variance(v))},
    {"rotationstart", "value", "rotationstart", CONFIG_RULE(c.startRotation = Angle(v, pex))},
    {"rotationstartvariance", "value", "rotationstartvariance", CONFIG_RULE(c.startRotationVariance = Variance(v))},
    {"rotationend", "value", "rotationend", CONFIG_RULE(c.endRotation = Angle(v, pex))},
    {"rotationendvariance", "value", "rotationendvariance", CONFIG_RULE(c.endRotationVariance = Variance(v))},
    {"speed", "value", "speed", CONFIG_RULE(c.speed = v)},
    {"speedvariance", "value", "speedvariance", CONFIG_RULE(c.speedVariance = v)},
    {"radialacceleration", "value", "radialacceleration", CONFIG_RULE(c.radialAcceleration = v)},
    {"radialaccelvariance", "value", "radialaccelvariance", CONFIG_RULE(c.radialAccelerationVariance = v)},
    {"tangentialacceleration", "value", "tangentialacceleration", CONFIG_RULE(c.tangentialAcceleration = pex ? -v : v)},
    {"tangentialaccelvariance", "value", "tangentialaccelvariance",
     CONFIG_RULE(c.tangentialAccelerationVariance = pex ? -v : v)},
    {"maxradius", "value", "maxradius", CONFIG_RULE(c.maxRadius = v)},
    {"maxradiusvariance", "value", "maxradiusvariance", CONFIG_RULE(c.maxRadiusVariance = v)},
    {"minradius", "value", "minradius", CONFIG_RULE(c.minRadius = v)},
    {"minradiusvariance", "value", "minradiusvariance", CONFIG_RULE(c.minRadiusVariance = v)},
    {"rotatepersecond", "value", "rotatepersecond", CONFIG_RULE(c.rotatePerSecond = v * kDegToRad)},
    {"rotatepersecondvariance", "value", "rotatepersecondvariance",
     CONFIG_RULE(c.rotatePerSecondVariance = v * kDegToRad)},
    COLOR_RULES("startcolor", startColor),
    COLOR_RULES("startcolorvariance", startColorVariance),
    COLOR_RULES("finishcolor", endColor),
    COLOR_RULES("finishcolorvariance", endColorVariance),
    {"duration", "value", "duration", CONFIG_RULE(c.defaultDuration = v; c.isLooop = v <= 0)},
    {"maxparticles", "value", "maxparticles", CONFIG_RULE(c.maxParticles = FloorSaturated(v))},
};
#undef COLOR_RULES
#undef CONFIG_RULE

// The number is parsed before the rule is looked at, so text that is no number fails in the same
// way for the emitter type as for other values.
void ApplyRule(const Rule& rule, Particle2DConfig& c, const char* text, bool pex, const std::string& where) {
  const float v = Number(text, where);
  if (rule.apply) {
    rule.apply(c, v, pex);
    return;
  }
  // Compared exactly, with no rounding: 0.5 or 2 is refused rather than moved to the nearest type.
  if (v == 0)
    c.emitterType = Particle2DEmitterType::GRAVITY;
  else if (v == 1)
    c.emitterType = Particle2DEmitterType::RADIAL;
  else
    Fail(where + " names emitter type " + std::string(text) + "; only 0 (gravity) and 1 (radial) exist");
}

}  // namespace

// Lower-casing the whole text makes element and attribute names match in any case. Numbers survive
// it, as an exponent's E and e mean the same.
std::shared_ptr<Particle2DConfig> PexConfig::ParsePexConfig(std::string_view pex) {
  CheckSize(pex, "pex");
  std::string text = Lower(pex);
  RestoreDeclarations(text);
  pugi::xml_document doc;
  Load(doc, text, "pex");
  // document_element steps over an XML declaration, comments and a DOCTYPE node to the first real
  // element.
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "particleemitterconfig")
    Fail("the pex description's root element is \"" + std::string(root.name()) + "\", not \"particleemitterconfig\"");
  auto config = std::make_shared<Particle2DConfig>();
  // Direct children only. If an element appears twice, the later one overwrites the earlier.
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    const std::string_view name = e.name();
    // No break after a match, because one element can feed several rows: gravity needs both its x
    // and its y row.
    for (const Rule& rule : kRules) {
      if (name != rule.pexElement) continue;
      const pugi::xml_attribute a = e.attribute(rule.pexAttribute);
      const std::string where = "element \"" + std::string(name) + "\" attribute \"" + rule.pexAttribute + "\"";
      // An element may be left out, but one that is present needs every attribute its rows name:
      // gravity with only x is an error.
      if (!a) Fail("the pex description's " + where + " is missing");
      ApplyRule(rule, *config, a.value(), true, where);
    }
  }
  return config;
}

// The text is parsed in its own case, so the tags plist, dict and key must be lower case; only the
// key names are matched in any case.
std::shared_ptr<Particle2DConfig> PlistConfig::ParsePlistConfig(std::string_view plist) {
  CheckSize(plist, "plist");
  const std::string text(plist);
  pugi::xml_document doc;
  Load(doc, text, "plist");
  const pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) Fail("the plist description has no \"plist/dict\" element");
  auto config = std::make_shared<Particle2DConfig>();
  // Steps through sibling keys of the top dict, so keys inside a nested dict are not visited.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    const std::string name = Lower(key.child_value());
    const Rule* match = nullptr;
    for (const Rule& rule : kRules)
      if (name == rule.plistKey) match = &rule;
    if (!match) continue;
    // Steps over comments and text to the next element. Its tag is not checked: real, integer and
    // string elements are all read by their text.
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    const std::string where = "key \"" + name + "\"";
    if (!value) Fail("the plist description's " + where + " has no value element after it");
    ApplyRule(*match, *config, value.child_value(), false, where + " value");
  }
  return config;
}

// Takes the numeric OpenGL constants: 770 (0x302) gives SrcAlpha and 771 (0x303) OneMinusSrcAlpha.
// Unlike the parsers, it raises nothing for an unknown number.
engine::BlendFactor PexConfig::GetBlendFunc(int value) {
  using engine::BlendFactor;
  switch (value) {
    case 0x300:
      return BlendFactor::SrcColor;
    case 0x301:
      return BlendFactor::OneMinusSrcColor;
    case 0x302:
      return BlendFactor::SrcAlpha;
    case 0x303:
      return BlendFactor::OneMinusSrcAlpha;
    case 0x304:
      return BlendFactor::DstAlpha;
    case 0x305:
      return BlendFactor::OneMinusDstAlpha;
    case 0x306:
      return BlendFactor::DstColor;
    case 0x307:
      return BlendFactor::OneMinusDstColor;
    case 1:
      return BlendFactor::One;
    case 0:
      return BlendFactor::Zero;
    default:
      return BlendFactor::SrcAlpha;
  }
}

std::shared_ptr<ParticleDescriptionAsset> ParticleDescriptionAsset::Read(const std::string& file,
                                                                         std::string_view text) {
  auto asset = std::make_shared<ParticleDescriptionAsset>();
  const std::string lower = Lower(file);
  // The length test must come first: for a name under four characters the unsigned subtraction
  // would wrap and compare would throw. A name with any other extension, or none, is read as
  // plist.
  const bool pex = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pex") == 0;
  try {
    asset->m_Config = pex ? PexConfig::ParsePexConfig(text) : PlistConfig::ParsePlistConfig(text);
  } catch (const engine::InvalidDataException& e) {
    // Nothing is returned on this path, so a caller does not see an asset without its config.
    throw engine::InvalidDataException(file + ": " + e.what());
  }
  // Keeps the text as given, not the lower-cased copy the pex parser works on.
  asset->m_Text = std::string(text);
  const auto slash = file.find_last_of('/');
  // "effects/fire.pex" is named "fire.pex": the folder goes, the extension stays.
  asset->set_name(slash == std::string::npos ? file : file.substr(slash + 1));
  return asset;
}
