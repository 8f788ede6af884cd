/*
 * Checks how raw card bytes become UTF-8 text, how control characters are made visible, and how a
 * title of 80 bytes goes through the conversion. Bytes that form valid UTF-8 stay as they are;
 * otherwise the whole text is read as Latin-1, one character per byte. A character left incomplete
 * at the end is dropped only where the caller says that the field may have cut it.
 */
#include "export/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

#include "export/basin_results.h"

namespace df {
namespace {

struct Utf8Case {
  const char* what;
  std::string bytes;
  // True if the bytes end where a field ends, so that the last character may be incomplete.
  bool cut;
  std::string text;
};

// A cut is accepted only if all before it is valid UTF-8: in "\xE9t\xE9 \xC3" the first byte
// already fails, so the final C3 is kept as a Latin-1 character.
TEST(Utf8Text, KeepsUtf8DropsACutCharacterAndReadsTheRestAsLatin1) {
  const Utf8Case cases[] = {
      {"ASCII", "KAWA RIVER", false, "KAWA RIVER"},
      {"UTF-8 of two, three and four bytes", "R\xC3\xADo \xE2\x80\x93 \xF0\x9F\x8C\x8A", false,
       "R\xC3\xADo \xE2\x80\x93 \xF0\x9F\x8C\x8A"},
      {"a two-byte character cut after its first byte", "CA\xC3", true, "CA"},
      {"a three-byte character cut after two", "A\xE2\x80", true, "A"},
      {"a four-byte character cut after three", "A\xF0\x9F\x8C", true, "A"},
      {"the same bytes where no field ends are Latin-1", "CA\xC3", false, "CA\xC3\x83"},
      {"Latin-1", "Stra\xDF" "e am W\xF6rthsee", false, "Stra\xC3\x9F" "e am W\xC3\xB6rthsee"},
      {"Latin-1 whose last byte begins a UTF-8 character", "\xE9t\xE9 \xC3", true,
       "\xC3\xA9t\xC3\xA9 \xC3\x83"},
      {"a lead byte followed by a blank", "\xC3 A", true, "\xC3\x83 A"},
      {"an overlong form", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"a lone continuation byte", "A\x80", true, "A\xC2\x80"},
      {"nothing", "", true, ""},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(utf8_text(c.bytes, c.cut), c.text) << c.what;
}

TEST(DrawableText, ShowsControlCharactersAsQueryMarks) {
  // The literal is split because a hex escape takes in every hex digit after it, and C is one.
  EXPECT_EQ(drawable_text("A\tB\x7f" "C"), "A?B?C");
  // The two bytes C2 85 give one mark, so characters are replaced, not bytes.
  EXPECT_EQ(drawable_text("\xC2\x85" "x\xC2\xA0" "y"), "?x\xC2\xA0y");  // NEL; no-break space
  EXPECT_EQ(drawable_text("R\xC3\xADo"), "R\xC3\xADo");
}

Title title_of(const std::string& bytes) {
  Title t;
  // Words count from 1 and hold four bytes each: byte 79 goes to word 20, place 3. Short text is
  // padded with blanks.
  for (std::size_t k = 0; k < 80; ++k) t(k / 4 + 1).c[k % 4] = k < bytes.size() ? bytes[k] : ' ';
  return t;
}

TEST(TitleText, IsUtf8WhateverTheCardHolds) {
  // 79 bytes of "RÍO " and the first byte of an Í in byte 80.
  std::string cut;
  while (cut.size() + 5 <= 79) cut += "R\xC3\x8DO ";
  // The loop stops at 75 bytes, as five more would pass 79; four X fill the rest, so the lead byte
  // added next is the 80th.
  cut.resize(79, 'X');
  const std::string whole_part = cut;
  cut += '\xC3';
  ASSERT_EQ(cut.size(), 80u);
  EXPECT_EQ(title_text(title_of(cut)), whole_part);
  // The blanks at both ends go, with the padding from title_of.
  EXPECT_EQ(title_text(title_of("  W\xF6RTHSEE  ")), "W\xC3\xB6RTHSEE");
  EXPECT_EQ(title_text(title_of(" R\xC3\x8DO ")), "R\xC3\x8DO");
}

}  // namespace
}  // namespace df
