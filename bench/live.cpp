/* The real program under Xvfb: start-up to its first complete frame, CPU
 * used while it waits on each page and in the key chooser, peak memory,
 * and the time from a key sent through the X server to the changed pixels.
 * Start-up, idle and memory are set against bare_window, the same window
 * opened by a program that does nothing else. */
#include "bench.h"
#include "x_session.h"
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>

const char *const idle_states[] = { "start", "graphics", "sound", "control", "chooser" };
const int idle_state_count = (int)std::size(idle_states);

namespace {

using namespace std::chrono;
using clk = steady_clock;

constexpr int WIN_W = 450, WIN_H = 322;
const Rgb background{ 216, 216, 216 };

double since(clk::time_point t0)
{
   return duration<double>(clk::now() - t0).count();
}

void pause_s(double s)
{
   std::this_thread::sleep_for(duration<double>(s));
}

/* A window that went away while we looked at it must not end the run. */
int ignore_x_error(Display *, XErrorEvent *)
{
   return 0;
}

std::string proc_file(pid_t pid, const std::string &rest)
{
   return "/proc/" + std::to_string(pid) + "/" + rest;
}

/* utime + stime of a /proc stat line, in seconds. */
double stat_cpu_seconds(const std::string &file)
{
   std::ifstream in(file);
   std::string line;
   std::getline(in, line);
   size_t close = line.rfind(')');
   if (close == std::string::npos)
      return -1;
   std::istringstream fields(line.substr(close + 2));
   std::string f;
   double ticks = 0;
   /* after the name: state is field 3, utime 14, stime 15 */
   for (int n = 3; n <= 15 && fields >> f; n++)
      if (n >= 14)
         ticks += std::stod(f);
   return ticks / (double)sysconf(_SC_CLK_TCK);
}

/* CPU time of a whole process, every thread it ever had. */
double process_cpu_seconds(pid_t pid)
{
   clockid_t clock;
   timespec ts;
   if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &ts) == 0)
      return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
   return stat_cpu_seconds(proc_file(pid, "stat"));
}

/* Peak resident memory (VmHWM), KiB. */
double peak_kib(pid_t pid)
{
   std::ifstream in(proc_file(pid, "status"));
   std::string line;
   while (std::getline(in, line))
      if (line.rfind("VmHWM:", 0) == 0)
         return std::stod(line.substr(6));
   return -1;
}

/* Times the process went to sleep of its own accord, over all its threads
 * alive now: each is a wake-up later. */
double voluntary_switches(pid_t pid)
{
   double sum = 0;
   std::error_code error;
   for (const auto &task : std::filesystem::directory_iterator(proc_file(pid, "task"), error)) {
      std::ifstream in(task.path() / "status");
      std::string line;
      while (std::getline(in, line))
         if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            sum += std::stod(line.substr(line.find(':') + 1));
   }
   return sum;
}

/* Polls at a millisecond until pred() holds; false after timeout. */
template <class P>
bool poll(P &&pred, double timeout_s = 10, double every_s = 0.001)
{
   auto t0 = clk::now();
   for (;;) {
      if (pred())
         return true;
      if (since(t0) > timeout_s)
         return false;
      pause_s(every_s);
   }
}

bool window_shown(XWindow &w, int width = WIN_W, int height = WIN_H)
{
   w.win = 0;
   return w.find(width, height, milliseconds(0));
}

struct Point {
   int x, y;
};

std::vector<Rgb> read(XWindow &w, const std::vector<Point> &probes)
{
   std::vector<Rgb> out;
   for (Point p : probes)
      out.push_back(w.pixel(p.x, p.y));
   return out;
}

/* Where the tool's first frame is known complete: the background, the face
 * of "Save n Exit", and the start picture, which is drawn last.  Not the
 * middle of the window: the library's own mouse pointer starts there. */
const std::vector<Point> tool_probes = { { 3, 3 }, { 15, 302 }, { 60, 270 } };
/* The bare window draws nothing: its cleared screen. */
const std::vector<Point> bare_probes = { { 3, 3 }, { 60, 270 } };
/* The floor shows the start picture only: where the tool's probe looks, and
 * the picture's other corner. */
