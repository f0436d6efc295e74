/* The benchmark program's parts: the headless redraw and widget benchmarks,
 * the benchmarks of the real program under Xvfb, and what they share. */
#ifndef BENCH_H
#define BENCH_H

#include <vector>

/* Settings of one run, from the command line (see main.cpp). */
struct BenchOptions {
   double idle_seconds = 10;   /* length of one idle window */
   int idle_windows = 3;       /* idle windows in each state; their median counts */
   int startup_runs = 20;      /* timed starts of each program, in turn */
   int key_presses = 40;       /* timed arrow keys */
   bool verbose = false;       /* every sample on stderr */
};
extern BenchOptions bench_options;

/* Colour depths the redraw figures are taken at. */
constexpr int redraw_depths[] = { 32, 16 };

/* Pages of the window, in the order of the figures. */
enum Page { PAGE_START, PAGE_GRAPHICS, PAGE_SOUND, PAGE_CONTROL, PAGE_COUNT };
extern const char *const page_names[PAGE_COUNT];

/* The photon widget kinds whose draw is measured alone. */
int widget_kind_count();
const char *widget_kind(int i);

/* States of the real program whose idle cost is measured. */
extern const char *const idle_states[];
extern const int idle_state_count;

void register_redraw_benchmarks();
void register_live_benchmarks();

/* Median of the samples (reorders them); 0 for none. */
double median(std::vector<double> &samples);

#endif
