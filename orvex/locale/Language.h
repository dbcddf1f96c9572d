/*
 * Expands one list of names and codes twice: into a named constant for each language, and into an
 * array that can be walked in the same order. An entry added to the list therefore appears in
 * both, and the check at the end stops the build until the expected count is changed with it.
 */
#pragma once
// Orvex::Language: the language codes scripts and components name languages by, one read-only
// field per language, in field order. The codes are the ones the game's files use, which are not
// all ISO 639-1: Punjabi is "ma", Hebrew "iw", Javanese "jw", Filipino "tl".
#include <array>
#include <string_view>

// X(name, code) for every language, in field order.
#define ORVEX_LANGUAGES(X)       \
  X(Afrikaans, "af")             \
  X(Albanian, "sq")              \
  X(Arabic, "ar")                \
  X(Armenian, "hy")              \
  X(Azerbaijani, "az")           \
  X(Basque, "eu")                \
  X(Belarusian, "be")            \
  X(Bengali, "bn")               \
  X(Bosnian, "bs")               \
  X(Bulgarian, "bg")             \
  X(Catalan, "ca")               \
  X(Cebuano, "ceb")              \
  X(Chichewa, "ny")              \
  X(ChineseSimplified, "zh-CN")  \
  X(ChineseTraditional, "zh-TW") \
  X(Croatian, "hr")              \
  X(Czech, "cs")                 \
  X(Danish, "da")                \
  X(Dutch, "nl")                 \
  X(English, "en")               \
  X(Esperanto, "eo")             \
  X(Estonian, "et")              \
  X(Filipino, "tl")              \
  X(Finnish, "fi")               \
  X(French, "fr")                \
  X(Galician, "gl")              \
  X(Georgian, "ka")              \
  X(German, "de")                \
  X(Greek, "el")                 \
  X(Gujarati, "gu")              \
  X(HaitianCreole, "ht")         \
  X(Hausa, "ha")                 \
  X(Hebrew, "iw")                \
  X(Hindi, "hi")                 \
  X(Hmong, "hmn")                \
  X(Hungarian, "hu")             \
  X(Icelandic, "is")             \
  X(Igbo, "ig")                  \
  X(Indonesian, "id")            \
  X(Irish, "ga")                 \
  X(Italian, "it")               \
  X(Japanese, "ja")              \
  X(Javanese, "jw")              \
  X(Kannada, "kn")               \
  X(Kazakh, "kk")                \
  X(Khmer, "km")                 \
  X(Korean, "ko")                \
  X(Lao, "lo")                   \
  X(Latin, "la")                 \
  X(Latvian, "lv")               \
  X(Lithuanian, "lt")            \
  X(Macedonian, "mk")            \
  X(Malagasy, "mg")              \
  X(Malay, "ms")                 \
  X(Malayalam, "ml")             \
  X(Maltese, "mt")               \
  X(Maori, "mi")                 \
  X(Marathi, "mr")               \
  X(Mongolian, "mn")             \
  X(Myanmar, "my")               \
  X(Nepali, "ne")                \
  X(Norwegian, "no")             \
  X(Persian, "fa")               \
  X(Polish, "pl")                \
  X(Portuguese, "pt")            \
  X(Punjabi, "ma")               \
  X(Romanian, "ro")              \
  X(Russian, "ru")               \
  X(Serbian, "sr")               \
  X(Sesotho, "st")               \
  X(Sinhala, "si")               \
  X(Slovak, "sk")                \
  X(Slovenian, "sl")             \
  X(Somali, "so")                \
  X(Spanish, "es")               \
  X(Sudanese, "su")              \
  X(Swahili, "sw")               \
  X(Swedish, "sv")               \
  X(Tajik, "tg")                 \
  X(Tamil, "ta")                 \
  X(Telugu, "te")                \
  X(Thai, "th")                  \
  X(Turkish, "tr")               \
  X(Ukrainian, "uk")             \
  X(Urdu, "ur")                  \
  X(Uzbek, "uz")                 \
  X(Vietnamese, "vi")            \
  X(Welsh, "cy")                 \
  X(Yiddish, "yi")               \
  X(Yoruba, "yo")                \
  X(Zulu, "zu")

namespace Orvex {

// Used as a namespace of constants, all of them usable at compile time.
struct Language {
  // No instance can be made, since there is no per-object state.
  Language() = delete;
// X(English, "en") becomes a constant English holding "en". The constants are plain C strings, so
// == between two of them compares addresses; compare through std::string_view to compare the text.
#define ORVEX_LANGUAGE_FIELD(name, code) static constexpr const char* name = code;
  ORVEX_LANGUAGES(ORVEX_LANGUAGE_FIELD)
#undef ORVEX_LANGUAGE_FIELD

  struct Entry {
    // The identifier as spelled in the list, without spaces: "ChineseSimplified".
    std::string_view name;
    // Matched text may hold a region or three letters, as in "zh-CN" and "ceb", so do not assume a
    // length of two.
    std::string_view code;
  };
// #name turns the identifier into text. Both views refer to string literals, which live as long as
// the program.
#define ORVEX_LANGUAGE_ENTRY(name, code) Entry{#name, code},
  // The element type and size are deduced from the entries, and the trailing comma the macro
  // leaves is allowed here. Positions follow the list: all[0] is Afrikaans, all[19] English and
  // all[90] Zulu, so inserting a language in the middle shifts each index after it.
  static constexpr std::array all{ORVEX_LANGUAGES(ORVEX_LANGUAGE_ENTRY)};
#undef ORVEX_LANGUAGE_ENTRY
};

// Catches an entry lost or added by accident; it checks the count only, not the codes or their
// order.
static_assert(Language::all.size() == 91);

}  // namespace Orvex