const std::vector<Point> picture_probes = { { 60, 270 }, { 400, 40 } };
/* The peer's window is its own size: points of what it shows (see
 * content_probes). */

struct Program {
   std::string exe, cwd;
   std::vector<Point> probes;
   int width = WIN_W, height = WIN_H;
};

/* Debian's chocolate-doom package: its settings program, timed beside ours
 * when it is installed. */
const char *const peer_exe = "/usr/games/chocolate-setup";

/* Points of a settled window that show what the program drew: in each
 * cell of a 3 by 3 grid the first pixel in another colour than the
 * window's commonest one (its background), and one of the background. */
std::vector<Point> content_probes(XWindow &w, int width, int height)
{
   std::vector<Rgb> all = w.pixels(0, 0, width, height);
   if (all.size() != (size_t)width * (size_t)height)
      return {};
   std::map<std::tuple<int, int, int>, int> counts;
   for (const Rgb &c : all)
      counts[{ c.r, c.g, c.b }]++;
   auto common = std::max_element(counts.begin(), counts.end(),
                                  [](const auto &a, const auto &b) { return a.second < b.second; })->first;
   Rgb bg{ std::get<0>(common), std::get<1>(common), std::get<2>(common) };
   std::vector<Point> out;
   for (int cy = 0; cy < 3; cy++)
      for (int cx = 0; cx < 3; cx++) {
         bool found = false;
         for (int y = height * cy / 3; y < height * (cy + 1) / 3 && !found; y++)
            for (int x = width * cx / 3; x < width * (cx + 1) / 3 && !found; x++)
               if (!(all[(size_t)y * (size_t)width + (size_t)x] == bg)) {
                  out.push_back({ x, y });
                  found = true;
               }
      }
   for (size_t i = 0; i < all.size(); i++)
      if (all[i] == bg) {
         out.push_back({ (int)(i % (size_t)width), (int)(i / (size_t)width) });
         break;
      }
   return out;
}

/* The probes' colours once the program has settled (probes it has none of
 * are learnt from what it shows); empty when no window showed up. */
std::vector<Rgb> settled_frame(const XServer &x, Program &prog)
{
   XWindow w(x.display());
   Process p(prog.exe, x.display(), prog.cwd);
   if (!w.find(prog.width, prog.height))
      return {};
   pause_s(1.5);
   if (prog.probes.empty())
      prog.probes = content_probes(w, prog.width, prog.height);
   std::vector<Rgb> frame = read(w, prog.probes);
   return frame;
}

/* Seconds from the start of the process to its first frame showing the
 * settled probe colours; -1 when it never does.  mapped: to the window
 * being on screen. */
double time_to_frame(const XServer &x, const Program &prog, const std::vector<Rgb> &frame,
                     double &mapped, std::string &failure)
{
   XWindow w(x.display());
   /* the previous run's window must be gone first */
   poll([&] { return !window_shown(w, prog.width, prog.height); });
   auto t0 = clk::now();
   Process p(prog.exe, x.display(), prog.cwd);
   /* finer polls than the few milliseconds that separate the programs */
   if (!poll([&] { return window_shown(w, prog.width, prog.height); }, 10, 0.00025)) {
      failure = prog.exe + ": no window";
      return -1;
   }
   mapped = since(t0);
   std::vector<Rgb> seen;
   /* a program may put another window in place of its first (SDL does) */
   auto shows_frame = [&] {
      seen = read(w, prog.probes);
      if (!seen.empty() && seen[0] == Rgb{ -1, -1, -1 })
         window_shown(w, prog.width, prog.height);
      return seen == frame;
   };
   if (!poll(shows_frame, 10, 0.00025)) {
      std::ostringstream why;
      why << prog.exe << " showed";
      for (size_t i = 0; i < seen.size(); i++)
         why << " " << seen[i] << " for " << frame[i];
      failure = why.str();
      return -1;
   }
   return since(t0);
}

