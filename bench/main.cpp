/* The benchmark program: runs every measurement in one go, prints the
 * figures as tables and checks them against the tool's budgets.  Exits 1
 * when a budget is missed or a measurement could not be made.
 *
 * Options besides Google Benchmark's own (--benchmark_filter=... runs a part;
 * budgets of the parts left out are not checked):
 *   --idle-seconds=N   length of one idle window, seconds (10)
 *   --idle-windows=N   idle windows in each state, their median counts (3)
 *   --startup-runs=N   timed starts of each program (20)
 *   --key-presses=N    timed arrow keys (40)
 *   --figures=FILE     also write the tables to FILE (Markdown)
 *   --verbose=1        every start-up and key sample on stderr
 */
#include "bench.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

// Read by the benchmarks while they run; main fills it in from the command line before any
// benchmark is registered, and fields not given keep the defaults set in BenchOptions.
BenchOptions bench_options;

// nth_element puts the element of rank mid at mid and only smaller-or-equal ones before it, so for
// an even count the lower middle is the largest of the first half. Example: {4, 1, 3, 2} gives mid
// 2, the value 3 there, 2 as the largest before it, and 2.5; {5, 1, 9} gives 5.
double median(std::vector<double> &samples)
{
   if (samples.empty())
      return 0;
   size_t mid = samples.size() / 2;
   std::nth_element(samples.begin(), samples.begin() + (long)mid, samples.end());
   double upper = samples[mid];
   if (samples.size() % 2)
      return upper;
   double lower = *std::max_element(samples.begin(), samples.begin() + (long)mid);
   return (lower + upper) / 2;
}

namespace {

/* What each benchmark reported, by its registered name. */
struct Outcome {
   bool error = false;
   std::string message;
   std::map<std::string, double> counters;
   // Absent counters read as 0, so a figure a benchmark never set prints as 0; live() relies on
   // this for peer_ms when chocolate-setup is not installed.
   double counter(const std::string &name) const
   {
      auto it = counters.find(name);
      return it == counters.end() ? 0 : it->second;
   }
};

// Still prints the usual console output, but also keeps each benchmark's last outcome by name for
// Report.
class Collector : public benchmark::ConsoleReporter {
public:
   std::map<std::string, Outcome> outcomes;

   void ReportRuns(const std::vector<Run> &runs) override
   {
      for (const Run &run : runs) {
         /* with repetitions, the median stands for them */
         bool median_run = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
         // With repetitions the library reports each repetition and then aggregates such as mean
         // and stddev; of the aggregates only the median is kept.
         if (run.run_type == Run::RT_Aggregate && !median_run)
            continue;
         Outcome o;
         o.error = run.error_occurred;
         o.message = run.error_message;
         for (const auto &[name, c] : run.counters)
            o.counters[name] = c.value;
         // The function name is the registered name, such as "startup" or the
         // "redraw/<page>/<depth>" names Report looks up.
         std::string key = run.run_name.function_name;
         // A median aggregate always overwrites; otherwise the first run is kept, unless a later
         // one failed, so a failed repetition shows as not measured unless a median aggregate
         // comes after it.
         if (median_run || !outcomes.count(key) || o.error)
            outcomes[key] = o;
      }
      // Passed on so the console still shows every run.
      ConsoleReporter::ReportRuns(runs);
   }
};

// Example: fixed(1.234, 2) gives "1.23", fixed(20, 0) gives "20".
std::string fixed(double v, int decimals)
{
   char buf[64];
   snprintf(buf, sizeof buf, "%.*f", decimals, v);
   return buf;
}

/* Collects the tables and the budget verdicts. */
class Report {
public:
   explicit Report(const Collector &c) : results(c.outcomes) {}

   // Returns null both for a part left out by the filter and for one that failed, but only the
   // failure is recorded, so finish exits 1 for it.
   const Outcome *find(const std::string &name)
   {
      auto it = results.find(name);
      if (it == results.end())
         return nullptr;   /* filtered out: nothing to check */
      if (it->second.error) {
         failures.push_back(name + ": not measured: " + it->second.message);
         return nullptr;
      }
      return &it->second;
   }

