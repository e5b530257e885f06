// Text to bytes of the ANSI code page (Windows-1252), and the code page as
// the glyph builder reads it back.
#include <gtest/gtest.h>

#include <string>

#include "host/font/outline_font.h"
#include "render/mFont.h"

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(FontAnsi, CharactersBecomeTheirWindows1252Bytes) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"Quorvale", "Quorvale"},
      {"", ""},
      {Utf8(0x20AC), "\x80"},                   // euro sign
      {Utf8(0x2122), "\x99"},                   // trade mark
      {Utf8(0x0178), "\x9F"},                   // Y with diaeresis
      {Utf8(0x00E9) + "t" + Utf8(0x00E9), "\xE9t\xE9"},  // Latin-1 range as is
      {Utf8(0x00FF), "\xFF"},                   // code 255
      {Utf8(0x00A0), "\xA0"},
      {Utf8(0x0080), "?"},  // a C1 control the code page puts the euro over
      {Utf8(0x0081), "\x81"},  // an undefined byte keeps its own value
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(mFont::ToAnsi(c.text), c.bytes) << c.text;
}

TEST(FontAnsi, WhatHasNoByteBecomesOneQuestionMarkPerCharacter) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {Utf8(0x03A9), "?"},                 // Greek capital omega
      {Utf8(0x4E2D) + "x", "?x"},          // a CJK character
      {Utf8(0x1F600), "?"},                // outside the basic plane: still one
      {"a\xFF" "b", "a?b"},                // a byte UTF-8 never uses
      {"\x80z", "?z"},                     // a stray continuation byte
      {"\xE2\x82" "z", "?z"},              // cut short: decoding resumes at z
      {"\xC0\xAF", "?"},                   // overlong form of "/"
      {"\xED\xA0\x80", "?"},               // a UTF-16 surrogate
      {"\xE2\x82", "?"},                   // cut short by the end
  };
  for (const auto& c : cases) EXPECT_EQ(mFont::ToAnsi(c.text), c.bytes) << c.text;
}

TEST(FontAnsi, EveryByteSurvivesTheRoundTripThroughUnicode) {
  // The text side and the glyph side must read the code page alike, or a
  // character would be drawn with another one's outline.
  for (int b = 0; b < 256; ++b) {
    const char32_t c = host::font::Cp1252ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(mFont::ToAnsi(Utf8(c)), std::string(1, static_cast<char>(b))) << b;
  }
  EXPECT_EQ(host::font::Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(host::font::Cp1252ToUnicode(0x41), U'A');
  EXPECT_EQ(host::font::Cp1252ToUnicode(0xE9), U'\u00E9');
}

}  // namespace