/* The size of the topmost viewable top-level window of the display, which
 * holds only the program's own (no window manager); false without one
 * within timeout_s. */
bool top_window_size(const std::string &display, int &width, int &height, double timeout_s)
{
   Display *dpy = XOpenDisplay(display.c_str());
   if (!dpy)
      return false;
   bool found = poll([&] {
      Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
      unsigned n = 0;
      bool seen = false;
      if (XQueryTree(dpy, root, &root, &parent, &children, &n))
         for (unsigned i = n; i-- > 0 && !seen;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable && a.width > 1) {
               width = a.width;
               height = a.height;
               seen = true;
            }
         }
      if (children)
         XFree(children);
      return seen;
   }, timeout_s, 0.01);
   XCloseDisplay(dpy);
   return found;
}

void bm_startup(benchmark::State &state)
{
   XSetErrorHandler(ignore_x_error);
   XServer x;
   if (!x.ok()) {
      state.SkipWithError("Xvfb did not start");
      return;
   }
   /* all start from the same folder */
   Install install;
   std::filesystem::copy_file(BARE_WINDOW_PATH, install.file("bare_window"));
   std::filesystem::copy_file(BARE_PICTURE_PATH, install.file("bare_picture"));
   struct Timed {
      const char *name;
      Program prog;
      std::vector<Rgb> frame;
      std::vector<double> frame_s, mapped_s;
   };
   std::vector<Timed> timed = {
      { "bare", { install.file("bare_window"), install.dir(), bare_probes }, {}, {}, {} },
      { "floor", { install.file("bare_picture"), install.dir(), picture_probes }, {}, {}, {} },
      { "setup", { install.file("setup"), install.dir(), tool_probes }, {}, {}, {} },
   };
   /* the peer shows its first screen: its window's size is learnt from a
    * first start, and its frame from a grid of points over it */
   if (access(peer_exe, X_OK) == 0) {
      Program peer{ peer_exe, install.dir(), {} };
      {
         Process p(peer.exe, x.display(), peer.cwd);
         if (!top_window_size(x.display(), peer.width, peer.height, 10)) {
            state.SkipWithError("chocolate-setup showed no window");
            return;
         }
      }
      XWindow w(x.display());
      poll([&] { return !window_shown(w, peer.width, peer.height); });
      timed.push_back({ "peer", peer, {}, {}, {} });
   }

   for (Timed &t : timed) {
      t.frame = settled_frame(x, t.prog);
      if (t.frame.empty()) {
         state.SkipWithError((t.prog.exe + ": no window").c_str());
         return;
      }
   }
   const Rgb black{ 0, 0, 0 };
   if (timed[2].frame[0] != background ||
       std::count(timed[1].frame.begin(), timed[1].frame.end(), black) > 0 ||
       (timed.size() > 3 && timed[3].frame.size() < 2)) {
      state.SkipWithError("the tool or the floor did not paint");
      return;
   }

   for (auto _ : state) {
      /* in turn, so that all meet the same moments of the machine */
      for (int i = 0; i < bench_options.startup_runs; i++) {
         for (Timed &t : timed) {
            double mapped = 0;
            std::string failure;
            double s = time_to_frame(x, t.prog, t.frame, mapped, failure);
            if (s < 0) {
               state.SkipWithError(("no first frame within 10 s: " + failure).c_str());
               return;
            }
            t.frame_s.push_back(s);
            t.mapped_s.push_back(mapped);
            if (bench_options.verbose)
               fprintf(stderr, "start %2d: %s %.1f ms (window %.1f)\n", i, t.name, s * 1e3, mapped * 1e3);
         }
      }
      state.SetIterationTime(median(timed[2].frame_s));
   }
   for (Timed &t : timed) {
      state.counters[std::string(t.name) + "_ms"] = median(t.frame_s) * 1e3;
      state.counters[std::string(t.name) + "_mapped_ms"] = median(t.mapped_s) * 1e3;
   }
   state.counters["runs"] = (double)timed[2].frame_s.size();
}

