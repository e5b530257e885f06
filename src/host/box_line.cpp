/*
 * A flag carried from character to character lets only the first CR or LF of a run add a space, so
 * "a\r\n\nb" comes out as "a b".
 */
#include "host/box_line.h"

namespace host {

std::string BoxLine(const std::string& title, const std::string& text) {
  std::string line = title + ": ";
  bool inBreak = false;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!inBreak) line += ' ';
      inBreak = true;
    } else {
      line += c;
      inBreak = false;
    }
  }
  return line;
}

}  // namespace host
