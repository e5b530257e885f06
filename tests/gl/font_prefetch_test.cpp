// The title font made ahead on a thread of its own: what the calls then
// give, and the errors they raise, are what they give and raise without
// it. Each test compares against a child process forked before anything
// was prefetched, which makes the same calls from empty caches.
#include "host/font/font_prefetch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/font/outline_font.h"
#include "render/mFont.h"
#include "world/first_view.h"

namespace {

using host::GLYPHMETRICSFLOAT;
using host::font::AwaitFontPrefetch;
using host::font::OutlineGlyph;
using host::font::OutlineMetrics;
using host::font::PrefetchFont;
using host::font::TessellatedGlyphs;

constexpr float kDeviation = 0.0f, kExtrusion = 0.2f;

// The records of codes 0 to 254 and the solids of the title's codes, as
// bytes, or the box text of the error the calls raised.
std::string WhatTheCallsGive() {
  const host::FontRequest font = mFont::TitleFont();
  try {
    std::vector<GLYPHMETRICSFLOAT> records(255);
    if (OutlineMetrics(font, 0, 255, records.data()) != 1) return "refused";
    std::string bytes(reinterpret_cast<const char*>(records.data()),
                      records.size() * sizeof records[0]);
    for (const char c : std::string(FirstView::kTitleText)) {
      const auto mesh = OutlineGlyph(font, static_cast<std::uint8_t>(c), kDeviation, kExtrusion);
      bytes.append(reinterpret_cast<const char*>(&mesh.metrics), sizeof mesh.metrics);
      bytes.append(reinterpret_cast<const char*>(mesh.normalsAndPositions.data()),
                   mesh.normalsAndPositions.size() * sizeof(float));
    }
    return bytes;
  } catch (const base::RuntimeError& e) {
    return "error: " + e.BoxText();
  }
}

// WhatTheCallsGive() in a child forked now, from the caches as they are.
std::string FromAFreshChild() {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    const std::string bytes = WhatTheCallsGive();
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(out[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(out[1]);
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? bytes : "the child failed";
}

void PrefetchTheTitle() {
  PrefetchFont(mFont::TitleFont(), mFont::ToAnsi(FirstView::kTitleText), kDeviation, kExtrusion);
}

TEST(FontPrefetch, TheCallsGiveWhatTheyGiveWithoutIt) {
  ASSERT_EQ(TessellatedGlyphs(), 0u);
  const std::string fresh = FromAFreshChild();
  ASSERT_EQ(fresh.rfind("error", 0), std::string::npos) << fresh;

  PrefetchTheTitle();
  AwaitFontPrefetch();
  // Done ahead: the title's eight different letters, and nothing else.
  EXPECT_EQ(TessellatedGlyphs(), 8u);
  const std::string prefetched = WhatTheCallsGive();
  EXPECT_EQ(TessellatedGlyphs(), 8u) << "the calls use what was made ahead";
  ASSERT_EQ(prefetched.size(), fresh.size());
  EXPECT_TRUE(prefetched == fresh) << "the same records and solids, byte for byte";
}

TEST(FontPrefetch, CallsWhileItRunsWaitForItAndGetTheSame) {
  const std::string fresh = FromAFreshChild();
  PrefetchTheTitle();
  // No wait: the calls themselves must not meet a half-filled cache.
  EXPECT_TRUE(WhatTheCallsGive() == fresh);
  EXPECT_EQ(TessellatedGlyphs(), 8u);
}

TEST(FontPrefetchWithoutFonts, AFailureLeavesNothingAndTheCallsRaiseAsWithout) {
  // A font configuration that lists no font directory at all.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quorvale-prefetch-nofonts-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto conf = dir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                      << "</cachedir></fontconfig>\n";
  setenv("FONTCONFIG_FILE", conf.string().c_str(), 1);

  const std::string fresh = FromAFreshChild();
  EXPECT_EQ(fresh.rfind("error: ", 0), 0u) << "no font, so the calls raise";
  EXPECT_NE(fresh.find("\"Verdana\" bold"), std::string::npos) << fresh;

  PrefetchTheTitle();
  AwaitFontPrefetch();
  EXPECT_EQ(TessellatedGlyphs(), 0u);
  EXPECT_EQ(WhatTheCallsGive(), fresh) << "the same error, raised by the call itself";
  // And again: nothing of the failure was kept to answer from.
  EXPECT_EQ(WhatTheCallsGive(), fresh);
  std::filesystem::remove_all(dir);
}

}  // namespace