/* A running program and the X connection that looks at its window. */
struct Running {
   XServer x;
   std::unique_ptr<Process> process;
   std::unique_ptr<XWindow> window;

   bool start(const std::string &exe, const std::string &cwd)
   {
      if (!x.ok())
         return false;
      process = std::make_unique<Process>(exe, x.display(), cwd);
      window = std::make_unique<XWindow>(x.display());
      return window->find(WIN_W, WIN_H);
   }
   pid_t pid() const { return process->id(); }
};

/* Waits until the rectangle shows something else than before. */
bool wait_change(XWindow &w, int x, int y, int width, int height, const std::vector<Rgb> &before)
{
   return poll([&] { return w.pixels(x, y, width, height) != before; }, 5, 0.005);
}

/* Clicks at (cx, cy) and waits until the rectangle changes and settles. */
bool click_and_wait(XWindow &w, int cx, int cy, int x, int y, int width, int height)
{
   std::vector<Rgb> before = w.pixels(x, y, width, height);
   w.click(cx, cy);
   bool changed = wait_change(w, x, y, width, height, before);
   pause_s(0.5);
   return changed;
}

/* The tool and the bare window, each on an X server of its own. */
bool start_both(benchmark::State &state, Install &install, Running &tool, Running &bare)
{
   if (tool.start(install.file("setup"), install.dir()) && bare.start(BARE_WINDOW_PATH, install.dir()))
      return true;
   state.SkipWithError("Xvfb did not start or a window did not show up");
   return false;
}

/* One idle window: CPU and wake-ups of the programs (the peer's: 0 when it
 * is not installed). */
struct IdleSample {
   double tool_cpu, bare_cpu, tool_wakeups, bare_wakeups, peer_cpu, peer_wakeups;
};

void bm_idle(benchmark::State &state)
{
   XSetErrorHandler(ignore_x_error);
   Install install;
   Running tool, bare;
   if (!start_both(state, install, tool, bare))
      return;
   XWindow &w = *tool.window;
   if (!w.wait_pixel(3, 3, background)) {
      state.SkipWithError("the tool did not paint");
      return;
   }

   /* the peer waits on its first screen, on an X server of its own, all
    * the while */
   XServer peer_x;
   std::unique_ptr<Process> peer;
   int peer_w = 0, peer_h = 0;
   if (access(peer_exe, X_OK) == 0 && peer_x.ok()) {
      peer = std::make_unique<Process>(peer_exe, peer_x.display(), install.dir());
      if (!top_window_size(peer_x.display(), peer_w, peer_h, 10)) {
         state.SkipWithError("chocolate-setup showed no window");
         return;
      }
   }
   std::vector<double> peer_cpu, peer_wakeups;

   auto now = [&] {
      pid_t p = peer ? peer->id() : 0;
      return IdleSample{ process_cpu_seconds(tool.pid()), process_cpu_seconds(bare.pid()),
                         voluntary_switches(tool.pid()), voluntary_switches(bare.pid()),
                         p ? process_cpu_seconds(p) : 0, p ? voluntary_switches(p) : 0 };
   };
   /* the median of several windows: percent of one core and wake-ups a
    * second, of the whole tool and the whole bare program */
   auto measure = [&](const char *name) {
      std::vector<double> tool_cpu, bare_cpu, tool_wakeups, bare_wakeups;
      for (int i = 0; i < bench_options.idle_windows; i++) {
         IdleSample a = now();
         auto t0 = clk::now();
         pause_s(bench_options.idle_seconds);
         IdleSample b = now();
         double wall = since(t0);
         tool_cpu.push_back((b.tool_cpu - a.tool_cpu) / wall * 100);
         bare_cpu.push_back((b.bare_cpu - a.bare_cpu) / wall * 100);
         tool_wakeups.push_back((b.tool_wakeups - a.tool_wakeups) / wall);
         bare_wakeups.push_back((b.bare_wakeups - a.bare_wakeups) / wall);
         peer_cpu.push_back((b.peer_cpu - a.peer_cpu) / wall * 100);
         peer_wakeups.push_back((b.peer_wakeups - a.peer_wakeups) / wall);
      }
      std::string n = name;
      state.counters[n + "_process_pct"] = median(tool_cpu);
      state.counters[n + "_bare_pct"] = median(bare_cpu);
      state.counters[n + "_wakeups"] = median(tool_wakeups);
      state.counters[n + "_bare_wakeups"] = median(bare_wakeups);
   };

   /* the pointer rests over the page frame, away from every widget */
   auto rest_pointer = [&] {
      w.move(400, 250);
      pause_s(0.5);
   };

   for (auto _ : state) {
      rest_pointer();
      measure("start");
      struct Tab {
         const char *name;
         int x;
      };
      for (Tab tab : { Tab{ "graphics", 77 }, Tab{ "sound", 225 }, Tab{ "control", 372 } }) {
         if (!click_and_wait(w, tab.x, 16, 7, 32, 436, 256)) {
            state.SkipWithError("a tab did not change the page");
            return;
         }
         rest_pointer();
         measure(tab.name);
      }
      /* "Up" opens the key chooser over the page */
      if (!click_and_wait(w, 60, 88, 95, 150, 260, 40)) {
         state.SkipWithError("the key chooser did not open");
         return;
      }
      measure("chooser");
      state.SetIterationTime(bench_options.idle_seconds * bench_options.idle_windows * idle_state_count);
   }
   if (peer) {
      state.counters["peer_pct"] = median(peer_cpu);
      state.counters["peer_wakeups"] = median(peer_wakeups);
   }
   double t = peak_kib(tool.pid()), b = peak_kib(bare.pid());
   state.counters["setup_peak_kib"] = t;
   state.counters["bare_peak_kib"] = b;
   state.counters["peak_over_kib"] = t - b;
   state.counters["idle_s"] = bench_options.idle_seconds;
   state.counters["idle_windows"] = bench_options.idle_windows;
}

