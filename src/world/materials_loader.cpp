/*
 * Turns the looks file into a checked Materials and publishes it in Loaded. A Reader goes down the
 * file once, through header, pictures and runs, checking numbers against the limits known by then.
 * LoadMaterials builds the result in a local and moves it into Loaded only once the whole file has
 * passed. PreparePictures makes a separate, shorter pass with a Reader of its own, which stops
 * after the picture names and hands their paths to the host.
 */
#include <charconv>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/values.h"
#include "host/files.h"
#include "host/host.h"
#include "world/data_lines.h"
#include "world/materials.h"
#include "world/start.h"
#include "world/world.h"

namespace world_materials {

Materials Loaded;
// Not filled here: CreateTextures sizes it from Loaded, three names a picture, so it has to run
// after LoadMaterials and before BindSlot.
std::vector<std::uint32_t> TextureNames;

namespace {

// A picture's name: letters, digits, "_" and "-", then ".BMP" in any
// case; it lies in the data folder beside the file. Nothing else is
// reached from here.
constexpr std::size_t kLongestName = 64;

bool NameIsPlain(std::string_view name) {
  // The shortest name is one letter and the ending, as in "A.BMP". This test must come first,
  // since size() - 4 would wrap round on a shorter name.
  if (name.size() < 5 || name.size() > kLongestName) return false;
  const std::string_view stem = name.substr(0, name.size() - 4);
  if (!base::SameIgnoringCase(name.substr(name.size() - 4), ".BMP")) return false;
  for (char c : stem) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// A line of this file is a handful of short words: more than 16 is damage.
class Reader : world_files::DataLines {
 public:
  Reader() : DataLines(kMaterialsPath, 16, 64ull << 20, "a materials file") {}

  // The pictures are read before the runs because a PICTURE run's number is checked against how
  // many there are. `pixels` carries the running total from one Decode to the next.
  Materials Read(int triangles) {
    Materials m;
    m.present = true;
    const int pictures = Head();
    std::uint64_t pixels = 0;
    for (int i = 0; i < pictures; ++i) m.pictures.push_back(Decode(PictureName(i), pixels));
    ReadRuns(m, triangles);
    return m;
  }

  // The paths of the pictures the file names, read no further.
  std::vector<std::string> PicturePaths() {
    std::vector<std::string> paths;
    const int pictures = Head();
    for (int i = 0; i < pictures; ++i) paths.push_back(PathOf(PictureName(i)));
    return paths;
  }

 private:
  // The header, then the count of pictures.
  int Head() {
    Expect(Next("the MATERIALS header"), {"MATERIALS", "1"}, "the header MATERIALS 1");
    return Counted("PICTURES", kMaxPictures, "count of pictures");
  }

  // The name on the line of picture i (from 0).
  std::string PictureName(int i) {
    const std::vector<std::string> name = Next("picture " + std::to_string(i + 1));
    if (name.size() != 1 || !NameIsPlain(name[0]))
      Fail(base::ErrorKind::BadFileMode,
           "a picture is named by one word of letters, digits, _ and - ending in .BMP");
    return name[0];
  }

  static std::string PathOf(const std::string& name) { return "data/" + name; }

  // Reads the runs in file order, turning triangle and picture numbers that count from 1 into
  // indexes from 0. With "COLOUR 255 0 0 11 5", first becomes 10, count 5 and end 15, so the next
  // run may begin at triangle 16 of the file or later.
  void ReadRuns(Materials& m, int triangles) {
    // Runs do not overlap and each holds at least one triangle, so there can't be more of them
    // than triangles.
    const int runs = Counted("RUNS", triangles, "count of runs");
    int end = 0;  // the first triangle after the last run
    for (int i = 0; i < runs; ++i) {
      const std::vector<std::string> w = Next("run " + std::to_string(i + 1));
      Run run;
      // `at` steps past the keyword and then past the numbers of that kind of run, which leaves it
      // on the first triangle for all three kinds.
      std::size_t at = 1;
      if (w[0] == "PICTURE") {
        run.look = Look::Picture;
        Need(w, 4);
        // With no pictures listed the range is 1 to 0, so a PICTURE run is then refused whatever
        // its number.
        run.picture = Number(w[at++], 1, static_cast<int>(m.pictures.size()), "picture") - 1;
      } else if (w[0] == "COLOUR") {
        run.look = Look::Colour;
        Need(w, 6);
        for (auto& c : run.colour) c = static_cast<std::uint8_t>(Number(w[at++], 0, 255, "colour"));
      } else if (w[0] == "CORNERS") {
        run.look = Look::Corners;
        Need(w, 3);
      } else {
        Fail(base::ErrorKind::BadFileMode,
             "a run begins PICTURE, COLOUR or CORNERS, not " + base::QuotedToken(w[0]));
      }
      run.first = Number(w[at++], 1, triangles, "first triangle") - 1;
      if (run.first < end)
        Fail(base::ErrorKind::SubscriptOutOfRange,
             "the run begins at triangle " + std::to_string(run.first + 1) +
                 ", inside the one before or before it; runs go in order and do not overlap");
      // The limit is what remains from run.first on: in a world of 12 triangles, a run beginning
      // at triangle 10 (first is 9) may hold up to 3. It is at least 1, as first is below
      // `triangles`.
      run.count = Number(w[at++], 1, triangles - run.first, "triangle count");
      end = run.first + run.count;
      if (run.look == Look::Corners) {
        run.corners = m.corners.size();
        // The count has been checked by now, so the file can't make this reserve more than 9 bytes
        // for each of the world's triangles.
        m.corners.reserve(m.corners.size() + 9 * static_cast<std::size_t>(run.count));
        for (int t = 0; t < run.count; ++t) CornerLine(m.corners);
      }
      m.runs.push_back(run);
    }
    ExpectEnd("last run");
  }

  // A line of nine colour parts, read in place: a world may hold
  // thousands of them.
  void CornerLine(std::vector<std::uint8_t>& out) {
    std::string_view line;
    if (!DataLine(line))
      Fail(base::ErrorKind::InputPastEndOfFile, "the file ends before the corner colours of a triangle");
    int found = 0;
    std::size_t at = 0;
    for (;;) {
      while (at < line.size() && line[at] == ' ') ++at;
      if (at == line.size()) break;
      std::size_t end = line.find(' ', at);
      if (end == std::string_view::npos) end = line.size();
      // A tenth word ends the loop unread, with `found` at 10, which the message below reports as
      // "more".
      if (++found > 9) break;
      const std::string_view word = line.substr(at, end - at);
      unsigned value = 0;
      auto [stop, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      // Number reads the word again to raise the fitting fault. The one form it lets through is a
      // negative zero such as "-0", which the unsigned read refuses; `value` is then still 0, the
      // right byte.
      if (ec != std::errc() || stop != word.data() + word.size() || value > 255)
        Number(std::string(word), 0, 255, "colour");  // says what is wrong
      out.push_back(static_cast<std::uint8_t>(value));
      at = end;
    }
    if (found != 9)
      Fail(base::ErrorKind::SubscriptOutOfRange,
           "a line of corner colours holds 9 numbers (R G B of each corner), found " +
               (found > 9 ? std::string("more") : std::to_string(found)));
  }

  // `count` includes the keyword, hence the 1 taken off in the message. It has to be called before
  // the words after the first are indexed.
  void Need(const std::vector<std::string>& w, std::size_t count) {
    if (w.size() != count)
      Fail(base::ErrorKind::SubscriptOutOfRange,
           "a " + w[0] + " run has " + std::to_string(count - 1) + " numbers, found " +
               std::to_string(w.size() - 1));
  }

  // The whole word must be digits, with at most a leading minus: "12x" and "+5" are not whole
  // numbers. A value too big for a long is reported as out of range, like one that merely misses
  // the limits. Callers pass limits that fit an int, so the cast at the end loses nothing.
  int Number(const std::string& text, long least, long most, const char* what) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && stop == end && (value < least || value > most)))
      Fail(base::ErrorKind::SubscriptOutOfRange,
           std::string("the ") + what + " " + base::ShortToken(text) + " is not from " +
               std::to_string(least) + " to " + std::to_string(most));
    if (ec != std::errc() || stop != end)
      Fail(base::ErrorKind::TypeMismatch,
           std::string("the ") + what + " " + base::QuotedToken(text) + " is not a whole number");
    return static_cast<int>(value);
  }

