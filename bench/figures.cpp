#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "bare_gl.h"
#include "children.h"
#include "clock.h"
#include "game_session.h"
#include "vbo_scene.h"
#include "world/world.h"

namespace bench {

std::vector<double> Interleaved(int trials, int reps,
                                const std::vector<std::function<void()>>& runs) {
  std::vector<std::vector<double>> samples(runs.size());
  for (int t = 0; t < trials; ++t)
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const double start = NowSeconds();
      for (int r = 0; r < reps; ++r) runs[i]();
      samples[i].push_back((NowSeconds() - start) / reps);
    }
  std::vector<double> medians;
  for (auto& s : samples) medians.push_back(Median(s));
  return medians;
}

namespace {

constexpr double kMs = 1e3;

// Enough calls per trial that one trial lasts about a fifth of a second.
int RepsFor(const std::function<void()>& run) {
  run();
  const double start = NowSeconds();
  for (int i = 0; i < 3; ++i) run();
  const double each = (NowSeconds() - start) / 3;
  return std::clamp(static_cast<int>(0.2 / std::max(each, 1e-6)), 3, 400);
}

void Warn(const std::string& figure, const std::exception& e) {
  std::fprintf(stderr, "quorvale-bench: %s not measured: %s\n", figure.c_str(), e.what());
}

// frame_shipped and frame_clear, or frame_32k: the game's pass against the
// same triangles from a vertex buffer object (and against a bare clear).
void FrameFigures(GameSession& game, int trials, bool large, std::map<std::string, Figure>& out) {
  VboScene scene("Quorvale");
  auto pass = [&] { game.Frame(); };
  auto vbo = [&] {
    scene.Draw();
    game.Swap();
  };
  auto clear = [&] { game.ClearFrame(); };
  const int reps = RepsFor(pass);
  RepsFor(vbo);
  if (large) {
    auto m = Interleaved(trials, reps, {pass, vbo});
    out["frame_32k"] = {"frame_32k", m[0] * kMs, m[1] * kMs, 1.25, "ms"};
  } else {
    auto m = Interleaved(trials, reps, {pass, vbo, clear});
    out["frame_shipped"] = {"frame_shipped", m[0] * kMs, m[1] * kMs, 1.25, "ms"};
    out["frame_clear"] = {"frame_clear", m[0] * kMs, m[2] * kMs, std::nullopt, "ms"};
  }
  std::fprintf(stderr, "quorvale-bench: %s: %zu world + %zu title vertices, %d frames a trial\n",
               large ? "frame_32k" : "frame_shipped", scene.WorldVertices(),
               scene.TitleVertices(), reps);
}

// A toggle against destroying and re-creating a bare window and context.
Figure ToggleFigure(GameSession& game, int trials) {
  std::unique_ptr<BareWindow> bare;
  auto toggle = [&] { game.Reopen(); };
  auto floor = [&] {
    bare.reset();
    bare = std::make_unique<BareWindow>();
    bare->ClearAndSwap();
  };
  floor();
  toggle();
  auto m = Interleaved(trials, 1, {toggle, floor});
  bare.reset();
  game.Reopen();  // leaves the game's context current
  return {"toggle", m[0] * kMs, m[1] * kMs, 3.0, "ms"};
}

// The platform calls of one toggle on a time line, in ms from its start.
void ExplainToggle(GameSession& game) {
  std::vector<std::pair<std::string, double>> trace;
  game.Probe().trace = &trace;
  const double start = NowSeconds();
  game.Reopen();
  const double end = NowSeconds();
  game.Probe().trace = nullptr;
  std::fprintf(stderr, "quorvale-bench: one toggle, %.2f ms:\n", (end - start) * kMs);
  for (const auto& [what, when] : trace)
    std::fprintf(stderr, "  %8.2f  %s\n", (when - start) * kMs, what.c_str());
}

// LoadWorld of the large world against reading its lines with getline.
Figure LoadFigure(int trials) {
  volatile std::size_t sink = 0;
  auto load = [] { OGLUtils::LoadWorld(); };
  auto lines = [&] {
    std::ifstream in("data/world.txt", std::ios::binary);
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) n += line.size();
    sink = n;
  };
  load();
  lines();
  auto m = Interleaved(trials, 1, {load, lines});
  if (OGLUtils::TriangleCount != 32767) throw std::runtime_error("the large world did not load");
  return {"load_32k", m[0] * kMs, m[1] * kMs, 3.0, "ms"};
}

