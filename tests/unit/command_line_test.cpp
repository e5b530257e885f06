// The command line: what each set of arguments asks for, the folder chosen
// from it and the launcher's default, and how outside words are shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/fake_host.h"

namespace {

using app::Action;

// Feeds tables of inputs to the command-line functions and compares whole results, so a new case
// is usually one more row. The parsing rows fix the action, the folder and whether an error text
// exists; later tests build a CommandLine by hand and set just its folder, which keeps folder
// choice and entry independent of parsing. Entering a folder goes through a fake host that records
// each request, so the tests can check which folder was asked for, and with what result, without
// changing the real working directory.
struct ParseCase {
  std::vector<std::string> args;
  Action action;
  // No folder and an empty folder are different results: no arguments give nullopt, while a single
  // "" argument gives an engaged optional holding "".
  std::optional<std::string> folder;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheActionAndTheFolder) {
  const ParseCase& c = GetParam();
  const app::CommandLine line = app::ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  // Rows that end in an error or in Version expect nullopt even when a folder word came first, as
  // in {"a", "b"} or {"w", "--version"}, so a folder already read must not leak into the result.
  EXPECT_EQ(line.folder, c.folder);
  // Checks both directions at once: a usage error must carry a text, and any other action must
  // leave it empty.
  EXPECT_EQ(line.error.empty(), c.action != Action::UsageError) << line.error;
}

// Words are read left to right and the first decisive one settles the result: "--help" before
// "--bogus" is Help, but "--bogus" before "--help" is an error. "--" changes how later words are
// read, not how many folders are allowed, so "a", "--", "b" still fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{{}, Action::Play, std::nullopt},
        ParseCase{{"myworld"}, Action::Play, "myworld"},
        ParseCase{{"/abs/world"}, Action::Play, "/abs/world"},
        ParseCase{{"--help"}, Action::Help, std::nullopt},
        ParseCase{{"-h"}, Action::Help, std::nullopt},
        ParseCase{{"--version"}, Action::Version, std::nullopt},
        // The first of --help and --version acts; what follows is not read.
        ParseCase{{"--help", "--bogus"}, Action::Help, std::nullopt},
        ParseCase{{"--version", "--help"}, Action::Version, std::nullopt},
        ParseCase{{"w", "--version"}, Action::Version, std::nullopt},
        ParseCase{{"--check"}, Action::Check, std::nullopt},
        ParseCase{{"--check", "w"}, Action::Check, "w"},
        ParseCase{{"w", "--check"}, Action::Check, "w"},
        ParseCase{{"--check", "--check"}, Action::Check, std::nullopt},
        // "--" ends the options: a folder may then start with "-".
        ParseCase{{"--", "-odd"}, Action::Play, "-odd"},
        ParseCase{{"--", "--help"}, Action::Play, "--help"},
        ParseCase{{"--check", "--", "--check"}, Action::Check, "--check"},
        ParseCase{{"--"}, Action::Play, std::nullopt},
        // A lone "-" is a name, as it is to every getopt program.
        ParseCase{{"-"}, Action::Play, "-"},
        ParseCase{{""}, Action::Play, ""},
        // Errors: unknown options, options with values, a second folder.
        ParseCase{{"--bogus"}, Action::UsageError, std::nullopt},
        ParseCase{{"-x"}, Action::UsageError, std::nullopt},
        ParseCase{{"--check=w"}, Action::UsageError, std::nullopt},
        ParseCase{{"--HELP"}, Action::UsageError, std::nullopt},
        ParseCase{{"--bogus", "--help"}, Action::UsageError, std::nullopt},
        ParseCase{{"a", "b"}, Action::UsageError, std::nullopt},
        ParseCase{{"--check", "a", "--", "b"}, Action::UsageError, std::nullopt}));

TEST(CommandLineErrors, NameTheWordThatWasWrong) {
  EXPECT_EQ(app::ParseCommandLine({"--bogus"}).error, "unknown option '--bogus'");
  // The surplus word is named first and the folder already accepted second.
  EXPECT_EQ(app::ParseCommandLine({"a", "b"}).error, "one folder at most, but 'b' follows 'a'");
}

TEST(CommandLineErrors, AHugeUnknownOptionIsShownShortened) {
  // The option is 100002 bytes long, so a message under 100 bytes containing "..." can't have
  // copied it whole.
  const std::string huge = "--" + std::string(100000, 'x');
  const std::string error = app::ParseCommandLine({huge}).error;
  EXPECT_LT(error.size(), 100u) << error;
  EXPECT_NE(error.find("..."), std::string::npos) << error;
}

struct QuoteCase {
  std::string text;
  // Counts bytes of the text itself; the quotes and the "..." come on top. With limit 6, "abcdef"
  // is shown whole and "abcdefg" becomes six letters plus the dots.
  std::size_t limit;
  std::string shown;
};

class QuotedTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTest, ShowsOutsideTextSafely) {
  EXPECT_EQ(app::Quoted(GetParam().text, GetParam().limit), GetParam().shown);
}

