/*
 * Names model files that cannot be read here and says what to do instead. NotReadHere judges by
 * the extension and the file's first bytes, and for VRML and M3D it also asks the caller's known
 * whether a reader exists. The first test that matches gives the answer; an empty string means
 * none did.
 */
#include "known_formats.h"

namespace quorvale_import {
namespace {

bool Begins(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string_view Trimmed(std::string_view head) {
  if (Begins(head, "\xEF\xBB\xBF")) head.remove_prefix(3);  // UTF-8 mark
  while (!head.empty() && (head[0] == ' ' || head[0] == '\t' || head[0] == '\r' || head[0] == '\n'))
    head.remove_prefix(1);
  return head;
}

// True for a UTF-16 mark in either byte order or, without a mark, when exactly one of the first
// two bytes is zero: '<' is stored as 3C 00 or 00 3C.
bool Utf16(std::string_view head) {
  return Begins(head, "\xFF\xFE") || Begins(head, "\xFE\xFF") ||
         (head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0'));
}

}  // namespace

std::string NotReadHere(std::string_view extension, std::string_view head,
                        bool (*known)(std::string_view extension)) {
  const std::string_view text = Trimmed(head);
  // STEP: the exchange format of CAD. Assimp's IFC reader takes any STEP
  // file for a building model; only IFC's schema is one.
  const bool step = Begins(text, "ISO-10303-21;");
  if (step || extension == "stp" || extension == "step" || extension == "p21") {
    // The letters IFC count only when they start less than 64 bytes after the start of
    // FILE_SCHEMA; in FILE_SCHEMA(('IFC4')) they start 14 bytes on.
    const std::size_t schema = text.find("FILE_SCHEMA");
    const bool ifc = schema != std::string_view::npos && text.find("IFC", schema) != std::string_view::npos &&
                     text.find("IFC", schema) < schema + 64;
    if (!ifc)
      return "a STEP file (ISO 10303-21) from CAD, whose solids the importer does not read; "
             "export the model from its CAD program as STL, OBJ or glTF";
  }
  if ((Begins(text, "#VRML") || extension == "wrl" || extension == "wrz" || extension == "vrml") &&
      !known(extension))
    return "a VRML file, a format the Assimp here does not read; export the model as glTF, OBJ "
           "or COLLADA";
  if ((extension == "m3d" || Begins(head, "3DMO") || Begins(text, "3dmodel")) && !known("m3d"))
    return "a Model 3D file (.m3d), a format the Assimp here is built without; export the model "
           "as glTF or OBJ";
  if ((extension == "irr" || extension == "irrmesh") && Utf16(head))
    return "an Irrlicht file saved as UTF-16 text, which Assimp does not read; save it as UTF-8 "
           "(most editors offer it) and import it again";
  return {};
}

}  // namespace quorvale_import