   /* "yes", or "NO" and the miss recorded */
   std::string check(bool holds, const std::string &what)
   {
      // Counts every verdict, kept or missed, for the closing "N checked" line.
      checked++;
      if (holds)
         return "yes";
      failures.push_back(what);
      return "**NO**";
   }

   void redraw()
   {
      std::ostringstream t;
      t << "| Full-window redraw | photon µs | stock µs | blit µs | photon / stock (≤ 1.2) | photon / blit |\n"
        << "|---|---:|---:|---:|---:|---:|\n";
      bool any = false;
      // Rows go by depth first: every page at 32 bit, then every page at 16 bit, matching
      // redraw_depths.
      for (int depth : redraw_depths)
         for (int p = 0; p < PAGE_COUNT; p++) {
            std::string name = std::string("redraw/") + page_names[p] + "/" + std::to_string(depth);
            const Outcome *o = find(name);
            if (!o)
               continue;
            any = true;
            double vs_stock = o->counter("vs_stock"), vs_blit = o->counter("vs_blit");
            std::string where = std::string(page_names[p]) + " page, " + std::to_string(depth) + " bit";
            t << "| " << where << " | " << fixed(o->counter("photon_us"), 1) << " | "
              << fixed(o->counter("stock_us"), 1) << " | " << fixed(o->counter("blit_us"), 1) << " | "
              << fixed(vs_stock, 2) << " " << check(vs_stock <= 1.2, "redraw, " + where + ": " + fixed(vs_stock, 2) + " times the stock look")
              << " | " << fixed(vs_blit, 2) << " |\n";
         }
      // A table with no rows, as when the filter left out all its parts, is not printed at all.
      if (any)
         tables << t.str() << "\n";
   }

   void widgets()
   {
      std::ostringstream t;
      t << "| Widget draw | photon µs, 32 bit | stock µs, 32 bit | photon µs, 16 bit | stock µs, 16 bit |\n"
        << "|---|---:|---:|---:|---:|\n";
      bool any = false;
      for (int k = 0; k < widget_kind_count(); k++) {
         std::string row = std::string("| ") + widget_kind(k);
         bool found = false;
         for (int depth : redraw_depths) {
            const Outcome *o = find(std::string("widget/") + widget_kind(k) + "/" + std::to_string(depth));
            if (!o) {
               // A depth that was not measured still fills its two cells, so the columns stay
               // aligned.
               row += " | - | -";
               continue;
            }
            found = true;
            double stock = o->counter("stock_us");
            // A stock time of 0, or no stock_us counter, prints as "(none)".
            row += " | " + fixed(o->counter("photon_us"), 2) + " | " + (stock > 0 ? fixed(stock, 2) : "(none)");
         }
         if (found) {
            any = true;
            t << row << " |\n";
         }
      }
      if (any)
         tables << t.str() << "\n";
   }