/* Sends a key down and waits until the rectangle's pixels change; seconds,
 * or -1 when they don't within 2 s.  The key goes up again after. */
double key_to_pixels(XWindow &w, const char *key, int x, int y, int width, int height)
{
   std::vector<Rgb> before = w.pixels(x, y, width, height);
   auto t0 = clk::now();
   w.key_down(key);
   bool changed = poll([&] { return w.pixels(x, y, width, height) != before; }, 2, 0.0002);
   double s = since(t0);
   w.key_up(key);
   return changed ? s : -1;
}

/* Another window dragged to and fro over the lower half of ours, from a
 * thread with its own connection, until the object goes: the X server sends
 * our window Expose events all the while.  The slider the keys move stays
 * uncovered. */
class ExposeStorm {
public:
   ExposeStorm(const std::string &display, unsigned long target)
      : thread([this, display, target] { run(display, target); })
   {
   }
   ~ExposeStorm()
   {
      stop = true;
      thread.join();
   }

private:
   void run(const std::string &display, unsigned long target)
   {
      Display *dpy = XOpenDisplay(display.c_str());
      if (!dpy)
         return;
      Window child;
      int ox, oy;
      XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), 0, 0, &ox, &oy, &child);
      XSetWindowAttributes a = {};
      a.override_redirect = True;
      a.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
      Window cover = XCreateWindow(dpy, DefaultRootWindow(dpy), ox, oy + 170, 120, 100, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
      XMapRaised(dpy, cover);
      for (int step = 0; !stop; step++) {
         int x = step % 60 * 5;   /* across and back to the start */
         XMoveWindow(dpy, cover, ox + x, oy + 170 + step % 7);
         XSync(dpy, False);
         pause_s(0.002);
      }
      XDestroyWindow(dpy, cover);
      XCloseDisplay(dpy);
   }

   std::atomic<bool> stop{ false };
   std::thread thread;
};

