#include "figures.h"

#include <algorithm>
#include <array>
#include <initializer_list>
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
#include "world/materials.h"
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

enum class World { Shipped, Large, Grid };

// frame_shipped and frame_clear: the game's pass against the same
// triangles from a vertex buffer object, and against a bare clear.
// frame_32k and frame_32k_vbo, frame_grid and frame_grid_vbo: every world is
// sent one immediate-mode triangle at a time every frame, so the floor is a
// bare loop making those calls; the same triangles from a vertex buffer
// object, which the game's way of drawing can never reach, are shown beside.
void FrameFigures(GameSession& game, int trials, World world,
                  std::map<std::string, Figure>& out) {
  VboScene scene("Quorvale");
  auto pass = [&] { game.Frame(); };
  auto vbo = [&] {
    scene.Draw();
    game.Swap();
  };
  auto immediate = [&] {
    scene.DrawImmediate();
    game.Swap();
  };
  auto clear = [&] { game.ClearFrame(); };
  const int reps = RepsFor(pass);
  RepsFor(vbo);
  std::string name = "frame_shipped";
  if (world == World::Shipped) {
    auto m = Interleaved(trials, reps, {pass, vbo, clear});
    out[name] = {name, m[0] * kMs, m[1] * kMs, 1.10, "ms"};
    out["frame_clear"] = {"frame_clear", m[0] * kMs, m[2] * kMs, std::nullopt, "ms"};
  } else {
    name = world == World::Large ? "frame_32k" : "frame_grid";
    RepsFor(immediate);
    auto m = Interleaved(trials, reps, {pass, immediate, vbo});
    out[name] = {name, m[0] * kMs, m[1] * kMs, 1.05, "ms"};
    out[name + "_vbo"] = {name + "_vbo", m[0] * kMs, m[2] * kMs, std::nullopt, "ms"};
  }
  std::fprintf(stderr, "quorvale-bench: %s: %zu world + %zu title vertices, %d frames a trial\n",
               name.c_str(), scene.WorldVertices(), scene.TitleVertices(), reps);
}

// A toggle against making, showing and destroying a bare window and
// context that shows one textured triangle (toggle), or only clears
// (toggle_clear). No bare window outlives its run, so the game's toggle
// closes the process's only GL window, as it does for a user.
void ToggleFigures(GameSession& game, int trials, std::map<std::string, Figure>& out) {
  const TextureSize size = ShippedImageSize();
  auto toggle = [&] { game.Reopen(); };
  auto floor = [&] { BareWindow().DrawAndSwap(size); };
  auto clear = [&] { BareWindow().ClearAndSwap(); };
  floor();
  clear();
  toggle();
  // One toggle a trial is short and swings with the machine's load: many
  // trials, which cost well under a second.
  auto m = Interleaved(std::max(31, trials), 1, {toggle, floor, clear});
  game.Reopen();  // leaves the game's context current
  out["toggle"] = {"toggle", m[0] * kMs, m[1] * kMs, 1.30, "ms"};
  out["toggle_clear"] = {"toggle_clear", m[0] * kMs, m[2] * kMs, std::nullopt, "ms"};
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

  // The drawing floor's steps beside it.
  const TextureSize size = ShippedImageSize();
  const double t0 = NowSeconds();
  auto bare = std::make_unique<BareWindow>();
  const double t1 = NowSeconds();
  bare->DrawAndSwap(size);
  const double t2 = NowSeconds();
  bare.reset();
  const double t3 = NowSeconds();
  game.Reopen();  // leaves the game's context current
  std::fprintf(stderr,
               "quorvale-bench: one drawing floor, %.2f ms: %.2f window and context, %.2f first "
               "textured frame and swap, %.2f closing\n",
               (t3 - t0) * kMs, (t1 - t0) * kMs, (t2 - t1) * kMs, (t3 - t2) * kMs);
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
  auto m = Interleaved(std::max(31, trials), 1, {load, lines});
  if (OGLUtils::TriangleCount != 32767) throw std::runtime_error("the large world did not load");
  return {"load_32k", m[0] * kMs, m[1] * kMs, 2.50, "ms"};
}

// The child modes of a figure's value, its floor and its clear-only floor,
// spawned in turn in every trial.
std::array<double, 3> ChildMedians(const Folders& f, int trials, const char* value,
                                   const char* floor, const char* clear, bool elapsed) {
  std::array<std::vector<double>, 3> samples;
  const char* modes[3] = {value, floor, clear};
  for (int t = 0; t < trials; ++t)
    for (int i = 0; i < 3; ++i) {
      const auto r = SpawnChild(modes[i], f.shipped);
      samples[i].push_back(elapsed ? r.printed - r.started : r.printed);
    }
  return {Median(samples[0]), Median(samples[1]), Median(samples[2])};
}

// frame_32k_looks: the large world with its own looks against the same
// world without them (the looks only switched off), frames taken in turn.
void LooksFrameFigure(GameSession& game, int trials, std::map<std::string, Figure>& out) {
  auto with = [&] {
    world_materials::Loaded.present = true;
    game.Frame();
  };
  auto without = [&] {
    world_materials::Loaded.present = false;
    game.Frame();
  };
  const int reps = RepsFor(with);
  RepsFor(without);
  auto m = Interleaved(trials, reps, {with, without});
  world_materials::Loaded.present = true;
  out["frame_32k_looks"] = {"frame_32k_looks", m[0] * kMs, m[1] * kMs, 1.10, "ms"};
}

