// The mesh files an Irrlicht scene (.irr) names, found by the importer
// itself: Assimp's reader here loads none of them, so without this the
// user would hear only that the scene has no faces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale_import {

// The values of the scene's `<string name="Mesh" value="..."/>`
// attributes, XML entities decoded, each once and in order, `most` at
// most; a value cut off by the end of `xml` is left out.
std::vector<std::string> IrrlichtMeshNames(std::string_view xml, std::size_t most);

}  // namespace quorvale_import