// In the last two rows "é" fills bytes 3 and 4. Limit 3 would cut between them, so the text backs
// up to "ab"; limit 4 keeps the whole character.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedTest,
    ::testing::Values(QuoteCase{"world", 60, "'world'"}, QuoteCase{"", 60, "''"},
                      QuoteCase{"abcdef", 6, "'abcdef'"}, QuoteCase{"abcdefg", 6, "'abcdef...'"},
                      // Control characters (an escape sequence, a line break) are not passed on.
                      QuoteCase{"a\x1b[2Jb\nc", 60, "'a?[2Jb?c'"},
                      QuoteCase{std::string("a\x7f", 2), 60, "'a?'"},
                      // A cut never splits a UTF-8 sequence ("é" is two bytes).
                      QuoteCase{"ab\xc3\xa9zz", 3, "'ab...'"},
                      QuoteCase{"ab\xc3\xa9zz", 4, "'ab\xc3\xa9...'"}));

struct FolderCase {
  std::optional<std::string> named;
  // Null and "" both mean that there is no default, and with no named folder either, nothing is
  // chosen.
  const char* defaultFolder;
  std::optional<std::string> chosen;
};

class ChosenFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ChosenFolderTest, PrefersTheNamedFolderOverTheDefault) {
  app::CommandLine line;
  line.folder = GetParam().named;
  EXPECT_EQ(app::ChosenFolder(line, GetParam().defaultFolder), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenFolderTest,
    ::testing::Values(FolderCase{std::nullopt, nullptr, std::nullopt},
                      FolderCase{std::nullopt, "", std::nullopt},
                      FolderCase{std::nullopt, "/usr/share/games/quorvale", "/usr/share/games/quorvale"},
                      FolderCase{"mine", "/usr/share/games/quorvale", "mine"},
                      FolderCase{"mine", nullptr, "mine"}));

struct EnterCase {
  std::optional<std::string> named;
  const char* defaultFolder;
  std::vector<std::string> chDirs;  // what the host is asked to enter
};

class EnterChosenFolderTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterChosenFolderTest, EntersTheChosenFolderThroughTheHost) {
  // A new fake for each row, so the recorded calls belong to that row alone.
  testing_support::ScopedFakeHost host;
  app::CommandLine line;
  line.folder = GetParam().named;
  std::string message = "untouched";
  // Having no folder to enter counts as success: the first two rows expect true with an empty call
  // list.
  EXPECT_TRUE(app::EnterChosenFolder(line, GetParam().defaultFolder, message));
  EXPECT_EQ(host.fake.calls, GetParam().chDirs);
  // The message is written on failure only; a caller's earlier text survives success.
  EXPECT_EQ(message, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterChosenFolderTest,
    ::testing::Values(EnterCase{std::nullopt, nullptr, {}}, EnterCase{std::nullopt, "", {}},
                      EnterCase{std::nullopt, "/usr/share/games/quorvale",
                                {"ChDir(/usr/share/games/quorvale)"}},
                      EnterCase{"mine", "/usr/share/games/quorvale", {"ChDir(mine)"}},
                      EnterCase{"-odd", nullptr, {"ChDir(-odd)"}}));

TEST(EnterChosenFolder, AFolderThatCannotBeEnteredIsNamedShortenedWithTheSystemsReason) {
  testing_support::ScopedFakeHost host;
  // Longer than the 60 bytes the message shows, so this case tells the shortened display name
  // apart from the full name that must reach the host.
  const std::string longName(200, 'w');
  host.fake.folderFailures = {{"missing", "No such file or directory"},
                              {longName, "Not a directory"}};
  struct Case {
    std::string folder;
    std::string message;
  };
  // Both cases share one host, so its call list grows across the loop and is checked once
  // afterwards, in order.
  for (const Case& c :
       {Case{"missing", "quorvale: cannot enter the folder 'missing': No such file or directory"},
        Case{longName, "quorvale: cannot enter the folder '" + std::string(60, 'w') +
                           "...': Not a directory"}}) {
    app::CommandLine line;
    line.folder = c.folder;
    std::string message;
    // A usable default is passed on purpose, to show that failing to enter the named folder does
    // not fall back to it.
    EXPECT_FALSE(app::EnterChosenFolder(line, "/usr/share/games/quorvale", message));
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(host.fake.calls, (std::vector<std::string>{"ChDir(missing)", "ChDir(" + longName + ")"}))
      << "the default is not tried in place of a named folder that fails";
}

TEST(VersionText, IsTheProductAndAVersionNumber) {
  const std::string text = app::VersionText();
  // An assertion that stops the test, because substr(9) below throws if the text is shorter than
  // the nine characters of the prefix.
  ASSERT_EQ(text.rfind("Quorvale ", 0), 0u) << text;
  const std::string number = text.substr(9);
  // Needed beside the next check, which an empty string would pass.
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << text;
}

TEST(UsageText, NamesEveryOptionAndTheControls) {
  const std::string usage = app::UsageText();
  for (const char* word : {"Usage: quorvale [FOLDER]", "--check", "--help", "--version", "Esc",
                           "F1", "arrow keys", "mouse"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // The final line break keeps whatever the terminal prints next off the last line of the usage
  // text.
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
