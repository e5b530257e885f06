/*
 * Builds the --help text from a fixed template and one paragraph made at run time. HelpText puts
 * the list from ZUpFormats into that paragraph, has Wrapped break it into lines, and swaps it for
 * the @TURN@ mark in the template.
 */
#include "help_text.h"

#include "up_axis.h"

namespace quorvale_import {
namespace {

// The limits in this text are typed by hand and must follow the code: 32767 is the default of
// Options::maxTriangles, the floor's 2 is kFloorTriangles and 1 GiB is kMaxModelFileBytes. The
// rest of the template is not wrapped, so its line breaks are set here.
constexpr const char* kHelp =
    "Usage: quorvale-import [OPTION]... MODEL [FOLDER]\n"
    "Turn a 3D model into a world folder that Quorvale plays.\n"
    "\n"
    "MODEL may be in any format Assimp reads: OBJ, glTF 2.0 and GLB, PLY, STL,\n"
    "3DS, COLLADA, FBX and more. The tool writes FOLDER/data/world.txt and puts\n"
    "the pictures ODD.BMP and LIGHTS.BMP beside it unless FOLDER has them.\n"
    "FOLDER is the model's name beside it unless given. Play the world with\n"
    "'quorvale FOLDER', or by starting the program inside FOLDER.\n"
    "\n"
    "@TURN@\n"
    "\n"
    "A model of more triangles than a world holds (32767) is simplified. Its own\n"
    "textures (up to 16 pictures of at most 512 x 512, 262144 pixels in all),\n"
    "colours and vertex colours are written beside the world in\n"
    "data/materials.txt and LOOKnn.BMP; the floor, and meshes without a look of\n"
    "their own, wear data/ODD.BMP.\n"
    "\n"
    "Options:\n"
    "  --up AXIS            the file's axis that points up: x, y, z, -x, -y or -z\n"
    "  --real-size          keep the size the file declares (glTF metres, COLLADA\n"
    "                       units, FBX units, STL millimetres, others metres) at\n"
    "                       0.375 units a metre, so the walker's eye is at 1.6 m\n"
    "  --scale S            scale the model by S instead of fitting it\n"
    "  --offset X,Y,Z       move the scaled model by X and Z and set its lowest\n"
    "                       point at height Y, instead of setting it down ahead\n"
    "  --as-is              neither scale nor move it (a model that already\n"
    "                       is a level to walk inside); no floor unless --floor\n"
    "  --floor, --no-floor  add a level floor under the model, or leave it out\n"
    "  --picture IMAGE      use IMAGE (PNG, JPEG, TGA or BMP) as data/ODD.BMP\n"
    "  --no-materials       leave out the model's own textures and colours: every\n"
    "                       triangle wears data/ODD.BMP\n"
    "  --max-triangles N    simplify to at most N triangles (1 to 32767), the\n"
    "                       floor's 2 included\n"
    "  --force              replace an existing world.txt, data/ODD.BMP for\n"
    "                       --picture, and pictures the program cannot read\n"
    "  -h, --help           show this help and end\n"
    "  --version            show the version and end\n"
    "  --                   end of options: the next words are MODEL and FOLDER\n"
    "\n"
    "Every model is read in a process of its own with bounded memory (2 GiB),\n"
    "stack (64 MiB), processor time (60 s), time (120 s) and open files (64),\n"
    "from files inside its own folder only, each at most 1 GiB.\n"
    "\n"
    "Exit status: 0 when the world was written, 1 when the import failed,\n"
    "2 for a command line that cannot be used.\n";

// The words of `text` in lines of at most 78 columns.
std::string Wrapped(const std::string& text) {
  // Finished lines gather in out, while line holds the one still being filled.
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The extra 1 is the space before the word. A line of 70 takes a word of 7, giving 78, but a
    // word of 8 would give 79 and starts a new line. A word longer than 78 is not split and gets a
    // line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > 78) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // After the last word this passes the end of the text, which stops the loop.
    at = end + 1;
  }
  // The last line gets no newline, because the template has its own after the mark.
  return out + line;
}

}  // namespace

std::string HelpText() {
  std::string help = kHelp;
  const std::string turn = Wrapped(
      "The model is turned to stand y up (" + ZUpFormats() +
      " are taken as z up, COLLADA and FBX as they declare, the rest as y up; the line on "
      "standard error says which, and --up changes it), set on a floor of its own, and by "
      "default sized and set down ahead of the start point, where the first view shows it "
      "whole and clear of the title.");
  // The 6 is the length of the mark. The mark must stay in the template: if find fails, replace
  // throws std::out_of_range.
  help.replace(help.find("@TURN@"), 6, turn);
  return help;
}

}  // namespace quorvale_import
