// orvex-pack SOURCE OUTPUT: packs a source folder into bundles, the asset index and the
// stored-file list. Exit status 0 on success, 1 on a packing error, 2 on bad usage.
#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

#include "tools/pack/Packer.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: orvex-pack SOURCE_DIR OUTPUT_DIR [--dry-run]\n"
               "  Packs SOURCE_DIR into bundles, OrvexAssetIndex.json and OrvexStoredFiles in OUTPUT_DIR.\n"
               "  --dry-run  print the plan (the index JSON) without writing anything\n");
}

// Matches ProgressFn, so main can hand it to WritePlan as it is.
void DrawBar(size_t done, size_t total, const std::string& item) {
  constexpr int kWidth = 30;
  // A total of 0 gives a full bar instead of a division by zero; 7 of 20 gives 7 * 30 / 20 = 10
  // marks.
  int filled = total ? static_cast<int>(done * kWidth / total) : kWidth;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kWidth, ' ');
  // A long item keeps its last 37 characters behind "...", 40 in all. That is the width the format
  // pads to, so each label covers the one before it.
  std::string label = item.size() > 40 ? "..." + item.substr(item.size() - 37) : item;
  std::fprintf(stderr, "\r[%s] %zu/%zu %-40s", bar.c_str(), done, total, label.c_str());
  // The line is ended only at the last item; until then the carriage return starts each redraw
  // over the old one.
  if (done == total) std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, output;
  bool dryRun = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dry-run")
      dryRun = true;
    else if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (arg.starts_with("-")) {
      PrintUsage();
      return 2;
    } else if (source.empty())
      source = arg;
    else if (output.empty())
      output = arg;
    else {
      PrintUsage();
      return 2;
    }
  }
  // A dry run writes no files, so it alone may leave out the output folder.
  if (source.empty() || (output.empty() && !dryRun)) {
    PrintUsage();
    return 2;
  }
  try {
    Orvex::Pack::Plan plan = Orvex::Pack::MakePlan(source);
    // Warnings go to stderr, which leaves stdout of a dry run holding nothing but the JSON.
    for (auto& w : plan.warnings) std::fprintf(stderr, "orvex-pack: warning: %s\n", w.c_str());
    if (dryRun) {
      std::fputs(Orvex::Pack::IndexJson(plan).c_str(), stdout);
      return 0;
    }
    // The bar redraws one line, so it only makes sense on a terminal.
    Orvex::Pack::ProgressFn progress;
    // Otherwise progress stays an empty function, the same as WritePlan's default.
    if (isatty(STDERR_FILENO)) progress = DrawBar;
    Orvex::Pack::WritePlan(plan, source, output, progress);
    std::fprintf(stdout, "orvex-pack: %zu bundles, %zu loose files written to %s\n", plan.bundles.size(),
                 plan.looseFiles.size(), output.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvex-pack: error: %s\n", e.what());
    return 1;
  }
}
