// Files the importer can name but not read: what a user most often tries
// that Assimp here takes for something else or does not know, said for
// what it is, with what to do instead.
#pragma once

#include <string>
#include <string_view>

namespace quorvale_import {

// Why the model with `extension` (lower case, no dot) whose file begins
// with `head` (its first few kilobytes) is not read, or nothing. `known`
// says whether Assimp has a reader for the extension.
std::string NotReadHere(std::string_view extension, std::string_view head,
                        bool (*known)(std::string_view extension));

}  // namespace quorvale_import
