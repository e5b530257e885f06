// quorvale-bench: every performance figure of the walk-through beside its
// floor, measured in one run on this machine's display and GL.
//
//   quorvale-bench --data <folder with world.txt, ODD.BMP, LIGHTS.BMP>
//                  [--trials N] [--only name,name...] [--explain]
//                  [--table <markdown file>]
//
// Prints one JSON line per figure. Exits non-zero only when a figure could
// not be measured or the table not written; a missed goal is a result, not
// a failure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "children.h"
#include "figures.h"
#include "world_gen.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quorvale-bench --data DIR [--trials N] [--only NAME,...] [--explain] [--table FILE]\n");
  return 2;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Private folders: "shipped" sees the data folder as it is, "large" and
// "grid" each have a generated world beside links to the same images, and
// "looks" the large world with looks of its own.
bench::Folders MakeFolders(const fs::path& data, const fs::path& root) {
  bench::Folders f{(root / "shipped").string(), (root / "large").string(),
                   (root / "grid").string(), (root / "looks").string()};
  fs::create_directories(f.shipped);
  fs::create_directory_symlink(data, root / "shipped" / "data");
  for (const char* name : {"large", "grid", "looks"}) {
    fs::create_directories(root / name / "data");
    for (const auto& entry : fs::directory_iterator(data))
      if (Lower(entry.path().filename().string()) != "world.txt")
        fs::create_symlink(entry.path(), root / name / "data" / entry.path().filename());
  }
  bench::WriteLargeWorld((root / "large" / "data" / "world.txt").string());
  bench::WriteGridWorld((root / "grid" / "data" / "world.txt").string());
  fs::create_symlink(root / "large" / "data" / "world.txt", root / "looks" / "data" / "world.txt");
  bench::WriteLargeWorldLooks((root / "looks" / "data").string());
  return f;
}

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(list.substr(start, comma - start));
  names.push_back(list.substr(start));
  return names;
}

bool WriteTable(const fs::path& path, const std::vector<bench::Figure>& figures) {
  std::ofstream out(path);
  out << bench::MarkdownTable(figures);
  out.close();
  if (!out) std::fprintf(stderr, "quorvale-bench: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--child") return bench::RunChild(argv[2], argv[3]);

  std::string data, table;
  std::vector<std::string> only;
  int trials = 9;
  bool explain = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) data = argv[++i];
    else if (a == "--trials" && i + 1 < argc) trials = std::atoi(argv[++i]);
    else if (a == "--table" && i + 1 < argc) table = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = Names(argv[++i]);
    else if (a == "--explain") explain = true;
    else return Usage();
  }
  if (data.empty() || trials < 1) return Usage();
  for (const auto& name : only)
    if (std::find(bench::FigureNames().begin(), bench::FigureNames().end(), name) ==
        bench::FigureNames().end()) {
      std::fprintf(stderr, "quorvale-bench: no figure %s\n", name.c_str());
      return Usage();
    }
  std::error_code ec;
  const fs::path dataDir = fs::absolute(data, ec);
  if (ec || !fs::is_directory(dataDir)) {
    std::fprintf(stderr, "quorvale-bench: no data folder %s\n", data.c_str());
    return 1;
  }

  // The measurements run inside the temporary folders, so a table named
  // relative to the caller's folder is resolved before they start.
  const fs::path tablePath = table.empty() ? fs::path() : fs::absolute(table, ec);
  if (ec) {
    std::fprintf(stderr, "quorvale-bench: no table path %s\n", table.c_str());
    return 1;
  }

  std::string pattern = (fs::temp_directory_path() / "quorvale-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "quorvale-bench: no temporary folder\n");
    return 1;
  }
  const fs::path root = pattern;
  std::vector<bench::Figure> figures;
  try {
    figures = bench::MeasureAll(MakeFolders(dataDir, root), trials, only, explain);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvale-bench: %s\n", e.what());
  }
  fs::remove_all(root, ec);

  for (const auto& f : figures) std::printf("%s\n", bench::JsonLine(f).c_str());
  std::fflush(stdout);
  const bool written = tablePath.empty() || WriteTable(tablePath, figures);
  const std::size_t expected = only.empty() ? bench::FigureNames().size() : only.size();
  return figures.size() == expected && written ? 0 : 1;
}