   void live()
   {
      std::ostringstream t;
      t << "| Real program under Xvfb | setup | bare window | figure | budget | holds |\n"
        << "|---|---:|---:|---:|---:|---|\n";
      bool any = false;
      if (const Outcome *o = find("startup")) {
         any = true;
         // Example: setup 60 ms against a bare window of 52 ms is 1.15 times and holds; against a
         // floor of 56 ms it is 1.07 times and also holds.
         double ms = o->counter("setup_ms"), bare = o->counter("bare_ms"), floor = o->counter("floor_ms");
         double peer = o->counter("peer_ms");
         std::string runs = "median of " + fixed(o->counter("runs"), 0);
         t << "| start-up to first complete frame, " << runs << " | " << fixed(ms, 1) << " ms | " << fixed(bare, 1)
           << " ms | " << fixed(ms / bare, 2) << " times | ≤ 1.2 times | "
           << check(ms / bare <= 1.2, "start-up: " + fixed(ms / bare, 2) + " times the bare window") << " |\n";
         t << "| (against the floor: the same window showing setup.dat's picture) | | " << fixed(floor, 1) << " ms | "
           << fixed(ms / floor, 2) << " times | ≤ 1.1 times | "
           << check(ms / floor <= 1.1, "start-up: " + fixed(ms / floor, 2) + " times the floor") << " |\n";
         // Without chocolate-setup peer_ms reads 0, and then this budget is counted as missed,
         // with the "not installed" message.
         t << "| (against chocolate-setup, Debian's chocolate-doom package) | | "
           << (peer > 0 ? fixed(peer, 1) + " ms | " + fixed(ms / peer, 2) + " times" : std::string("not installed |"))
           << " | < 1 time | " << check(peer > 0 && ms < peer, peer > 0 ? "start-up: " + fixed(ms / peer, 2) + " times chocolate-setup's" : "chocolate-setup is not installed")
           << " |\n";
         t << "| (window on screen: setup, bare window, floor, chocolate-setup) | " << fixed(o->counter("setup_mapped_ms"), 1)
           << " ms | " << fixed(o->counter("bare_mapped_ms"), 1) << " ms | " << fixed(o->counter("floor_mapped_ms"), 1)
           << " ms | " << fixed(o->counter("peer_mapped_ms"), 1) << " ms | |\n";
      }
      if (const Outcome *o = find("idle_and_memory")) {
         any = true;
         std::string windows = "median of " + fixed(o->counter("idle_windows"), 0) + " × " +
                               fixed(o->counter("idle_s"), 0) + " s";
         // Counter names are the state name plus the suffixes set by bm_idle, e.g.
         // "sound_process_pct". The budget is on the tool's own share of a core, not on its
         // difference from the bare window.
         for (int i = 0; i < idle_state_count; i++) {
            std::string s = idle_states[i];
            std::string where = s == "chooser" ? "in the key chooser" : "on the " + s + " page";
            double process = o->counter(s + "_process_pct");
            double bare = o->counter(s + "_bare_pct");
            double wakeups = o->counter(s + "_wakeups");
            double bare_wakeups = o->counter(s + "_bare_wakeups");
            t << "| idle " << where << ", whole process, " << windows << " | " << fixed(process, 2) << " % | "
              << fixed(bare, 2) << " % | " << (process >= bare ? "+" : "") << fixed(process - bare, 2)
              << " points | ≤ 0.05 % | "
              << check(process <= 0.05, "idle " + where + ": " + fixed(process, 2) + " % of a core")
              << " |\n";
            t << "| (wake-ups a second) | " << fixed(wakeups, 1) << " | " << fixed(bare_wakeups, 1) << " | | ≤ 2 | "
              << check(wakeups <= 2, "idle " + where + ": " + fixed(wakeups, 1) + " wake-ups a second") << " |\n";
         }
         // Tested with count rather than counter(), since a peer that used no CPU would also read
         // 0.
         if (o->counters.count("peer_pct"))
            t << "| (chocolate-setup on its first screen, all the while, " << windows << " each) | | | "
              << fixed(o->counter("peer_pct"), 2) << " %, " << fixed(o->counter("peer_wakeups"), 1)
              << " wake-ups a second | | |\n";
         // Counters are in KiB: the budget of 2048 KiB is 2 MiB, and the table divides by 1024 to
         // print MiB.
         double over = o->counter("peak_over_kib");
         t << "| peak memory (VmHWM) | " << fixed(o->counter("setup_peak_kib") / 1024, 2) << " MiB | "
           << fixed(o->counter("bare_peak_kib") / 1024, 2) << " MiB | " << (over >= 0 ? "+" : "")
           << fixed(over / 1024, 2) << " MiB | ≤ +2 MiB | "
           << check(over <= 2048, "peak memory: " + fixed(over / 1024, 2) + " MiB above the bare window") << " |\n";
      }
      if (const Outcome *o = find("key_latency")) {
         any = true;
         // The plain run must keep its median within 1 ms; the run under Expose events must also
         // keep its worst press within 20 ms.
         double m = o->counter("median_ms");
         t << "| arrow key to moved slider (bare: to a painted patch), median of " << fixed(o->counter("presses"), 0)
           << " | " << fixed(m, 2) << " ms | " << fixed(o->counter("bare_median_ms"), 2) << " ms | p90 "
           << fixed(o->counter("p90_ms"), 1) << " ms, max " << fixed(o->counter("max_ms"), 1)
           << " ms | ≤ 1 ms | " << check(m <= 1, "key to pixels: median " + fixed(m, 2) + " ms") << " |\n";
         double sm = o->counter("expose_median_ms"), p99 = o->counter("expose_p99_ms"), worst = o->counter("expose_max_ms");
         t << "| the same while another window is dragged over ours (Expose events): median; p99 and max | "
           << fixed(sm, 2) << " ms | | p99 " << fixed(p99, 1) << " ms, max " << fixed(worst, 1) << " ms | ≤ 1 ms; max ≤ 20 ms | "
           << check(sm <= 1 && worst <= 20, "key to pixels under Expose events: median " + fixed(sm, 2) + " ms, max " + fixed(worst, 1) + " ms") << " |\n";
      }
      if (any)
         tables << t.str() << "\n";
   }

