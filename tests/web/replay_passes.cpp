// The desktop's game code replayed on the browser's record of passes.
//
//   replay_passes DATA_DIR < RECORD
//
// RECORD has a line per pass, as the page's trace keeps it: the caption the
// pass started from, a tab, then what the pass heard ("d38" key 38 down,
// "u38" up, "m250,224" the pointer moved there). The game runs on the host
// double from a copy of DATA_DIR, answering No at the question, in the
// browser's window (484 x 448, no frame), on a real offscreen GL context;
// each pass gets the events the browser's did. Printed: the caption each
// pass started from, a line per pass, which must be the record's captions.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/gl_context.h"
#include "support/run_main.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeHost;

class ReplayHost : public FakeHost {
 public:
  std::vector<std::string> captions;

  // The browser's record is taken as each swap returns.
  int SwapBuffers(host::HDC dc) override {
    const int r = FakeHost::SwapBuffers(dc);
    const host::FormId f = NewestShownForm();
    captions.push_back(f != 0 ? forms.at(f).caption : "");
    return r;
  }

  // Only the passes' own pumps are in the record, not those before the
  // first frame.
  void DoEvents() override {
    if (!captions.empty()) FakeHost::DoEvents();
  }
};

void Hear(FakeHost& h, const std::string& events) {
  std::istringstream in(events);
  std::string t;
  while (in >> t) {
    if (t.size() < 2) continue;
    if (t[0] == 'd') h.KeyDown(std::stoi(t.substr(1)));
    if (t[0] == 'u') h.KeyUp(std::stoi(t.substr(1)));
    if (t[0] == 'm') {
      const auto comma = t.find(',');
      h.MouseMove(std::stof(t.substr(1, comma - 1)), std::stof(t.substr(comma + 1)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: replay_passes DATA_DIR < RECORD\n";
    return 2;
  }
  const fs::path data = fs::absolute(argv[1]);
  std::vector<std::string> passes;
  for (std::string line; std::getline(std::cin, line);) {
    const auto tab = line.find('\t');
    passes.push_back(tab == std::string::npos ? "" : line.substr(tab + 1));
  }

  testing_support::OffscreenGL gl;
  ReplayHost replay;
  host::Install(&replay);
  testing_support::ScopedWorkDir dir("replay");
  fs::copy(data, "data", fs::copy_options::recursive);
  // The pictures' contents move no one; any will do.
  const FakeHost::Picture picture{2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}};
  replay.pictures["Data\\ODD.BMP"] = picture;
  replay.pictures["Data\\LIGHTS.BMP"] = picture;
  replay.messageBoxAnswers = {host::IDNO};
  replay.frameWidthPx = replay.frameHeightPx = 0;
  for (const std::string& events : passes)
    replay.eventBatches.push_back([events](FakeHost& h) { Hear(h, events); });
  replay.eventBatches.push_back([](FakeHost& h) { h.KeyDown(27); });  // Esc
  const auto status = testing_support::RunMainToEnd();
  host::Install(nullptr);
  for (std::size_t i = 0; i < passes.size() && i < replay.captions.size(); ++i)
    std::cout << replay.captions[i] << '\n';
  return status == 0 ? 0 : 1;
}
