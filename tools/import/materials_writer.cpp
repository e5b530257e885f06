/*
 * Turns a model's looks into the text of the materials file and the BMP pictures it names.
 * MaterialsFor encodes the pictures, groups neighbouring triangles of the same look into runs, and
 * puts the header in front. Nothing is written to disk here; the caller gets names and bytes.
 */
#include "materials_writer.h"

#include "host/picture/bmp.h"
#include "import_error.h"

namespace quorvale_import {
namespace {

// Names count from 1 with at least two digits: index 0 gives LOOK01.BMP and index 9 gives
// LOOK10.BMP.
std::string PictureName(std::size_t index) {
  const std::string number = std::to_string(index + 1);
  return "LOOK" + std::string(number.size() < 2 ? 1 : 0, '0') + number + ".BMP";
}

std::string Colour(const std::array<std::uint8_t, 3>& c) {
  return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

}  // namespace

MaterialFiles MaterialsFor(const ModelLooks& looks, const std::string& source) {
  MaterialFiles files;
  // A picture no look uses any longer (its triangles all simplified away)
  // is still written, so that the numbers stay those of the looks.
  for (std::size_t i = 0; i < looks.pictures.size(); ++i) {
    const LookPicture& p = looks.pictures[i];
    files.pictures.emplace_back(PictureName(i), host::picture::EncodeBmp24(p.width, p.height, p.rgb));
  }
  // Kept apart from the header, which must state the number of runs before the first one.
  std::string runs;
  for (std::size_t at = 0; at < looks.of.size();) {
    std::size_t end = at;
    while (end < looks.of.size() && looks.of[end] == looks.of[at]) ++end;
    const Look& look = looks.looks[looks.of[at]];
    // A span is the first triangle, counted from 1, and a length. Looks 2 2 0 1 give spans "1 2"
    // and "4 1"; the third triangle has no look and gets no run.
    const std::string span = std::to_string(at + 1) + " " + std::to_string(end - at);
    switch (look.kind) {
      case Look::Kind::None:
        break;
      case Look::Kind::Picture:
        runs += "PICTURE " + std::to_string(look.picture + 1) + " " + span + "\n";
        ++files.runs;
        break;
      case Look::Kind::Colour:
        runs += "COLOUR " + Colour(look.colour) + " " + span + "\n";
        ++files.runs;
        break;
      case Look::Kind::Corners:
        runs += "CORNERS " + span + "\n";
        // One line of nine numbers per triangle follows, as many lines as the span's length.
        for (std::size_t t = at; t < end; ++t) {
          const auto& c = looks.corners.at(t);
          for (int i = 0; i < 9; ++i) {
            if (i > 0) runs += ' ';
            runs += std::to_string(c[i]);
          }
          runs += "\n";
        }
        ++files.runs;
        break;
    }
    at = end;
  }
  std::string& text = files.text;
  text = "/ The looks of world.txt, from " + Shown(source) +
         " by quorvale-import: which triangles wear a\n"
         "/ picture of their own, a colour, or colours at their corners; the others\n"
         "/ wear ODD.BMP. Triangles are counted from 1.\n"
         "MATERIALS 1\n"
         "PICTURES " + std::to_string(files.pictures.size()) + "\n";
  for (const auto& [name, bytes] : files.pictures) text += name + "\n";
  text += "RUNS " + std::to_string(files.runs) + "\n" + runs;
  return files;
}

}  // namespace quorvale_import
