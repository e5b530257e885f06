// A message box as one line of a terminal or a log.
#pragma once

#include <string>

namespace host {

// "TITLE: TEXT", every run of line breaks (CR, LF or both) in the text
// read as one space, so a box of several paragraphs stays one line.
std::string BoxLine(const std::string& title, const std::string& text);

}  // namespace host