// startup_32k_looks: from spawn to the first frame of the large world with
// its own looks, against the same world without them.
void LooksStartupFigure(const Folders& f, int trials, std::map<std::string, Figure>& out) {
  SpawnChild("startup", f.looks);
  SpawnChild("startup", f.large);
  std::array<std::vector<double>, 2> samples;
  for (int t = 0; t < trials; ++t) {
    const auto a = SpawnChild("startup", f.looks);
    samples[0].push_back(a.printed - a.started);
    const auto b = SpawnChild("startup", f.large);
    samples[1].push_back(b.printed - b.started);
  }
  out["startup_32k_looks"] = {"startup_32k_looks", Median(samples[0]) * kMs,
                              Median(samples[1]) * kMs, 1.10, "ms"};
}

void StartupFigures(const Folders& f, int trials, std::map<std::string, Figure>& out) {
  SpawnChild("startup", f.shipped);  // warms the page cache for all three
  const auto m = ChildMedians(f, trials, "startup", "startup-floor", "startup-clear", true);
  out["startup"] = {"startup", m[0] * kMs, m[1] * kMs, 1.15, "ms"};
  // Against a plain SDL program that only clears, with SDL's defaults: the
  // game's start-up is to come in under it.
  out["startup_clear"] = {"startup_clear", m[0] * kMs, m[2] * kMs, 0.95, "ms"};
}

void RssFigures(const Folders& f, int trials, std::map<std::string, Figure>& out) {
  const auto m = ChildMedians(f, trials, "rss", "rss-floor", "rss-clear", false);
  out["rss"] = {"rss", m[0] / 1024, m[1] / 1024, 1.10, "MiB"};
  out["rss_clear"] = {"rss_clear", m[0] / 1024, m[2] / 1024, std::nullopt, "MiB"};
}

}  // namespace

const std::vector<std::string>& FigureNames() {
  static const std::vector<std::string> names = {
      "frame_shipped", "frame_clear", "frame_32k", "frame_32k_vbo", "frame_grid",
      "frame_grid_vbo", "frame_32k_looks", "startup", "startup_clear", "startup_32k_looks",
      "toggle", "toggle_clear", "load_32k", "rss", "rss_clear"};
  return names;
}

std::vector<Figure> MeasureAll(const Folders& folders, int trials,
                               const std::vector<std::string>& wanted, bool explain) {
  auto want = [&](const char* name) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
  };
  auto wantAny = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (want(n)) return true;
    return false;
  };
  std::map<std::string, Figure> got;
  if (wantAny({"frame_shipped", "frame_clear", "toggle", "toggle_clear", "load_32k", "frame_32k",
               "frame_32k_vbo", "frame_grid", "frame_grid_vbo", "frame_32k_looks"})) try {
    GameSession game;
    game.Start(folders.shipped);
    if (wantAny({"frame_shipped", "frame_clear"})) try {
      FrameFigures(game, trials, World::Shipped, got);
    } catch (const std::exception& e) {
      Warn("frame_shipped", e);
    }
    if (wantAny({"toggle", "toggle_clear"})) try {
      ToggleFigures(game, trials, got);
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
    if (wantAny({"frame_32k", "frame_32k_vbo"})) try {
      FrameFigures(game, trials, World::Large, got);
    } catch (const std::exception& e) {
      Warn("frame_32k", e);
    }
    if (wantAny({"frame_grid", "frame_grid_vbo"})) try {
      game.Reload(folders.grid);
      if (OGLUtils::TriangleCount != 32767) throw std::runtime_error("the grid world did not load");
      FrameFigures(game, trials, World::Grid, got);
    } catch (const std::exception& e) {
      Warn("frame_grid", e);
    }
    if (want("frame_32k_looks")) try {
      game.Reload(folders.looks);
      if (!world_materials::Loaded.present) throw std::runtime_error("the looks did not load");
      LooksFrameFigure(game, trials, got);
    } catch (const std::exception& e) {
      Warn("frame_32k_looks", e);
    }
  } catch (const std::exception& e) {
    Warn("the in-process figures", e);
  }
  if (wantAny({"startup", "startup_clear"})) try {
    // Start-ups swing most with other load on the machine: more trials.
    StartupFigures(folders, std::max(15, trials), got);
    if (explain) {
      auto r = SpawnChild("startup-explain", folders.shipped);
      std::fprintf(stderr, "quorvale-bench: one start-up, %.2f ms from spawn\n",
                   (r.printed - r.started) * kMs);
      r = SpawnChild("startup-clear-explain", folders.shipped);
      std::fprintf(stderr, "quorvale-bench: one clear floor's start-up, %.2f ms from spawn\n",
                   (r.printed - r.started) * kMs);
    }
  } catch (const std::exception& e) {
    Warn("startup", e);
  }
  if (want("startup_32k_looks")) try {
    LooksStartupFigure(folders, std::max(15, trials), got);
  } catch (const std::exception& e) {
    Warn("startup_32k_looks", e);
  }
  if (wantAny({"rss", "rss_clear"})) try {
    RssFigures(folders, std::max(3, trials / 2), got);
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