  int Counted(const char* keyword, int most, const char* what) {
    const std::vector<std::string> w = Next(std::string("the ") + keyword + " line");
    if (w.size() != 2 || w[0] != keyword)
      Fail(base::ErrorKind::BadFileMode, std::string("the line should read ") + keyword + " and a count");
    return Number(w[1], 0, most, what);
  }

  // The size is known only after decoding, so both limits are checked afterwards. A picture too
  // large by itself is reported against its own file, while too many pixels in all is reported
  // against the line of the looks file that tipped the total.
  Picture Decode(const std::string& name, std::uint64_t& pixelsSoFar) {
    Picture p;
    const std::string path = PathOf(name);
    p.path = host::ResolvePath(path);
    OGLUtils::LoadTextureImage(path, p.pixels, p.height, p.width);
    if (p.width > kMaxPictureSide || p.height > kMaxPictureSide)
      base::Raise(base::ErrorKind::InvalidPicture,
                  "the picture is " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                      " pixels; a world's own pictures are at most 512 a side",
                  p.path);
    pixelsSoFar += static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height);
    // The limit itself is allowed: four pictures of 256 x 256 make exactly 262,144 pixels and
    // pass.
    if (pixelsSoFar > kMaxPixelsInAll)
      Fail(base::ErrorKind::OutOfMemory,
           "the pictures hold more than 262,144 pixels in all, the most a world's own take");
    return p;
  }

};

}  // namespace

void PreparePictures() {
  if (!host::PathExists(kMaterialsPath)) return;
  std::vector<std::string> paths;
  try {
    paths = Reader().PicturePaths();
  } catch (const std::exception&) {
    return;  // said when the file is read in earnest
  }
  if (!paths.empty()) host::Current().PreparePictures(paths, kMaxPixelsInAll);
}

void LoadMaterials() {
  // Emptied first, so that a fault in the start file or the looks file leaves no looks from an
  // earlier load.
  Loaded = Materials{};
  // The start an import may set comes with the looks it writes.
  world_start::LoadStart();
  if (!host::PathExists(kMaterialsPath)) return;
  Reader reader;
  // TriangleCount bounds the runs, so the world must have been loaded by now.
  Materials m = reader.Read(OGLUtils::TriangleCount);
  Loaded = std::move(m);
}

}  // namespace world_materials