Figure StartupFigure(const Folders& f, int trials) {
  std::vector<double> value, floor;
  SpawnChild("startup", f.shipped);  // warms the page cache for both
  for (int t = 0; t < trials; ++t) {
    auto v = SpawnChild("startup", f.shipped);
    value.push_back(v.printed - v.started);
    auto b = SpawnChild("startup-floor", f.shipped);
    floor.push_back(b.printed - b.started);
  }
  return {"startup", Median(value) * kMs, Median(floor) * kMs, 1.3, "ms"};
}

Figure RssFigure(const Folders& f, int trials) {
  std::vector<double> value, floor;
  for (int t = 0; t < trials; ++t) {
    value.push_back(SpawnChild("rss", f.shipped).printed);
    floor.push_back(SpawnChild("rss-floor", f.shipped).printed);
  }
  return {"rss", Median(value) / 1024, Median(floor) / 1024, 1.2, "MiB"};
}

}  // namespace

const std::vector<std::string>& FigureNames() {
  static const std::vector<std::string> names = {
      "frame_shipped", "frame_clear", "frame_32k", "startup", "toggle", "load_32k", "rss"};
  return names;
}

std::vector<Figure> MeasureAll(const Folders& folders, int trials,
                               const std::vector<std::string>& wanted, bool explain) {
  auto want = [&](const char* name) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
  };
  std::map<std::string, Figure> got;
  if (want("frame_shipped") || want("frame_clear") || want("toggle") || want("load_32k") ||
      want("frame_32k")) try {
    GameSession game;
    game.Start(folders.shipped);
    if (want("frame_shipped") || want("frame_clear")) try {
      FrameFigures(game, trials, false, got);
    } catch (const std::exception& e) {
      Warn("frame_shipped", e);
    }
    if (want("toggle")) try {
      got["toggle"] = ToggleFigure(game, trials);
      if (explain) ExplainToggle(game);
    } catch (const std::exception& e) {
      Warn("toggle", e);
    }
    game.Reload(folders.large);
    if (want("load_32k")) try {
      got["load_32k"] = LoadFigure(trials);
    } catch (const std::exception& e) {
      Warn("load_32k", e);
    }
    if (want("frame_32k")) try {
      FrameFigures(game, trials, true, got);
    } catch (const std::exception& e) {
      Warn("frame_32k", e);
    }
  } catch (const std::exception& e) {
    Warn("the in-process figures", e);
  }
  if (want("startup")) try {
    // Start-ups swing most with other load on the machine: more trials.
    got["startup"] = StartupFigure(folders, std::max(15, trials));
    if (explain) {
      auto r = SpawnChild("startup-explain", folders.shipped);
      std::fprintf(stderr, "quorvale-bench: one start-up, %.2f ms from spawn\n",
                   (r.printed - r.started) * kMs);
    }
  } catch (const std::exception& e) {
    Warn("startup", e);
  }
  if (want("rss")) try {
    got["rss"] = RssFigure(folders, std::max(3, trials / 2));
    if (explain) {
      std::fprintf(stderr, "quorvale-bench: the memory of one walk, up to its first frame:\n");
      auto r = SpawnChild("rss-explain", folders.shipped);
      std::fprintf(stderr, "  peak after the walk: %.1f MiB\n", r.printed / 1024);
    }
  } catch (const std::exception& e) {
    Warn("rss", e);
  }

  std::vector<Figure> figures;
  for (const auto& name : FigureNames())
    if (auto it = got.find(name); it != got.end() && want(name.c_str()))
      figures.push_back(it->second);
  return figures;
}

}  // namespace bench
