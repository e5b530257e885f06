/*
 * Pulls mesh file names out of Irrlicht scene text by scanning for tags, without building an XML
 * tree. IrrlichtMeshNames cuts out one tag at a time, Attribute finds its name and value inside
 * that tag, and Decoded turns the value into plain text before it is compared with the names
 * already found. Attribute returns views into the caller's text, so that text must outlive the
 * scan; the names returned are copies.
 */
#include "scene_meshes.h"

#include <algorithm>
#include <optional>

namespace quorvale_import {
namespace {

// `text` with the five predefined entities and numeric ASCII ones
// decoded; anything else is kept as written.
std::string Decoded(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  // One pass, with no second look at what was decoded: "&amp;lt;" becomes "&lt;" and not "<".
  for (std::size_t i = 0; i < text.size();) {
    bool done = false;
    for (const auto& [entity, c] : kEntities)
      if (text.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        done = true;
        break;
      }
    if (done) continue;
    if (text.substr(i, 2) == "&#") {
      const std::size_t end = text.find(';', i);
      const std::string_view digits = end == std::string_view::npos ? std::string_view{}
                                                                   : text.substr(i + 2, end - i - 2);
      unsigned value = 0;
      // At most three digits count, so "&#065;" gives "A" while "&#0065;" and hexadecimal forms
      // stay as written.
      bool ok = !digits.empty() && digits.size() <= 3;
      for (char d : digits) {
        ok = ok && d >= '0' && d <= '9';
        value = value * 10 + static_cast<unsigned>(d - '0');
      }
      if (ok && value > 0 && value < 0x80) {
        out += static_cast<char>(value);
        i = end + 1;
        continue;
      }
    }
    // Only one character is copied, so an entity right behind a stray ampersand is still found:
    // "&&lt;" gives "&<".
    out += text[i++];
  }
  return out;
}

// The value of the attribute `name` within the tag `tag` (the text
// between "<" and ">"), or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = 0; (at = tag.find(name, at)) != std::string_view::npos; at += name.size()) {
    // Whitespace must come before the name, or "name" would also match the end of "filename".
    if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' &&
        tag[at - 1] != '\r')
      continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> IrrlichtMeshNames(std::string_view xml, std::size_t most) {
  std::vector<std::string> names;
  for (std::size_t at = 0; names.size() < most && (at = xml.find("<string", at)) != std::string_view::npos;) {
    const std::size_t end = xml.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = xml.substr(at + 1, end - at - 1);
    // Moving on to the closing bracket before any continue is what keeps the loop advancing.
    at = end;
    const auto name = Attribute(tag, "name");
    const auto value = Attribute(tag, "value");
    if (!name || *name != "Mesh" || !value || value->empty()) continue;
    std::string decoded = Decoded(*value);
    // Compared after decoding, so "a&amp;b" and "a&#38;b" count as one name.
    if (std::find(names.begin(), names.end(), decoded) == names.end()) names.push_back(std::move(decoded));
  }
  return names;
}

}  // namespace quorvale_import