double percentile(std::vector<double> v, int pct)
{
   std::sort(v.begin(), v.end());
   return v[std::min(v.size() - 1, v.size() * pct / 100)];
}

/* Sends arrow keys to the focused gamma slider of the Graphics page and
 * times each from the key event to the slider's changed pixels; in turn,
 * the same keys to the bare window, to its painted patch: the floor. */
void bm_key_latency(benchmark::State &state)
{
   XSetErrorHandler(ignore_x_error);
   Install install;
   Running tool, bare;
   if (!start_both(state, install, tool, bare))
      return;
   XWindow &w = *tool.window;
   if (w.wait_pixel(3, 3, background)) {
      w.move(400, 250);
      pause_s(0.3);
   }
   if (w.pixel(3, 3) != background || !click_and_wait(w, 77, 16, 7, 32, 436, 256)) {
      state.SkipWithError("the Graphics page did not show");
      return;
   }
   /* the dialog gives the focus to the widget under the pointer */
   constexpr int sx = 145, sy = 120, sw = 150, sh = 12;
   w.move(sx + sw / 2, sy + sh / 2);
   bare.window->move(10, 10);
   pause_s(0.5);

   std::mt19937 random(12345);
   std::uniform_real_distribution<double> gap(0.04, 0.07);
   std::vector<double> latency, floor, stormy;
   for (auto _ : state) {
      for (int i = 0; i < bench_options.key_presses; i++) {
         /* right then left, so that the slider stays in its range */
         const char *key = i % 2 ? "Left" : "Right";
         double s = key_to_pixels(w, key, sx, sy, sw, sh);
         if (s < 0) {
            state.SkipWithError("an arrow key did not move the slider");
            return;
         }
         latency.push_back(s);
         double b = key_to_pixels(*bare.window, key, 200, 150, 16, 16);
         if (b < 0) {
            state.SkipWithError("a key did not change the bare window");
            return;
         }
         floor.push_back(b);
         if (bench_options.verbose)
            fprintf(stderr, "key %2d (%s): %.2f ms, bare %.2f ms\n", i, key, s * 1e3, b * 1e3);
         /* let the next key land at another moment of the loops' cycles */
         pause_s(gap(random));
      }
      /* the same keys while the window is being exposed over and over */
      ExposeStorm storm(tool.x.display(), w.win);
      pause_s(0.2);
      for (int i = 0; i < bench_options.key_presses; i++) {
         double s = key_to_pixels(w, i % 2 ? "Left" : "Right", sx, sy, sw, sh);
         if (s < 0) {
            state.SkipWithError("an arrow key did not move the slider under Expose events");
            return;
         }
         stormy.push_back(s);
         if (bench_options.verbose)
            fprintf(stderr, "key %2d under Expose events: %.2f ms\n", i, s * 1e3);
         pause_s(gap(random));
      }
      state.SetIterationTime(median(latency));
   }
   state.counters["expose_p99_ms"] = percentile(stormy, 99) * 1e3;
   state.counters["expose_median_ms"] = median(stormy) * 1e3;
   state.counters["expose_max_ms"] = *std::max_element(stormy.begin(), stormy.end()) * 1e3;
   std::vector<double> sorted = latency;
   std::sort(sorted.begin(), sorted.end());
   state.counters["median_ms"] = median(latency) * 1e3;
   state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10] * 1e3;
   state.counters["max_ms"] = sorted.back() * 1e3;
   state.counters["bare_median_ms"] = median(floor) * 1e3;
   state.counters["presses"] = (double)sorted.size();
}

} // namespace

void register_live_benchmarks()
{
   struct Live {
      const char *name;
      void (*fn)(benchmark::State &);
   };
   for (Live live : { Live{ "startup", bm_startup }, Live{ "idle_and_memory", bm_idle },
                      Live{ "key_latency", bm_key_latency } })
      benchmark::RegisterBenchmark(live.name, live.fn)
         ->UseManualTime()
         ->Iterations(1)
         ->Repetitions(1)
         ->Unit(benchmark::kMillisecond);
}
