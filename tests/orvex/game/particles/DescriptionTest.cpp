// The two description readers: the conversion table, the shared designer files, and bad input.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

#include "engine/base/Exception.h"
#include "orvex/game/particles/ParticleDescription.h"

namespace {

namespace fs = std::filesystem;
// Radians per degree: the cases below state angles in degrees as the files do, and 90 * k is about
// 1.5708.
constexpr float k = 0.017453292f;

// Adds the root element the pex reader insists on, so a case only spells out the elements it is
// about. The text before the body is 46 characters long, which the "cut short" case below relies
// on.
std::string Pex(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n" + body + "</particleEmitterConfig>\n";
}
// The body lands directly in plist/dict, where the reader looks for its key and value pairs. The
// document type line is part of every such text, so the reader has to accept one.
std::string Plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>\n" +
         body + "</dict></plist>\n";
}
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string instead of an error, so a caller that needs the file has to check for that.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One value written in both formats, with the config field it must land in and the result expected
// from each reader. The expected numbers are in the config's units, after any change of sign or
// from degrees to radians.
struct ConversionCase {
  const char* what;
  std::string pex;    // element(s) inside the pex root
  std::string plist;  // key/value pairs inside the plist dict
  // Null stands for startColorVariance.g: a colour channel is a member of a member, which a
  // pointer to a float member of the config cannot name.
  float Particle2DConfig::*field;
  float fromPex;
  float fromPlist;
};

// The formats differ mainly in sign. An angle of 90 becomes -90 degrees from pex but -(360 - 90) =
// -270 from plist, while angle variances are just negated in both. Gravity's y and the tangential
// values are negated from pex and kept from plist; rotatePerSecond only changes to radians.
TEST(ParticleDescription, ConvertsEachValueAsEachFormatDefines) {
  // Not every row checks a value that was written: the last one names no speed at all, so the 100
  // it expects is the config's default, left alone by the unknown names. The zero lifespan must
  // come out as the lower bound of 0.01.
  const ConversionCase cases[] = {
      {"angle 90", "<angle value=\"90\"/>", "<key>angle</key><real>90</real>", &Particle2DConfig::emitAngle, -90 * k,
       -(360 - 90) * k},
      {"angle variance", "<angleVariance value=\"15\"/>", "<key>angleVariance</key><real>15</real>",
       &Particle2DConfig::emitAngleVariance, -15 * k, -15 * k},
      {"rotation start", "<rotationStart value=\"90\"/>", "<key>rotationStart</key><real>90</real>",
       &Particle2DConfig::startRotation, -90 * k, -270 * k},
      {"rotation end variance", "<rotationEndVariance value=\"30\"/>", "<key>rotationEndVariance</key><real>30</real>",
       &Particle2DConfig::endRotationVariance, -30 * k, -30 * k},
      {"gravity y", "<gravity x=\"3\" y=\"-98\"/>", "<key>gravityy</key><real>-98</real>", &Particle2DConfig::gravityY,
       98, -98},
      {"gravity x", "<gravity x=\"3\" y=\"-98\"/>", "<key>gravityx</key><real>3</real>", &Particle2DConfig::gravityX, 3,
       3},
      {"tangential", "<tangentialAcceleration value=\"12\"/>", "<key>tangentialAcceleration</key><real>12</real>",
       &Particle2DConfig::tangentialAcceleration, -12, 12},
      {"tangential variance", "<tangentialAccelVariance value=\"4\"/>",
       "<key>tangentialAccelVariance</key><real>4</real>", &Particle2DConfig::tangentialAccelerationVariance, -4, 4},
      {"rotate per second", "<rotatePerSecond value=\"180\"/>", "<key>rotatePerSecond</key><real>180</real>",
       &Particle2DConfig::rotatePerSecond, 180 * k, 180 * k},
      {"lifespan 0 raised", "<particleLifeSpan value=\"0\"/>", "<key>particleLifespan</key><real>0</real>",
       &Particle2DConfig::lifespan, 0.01f, 0.01f},
      {"mixed-case name", "<FinishParticleSizeVariance value=\"7.5\"/>",
       "<key>FinishParticleSizeVariance</key><real>7.5</real>", &Particle2DConfig::endSizeVariance, 7.5f, 7.5f},
      {"position variance", "<sourcePositionVariance x=\"104.41\" y=\"2\"/>",
       "<key>sourcePositionVariancey</key><real>2</real>", &Particle2DConfig::emitterYVariance, 2, 2},
      {"colour channel", "<startColorVariance red=\"0\" green=\"0.25\" blue=\"0\" alpha=\"0\"/>",
       "<key>startColorVarianceGreen</key><real>0.25</real>", nullptr, 0.25f, 0.25f},
      {"unknown names ignored", "<texture name=\"x.png\" data=\"AAAA\"/><blendFuncSource value=\"770\"/>",
       "<key>textureFileName</key><string>x.png</string><key>blendFuncSource</key><integer>770</integer>",
       &Particle2DConfig::speed, 100, 100},
  };
  // Each row is parsed into a config of its own, so a value from one row cannot hide a missing one
  // in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pex = PexConfig::ParsePexConfig(Pex(c.pex));
    const auto plist = PlistConfig::ParsePlistConfig(Plist(c.plist));
    if (c.field) {
      EXPECT_FLOAT_EQ((*pex).*c.field, c.fromPex);
      EXPECT_FLOAT_EQ((*plist).*c.field, c.fromPlist);
    } else {
      EXPECT_FLOAT_EQ(pex->startColorVariance.g, c.fromPex);
      EXPECT_FLOAT_EQ(plist->startColorVariance.g, c.fromPlist);
    }
  }
}