   // Prints the tables and the verdicts on stdout and writes the same text to figures_file when
   // one was given; the return value is main's exit code.
   int finish(const std::string &figures_file)
   {
      std::ostringstream out;
      out << tables.str();
      if (failures.empty())
         out << "Budgets: " << checked << " checked, all hold.\n";
      else {
         out << "Budgets: " << checked << " checked; missed or not measured:\n";
         for (const std::string &f : failures)
            out << "- " << f << "\n";
      }
      std::cout << "\n" << out.str();
      if (!figures_file.empty())
         std::ofstream(figures_file) << out.str();
      return failures.empty() ? 0 : 1;
   }

private:
   // A reference into the Collector's map, so the Collector must outlive the Report, as it does in
   // main.
   const std::map<std::string, Outcome> &results;
   std::ostringstream tables;
   std::vector<std::string> failures;
   int checked = 0;
};

/* Takes our own options out of argv, leaving Google Benchmark's. */
bool take_option(int &argc, char **argv, int i, const char *name, std::string &value)
{
   // Only "name=value" matches: a bare "--verbose", or a longer name with the same start, is left
   // for Google Benchmark, which then reports it as unrecognised.
   size_t n = strlen(name);
   if (strncmp(argv[i], name, n) != 0 || argv[i][n] != '=')
      return false;
   value = argv[i] + n + 1;
   // Removes the taken argument by shifting the later ones down, so the next one now sits at i.
   for (int j = i; j < argc - 1; j++)
      argv[j] = argv[j + 1];
   argc--;
   return true;
}

} // namespace

int main(int argc, char **argv)
{
   std::string figures, v;
   // i moves on only when nothing was taken, since a taken option puts the next argument at i.
   for (int i = 1; i < argc;) {
      if (take_option(argc, argv, i, "--idle-seconds", v))
         bench_options.idle_seconds = std::stod(v);
      else if (take_option(argc, argv, i, "--idle-windows", v))
         bench_options.idle_windows = std::max(1, std::stoi(v));
      else if (take_option(argc, argv, i, "--startup-runs", v))
         bench_options.startup_runs = std::max(1, std::stoi(v));
      else if (take_option(argc, argv, i, "--key-presses", v))
         bench_options.key_presses = std::max(1, std::stoi(v));
      else if (take_option(argc, argv, i, "--verbose", v))
         bench_options.verbose = v != "0";
      else if (take_option(argc, argv, i, "--figures", v))
         figures = v;
      else
         i++;
   }

   // Our options are already gone from argv, so anything left that Google Benchmark does not know
   // ends the program with 2 before anything runs.
   benchmark::Initialize(&argc, argv);
   if (benchmark::ReportUnrecognizedArguments(argc, argv))
      return 2;
   register_redraw_benchmarks();
   register_live_benchmarks();

   Collector collector;
   // The Collector is the display reporter: it prints as usual and keeps the outcomes for the
   // Report.
   benchmark::RunSpecifiedBenchmarks(&collector);
   benchmark::Shutdown();

   Report report(collector);
   // The tables come in this order; each find also records parts that failed, so all three run
   // before finish decides the exit code.
   report.redraw();
   report.widgets();
   report.live();
   return report.finish(figures);
}