// The duration is stored as read even when it means looping, so -1 stays -1 beside the loop flag.
// maxParticles goes down to the next whole number and is then held within the range of int.
TEST(ParticleDescription, DurationLoopsAtOrBelowZeroAndMaxParticlesRoundsDown) {
  struct Case {
    const char* text;
    bool loops;
    float duration;
  } durations[] = {{"-1", true, -1}, {"0", true, 0}, {"2", false, 2}};
  for (const auto& d : durations) {
    const auto c = PexConfig::ParsePexConfig(Pex(std::string("<duration value=\"") + d.text + "\"/>"));
    EXPECT_EQ(c->isLooop, d.loops) << d.text;
    EXPECT_FLOAT_EQ(c->defaultDuration, d.duration) << d.text;
    const auto p = PlistConfig::ParsePlistConfig(Plist(std::string("<key>duration</key><real>") + d.text + "</real>"));
    EXPECT_EQ(p->isLooop, d.loops) << d.text;
  }
  struct Max {
    const char* text;
    // Rounding down differs from a plain cast below zero: -3.5 gives -4, not -3. 1e40 is beyond
    // even a float's range and must end at the int limits. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    int expected;
  } maxes[] = {{"20.9", 20}, {"20000", 20000}, {"-3.5", -4}, {"1e40", 2147483647}, {"-1e40", -2147483647 - 1}};
  for (const auto& m : maxes)
    EXPECT_EQ(PexConfig::ParsePexConfig(Pex(std::string("<maxParticles value=\"") + m.text + "\"/>"))->maxParticles,
              m.expected)
        << m.text;
  EXPECT_EQ(PexConfig::ParsePexConfig(Pex("<emitterType value=\"1\"/>"))->emitterType, Particle2DEmitterType::RADIAL);
}

// The numbers are OpenGL's blend constants, which the files hold in decimal: the 770 in the table
// further up is 0x302, source alpha. Values without a factor of their own, here 0x308 and -1, fall
// back to SrcAlpha instead of raising.
TEST(ParticleDescription, MapsBlendConstantsOntoTheRenderersFactors) {
  using engine::BlendFactor;
  const std::pair<int, BlendFactor> table[] = {{0x300, BlendFactor::SrcColor}, {0x301, BlendFactor::OneMinusSrcColor},
                                               {0x302, BlendFactor::SrcAlpha}, {0x303, BlendFactor::OneMinusSrcAlpha},
                                               {0x304, BlendFactor::DstAlpha}, {0x305, BlendFactor::OneMinusDstAlpha},
                                               {0x306, BlendFactor::DstColor}, {0x307, BlendFactor::OneMinusDstColor},
                                               {1, BlendFactor::One},          {0, BlendFactor::Zero},
                                               {0x308, BlendFactor::SrcAlpha}, {-1, BlendFactor::SrcAlpha}};
  for (const auto& [value, factor] : table) EXPECT_EQ(PexConfig::GetBlendFunc(value), factor) << value;
}

TEST(ParticleDescription, RefusesBadInputWithAClearReason) {
  // Each level repeats the one before four times, so lol3 stands for 4 * 4 = 16 copies of "lol".
  // Expanded or not, that is no number, and the speed value is refused as such.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;\">]><particleEmitterConfig><speed value=\"&lol3;\"/>"
      "</particleEmitterConfig>";
  // The entity points at a file outside the document. The document type itself is accepted; the
  // refusal comes when the value of speed is read.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plist><dict>"
      "<key>speed</key><real>&x;</real></dict></plist>";
  // Cutting at 60 characters ends the text right after the opening quote of speed's value, so the
  // XML is not well formed. The nested plist entity would read 111 if expanded, a valid number, so
  // its refusal shows that it is not. The five MiB are blanks inside a valid root, which leaves
  // the size, 5242880 against a limit of 4194304, as the only reason to refuse.
  struct Case {
    const char* what;
    bool pex;
    std::string text;
    // Only a part of the message, so the wording around it may change without breaking the case.
    const char* reason;
  } cases[] = {
      {"not XML", true, "speed = 3", "not XML"},
      {"cut short", true, Pex("<speed value=\"3\"/>").substr(0, 60), "not XML"},
      {"wrong root", true, "<emitter><speed value=\"3\"/></emitter>", "root element"},
      {"nested entities", true, laughs, "not a decimal number"},
      {"nested entities in a plist", false,
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"1\"><!ENTITY b \"&a;&a;&a;\">]><plist><dict>"
       "<key>speed</key><real>&b;</real></dict></plist>",
       "not a decimal number"},
      {"external entity", false, external, "not a decimal number"},
      {"word as value", true, Pex("<speed value=\"fast\"/>"), "element \"speed\" attribute \"value\" is not a decimal"},
      {"missing attribute", true, Pex("<gravity x=\"1\"/>"), "element \"gravity\" attribute \"y\" is missing"},
      {"plist key at the end", false, Plist("<key>speed</key>"), "key \"speed\" has no value element"},
      {"plist without dict", false, "<plist><array/></plist>", "plist/dict"},
      {"emitter type 7", true, Pex("<emitterType value=\"7\"/>"), "emitter type 7"},
      {"five MiB", true, Pex(std::string(5u << 20, ' ')), "at most 4194304"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      if (c.pex)
        PexConfig::ParsePexConfig(c.text);
      else
        PlistConfig::ParsePlistConfig(c.text);
      // Reached only when the reader returned normally. An exception of another type is not caught
      // here and fails the test as well, so the type is checked along with the text.
      ADD_FAILURE() << "accepted";
    } catch (const engine::InvalidDataException& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // The description asset names its file.
  try {
    // The root element is wrong, so the reader raises, and the asset has to put the path and a
    // colon in front of the reason.
    ParticleDescriptionAsset::Read("Effects/bad.pex", "<nope/>");
    ADD_FAILURE() << "accepted";
  } catch (const engine::InvalidDataException& e) {
    EXPECT_NE(std::string(e.what()).find("Effects/bad.pex: "), std::string::npos) << e.what();
  }
}

// The designer's files, checked value by value against their own text.
TEST(ParticleDescription, ReadsTheSharedDesignerFiles) {
  const fs::path dir = fs::path(ORVEX_SHARED_DATA) / "particles";
  // The shared data may be absent on a machine, and the test is then reported as skipped rather
  // than failed.
  if (!fs::exists(dir)) GTEST_SKIP() << "shared particle descriptions not found at " << dir;
  int files = 0;
  for (const char* name : {"drugs.pex", "fire.pex", "jellyfish.pex", "sun.pex"}) {
    SCOPED_TRACE(name);
    const std::string text = Read(dir / name);
    ASSERT_FALSE(text.empty());
    const auto c = PexConfig::ParsePexConfig(text);
    ++files;
    // Pull each element's first attribute straight out of the text.
    auto attr = [&](const std::string& element, const std::string& attribute) {
      // The white space after the name keeps "speed" from matching "speedVariance", and [^>]*
      // keeps the search inside one tag. Case is ignored because names such as
      // FinishParticleSizeVariance vary in their capitals.
      const std::regex re("<" + element + "\\s[^>]*\\b" + attribute + "=\"([^\"]*)\"", std::regex::icase);
      std::smatch m;
      // ASSERT_TRUE cannot be used in a lambda that returns a float. When nothing matches, the
      // expectation names the element, and std::stof then throws on the empty group and ends the
      // test.
      EXPECT_TRUE(std::regex_search(text, m, re)) << element;
      return std::stof(m[1].str());
    };
    EXPECT_FLOAT_EQ(c->speed, attr("speed", "value"));
    // The same lower bound as in the reader, so a file with a lifespan of 0 would still compare
    // equal.
    EXPECT_FLOAT_EQ(c->lifespan, std::max(0.01f, attr("particleLifeSpan", "value")));
    // The minus signs here and below are the pex conversions from the table above, applied to the
    // number as it stands in the file.
    EXPECT_FLOAT_EQ(c->emitAngle, -attr("angle", "value") * k);
    EXPECT_FLOAT_EQ(c->gravityY, -attr("gravity", "y"));
    EXPECT_FLOAT_EQ(c->tangentialAcceleration, -attr("tangentialAcceleration", "value"));
    EXPECT_FLOAT_EQ(c->startColor.g, attr("startColor", "green"));
    EXPECT_FLOAT_EQ(c->endColorVariance.a, attr("finishColorVariance", "alpha"));
    EXPECT_FLOAT_EQ(c->endSizeVariance, attr("FinishParticleSizeVariance", "value"));
    // Uses floor before the cast, as a cast alone would round a negative value towards zero.
    EXPECT_EQ(c->maxParticles, static_cast<int>(std::floor(attr("maxParticles", "value"))));
    // The enumerators must keep the numbers the files use, since the reader's result is compared
    // with the file's value directly.
    EXPECT_EQ(static_cast<int>(c->emitterType), static_cast<int>(attr("emitterType", "value")));
    EXPECT_EQ(c->isLooop, attr("duration", "value") <= 0);
    EXPECT_FLOAT_EQ(c->rotatePerSecond, attr("rotatePerSecond", "value") * k);
  }
  EXPECT_EQ(files, 4);
}

// Our own plist holds fire's numbers: the result equals fire's pex config but for the documented
// differences (angles from 360, gravity's y and the tangential sign as read).
TEST(ParticleDescription, APlistWithFiresValuesMatchesFiresPexConfig) {
  const fs::path fire = fs::path(ORVEX_SHARED_DATA) / "particles" / "fire.pex";
  if (!fs::exists(fire)) GTEST_SKIP() << "shared particle descriptions not found at " << fire.parent_path();
  const auto pex = PexConfig::ParsePexConfig(Read(fire));
  const auto plist = PlistConfig::ParsePlistConfig(Read(fs::path(ORVEX_TEST_DIR) / "fixtures" / "fire.plist"));
  // Fields both readers convert alike, so they can be compared without correction.
  // emitAngleVariance belongs here although emitAngle does not: its sign changes in both formats,
  // and the 360 plays no part in it.
  const float Particle2DConfig::*same[] = {&Particle2DConfig::emitterXVariance,
                                           &Particle2DConfig::emitterYVariance,
                                           &Particle2DConfig::lifespan,
                                           &Particle2DConfig::lifespanVariance,
                                           &Particle2DConfig::startSize,
                                           &Particle2DConfig::startSizeVariance,
                                           &Particle2DConfig::endSize,
                                           &Particle2DConfig::endSizeVariance,
                                           &Particle2DConfig::emitAngleVariance,
                                           &Particle2DConfig::speed,
                                           &Particle2DConfig::speedVariance,
                                           &Particle2DConfig::gravityX,
                                           &Particle2DConfig::radialAcceleration,
                                           &Particle2DConfig::maxRadius,
                                           &Particle2DConfig::minRadius,
                                           &Particle2DConfig::rotatePerSecond,
                                           &Particle2DConfig::defaultDuration};
  for (auto f : same) EXPECT_FLOAT_EQ((*plist).*f, (*pex).*f);
  EXPECT_EQ(plist->maxParticles, pex->maxParticles);
  EXPECT_EQ(plist->isLooop, pex->isLooop);
  EXPECT_EQ(plist->emitterType, pex->emitterType);
  EXPECT_EQ(plist->startColor, pex->startColor);
  EXPECT_EQ(plist->endColor, pex->endColor);
  // For an angle a, pex gives -a * k and plist -(360 - a) * k, which is -360 * k minus the pex
  // result. With a = 270 that is -270 and -90 degrees, and -360 + 270 = -90. The tolerance covers
  // the float rounding of the two routes.
  EXPECT_NEAR(plist->emitAngle, -360 * k - pex->emitAngle, 1e-4);
  EXPECT_FLOAT_EQ(plist->gravityY, -pex->gravityY);
  EXPECT_FLOAT_EQ(plist->tangentialAcceleration, -pex->tangentialAcceleration);
}

}  // namespace
