/* The real settings tool told to end by a signal, killed in the middle of a
 * save, and saving where its folder takes no new file. */
#include "setup_run.h"
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

const Rgb container_black{ 75, 75, 75 };

std::vector<std::string> entries(const std::string &dir)
{
   std::vector<std::string> names;
   for (const auto &e : fs::directory_iterator(dir))
      names.push_back(e.path().filename().string());
   std::sort(names.begin(), names.end());
   return names;
}

/* A pause of 0 to max_ms milliseconds, different in every run. */
void random_pause(int max_ms)
{
   static std::mt19937 gen(std::random_device{}());
   std::this_thread::sleep_for(microseconds(std::uniform_int_distribution<int>(0, max_ms * 1000)(gen)));
}

struct State;

class Ending : public SetupRun {
public:
   std::vector<Rgb> page_area() { return win->pixels(7, 32, 436, 256); }
   std::vector<std::string> enter(const State &state);
   void expect_nothing_written(const State &state, const std::vector<std::string> &files);
   /* Starts the tool on setup.cfg holding content, presses Enter and sends
    * the signal a random moment later, without waiting for the save: the
    * signal is to come while it runs. */
   void save_then_signal(const std::string &content, int signal)
   {
      install.write("setup.cfg", content);
      start();
      win->key_down("Return");
      win->key_up("Return");
      random_pause(40);
      kill(app->id(), signal);
   }
   /* Clicks a tab and waits until the page area shows something else. */
   void open_page(int x)
   {
      std::vector<Rgb> before = page_area();
      win->click(x, 16);
      ASSERT_TRUE(XWindow::wait_until([&] { return page_area() != before; })) << "the page did not open";
   }
};

/* A state of the window, and the exit status the tool leaves it with. */
struct State {
   const char *name;
   void (*arrange)(Ending &t, XWindow &win, const Install &install);
   int status;
};

/* the case's name in test listings */
void PrintTo(const State &c, std::ostream *os)
{
   *os << c.name;
}

void open_graphics(Ending &t, XWindow &, const Install &)
{
   t.open_page(75);
}

void open_sound(Ending &t, XWindow &, const Install &)
{
   t.open_page(225);
}

void open_control(Ending &t, XWindow &, const Install &)
{
   t.open_page(372);
}

/* The Gamma slider held by the mouse and dragged. */
void drag_slider(Ending &t, XWindow &win, const Install &i)
{
   open_graphics(t, win, i);
   std::vector<Rgb> before = win.pixels(145, 120, 150, 12);
   win.move(220, 126);
   win.button(true);
   win.move(160, 126);
   ASSERT_TRUE(XWindow::wait_until([&] { return win.pixels(145, 120, 150, 12) != before; })) << "no drag";
   win.move(250, 126);
}

void wait_for_key(Ending &t, XWindow &win, const Install &i)
{
   open_control(t, win, i);
   win.click(60, 88);   /* Up */
   ASSERT_TRUE(win.wait_pixel(353, 160, container_black)) << "no chooser";
}

/* setup.cfg is a folder, so "Save n Exit" brings up the message. */
void fail_a_save(Ending &t, XWindow &win, const Install &)
{
   std::vector<Rgb> before = t.page_area();
   win.press("Return");
   ASSERT_TRUE(XWindow::wait_until([&] { return t.page_area() != before; }))
      << "no message";
}

const State states[] = {
   { "start_page", nullptr, 0 },
   { "graphics_page", open_graphics, 0 },
   { "sound_page", open_sound, 0 },
   { "control_page", open_control, 0 },
   { "dragging_a_slider", drag_slider, 0 },
   { "key_chooser", wait_for_key, 0 },
   { "failed_save_message", fail_a_save, 1 },
};

const std::string before = "[Sound]\nvolume = 7\n# the game's\n";

/* Brings the tool into the state, with setup.cfg holding before (or a
 * folder in its place, for a save that fails), and waits a random moment;
 * the files of the folder then. */
std::vector<std::string> Ending::enter(const State &state)
{
   if (state.status == 0)
      install.write("setup.cfg", before);
   else
      fs::create_directory(install.file("setup.cfg"));
   std::vector<std::string> files = entries(install.dir());
   start();
   if (state.arrange)
      state.arrange(*this, *win, install);
   random_pause(30);
   return files;
}

/* The file as it was, and no file left beside it. */
void Ending::expect_nothing_written(const State &state, const std::vector<std::string> &files)
{
   if (state.status == 0) {
      EXPECT_EQ(install.read("setup.cfg"), before);
   }
   EXPECT_EQ(entries(install.dir()), files) << "a file was left behind";
}

/* "state_way" in test listings */
const auto pair_name = [](const auto &info) {
   return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

struct Signal {
   const char *name;
   int number;
};

void PrintTo(const Signal &s, std::ostream *os)
{
   *os << s.name;
}

const Signal signals[] = { { "TERM", SIGTERM }, { "INT", SIGINT }, { "HUP", SIGHUP }, { "QUIT", SIGQUIT } };

class EndSignal : public Ending, public ::testing::WithParamInterface<std::tuple<State, Signal>> {};

TEST_P(EndSignal, LeavesAsTheCloseButtonDoesWithinASecond)
{
   const auto &[state, signal] = GetParam();
   const std::vector<std::string> files = enter(state);
   auto sent = steady_clock::now();
   kill(app->id(), signal.number);
   int status = app->wait(seconds(5));
   auto took = duration_cast<milliseconds>(steady_clock::now() - sent);
   win->button(false);
   EXPECT_EQ(status, state.status) << app->stderr_text();
   EXPECT_LT(took.count(), 1000);
   expect_nothing_written(state, files);
}

INSTANTIATE_TEST_SUITE_P(States, EndSignal, ::testing::Combine(::testing::ValuesIn(states), ::testing::ValuesIn(signals)),
                         pair_name);

/* SIGTERM while the tool's main thread holds a lock: signal_in_lock.so,
 * once armed, raises it as the thread takes each lock it has not held since
 * (as the tool answers the pointer's moves), one after the other.  The
 * handler must take none of them. */
class SignalInLock : public Ending, public ::testing::WithParamInterface<State> {};

TEST_P(SignalInLock, EndsItWithinASecond)
{
   const State &state = GetParam();
   const std::string arm = ::testing::TempDir() + "signal-in-lock-" + std::to_string(getpid());
   fs::remove(arm);
   const char *asan = getenv("ASAN_OPTIONS");
   env = { "LD_PRELOAD=" SIGNAL_IN_LOCK_LIBRARY, "SIGNAL_IN_LOCK_ARM=" + arm,
           /* the preloaded library comes before the sanitizer's runtime */
           std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0" };
   const std::vector<std::string> files = enter(state);
   std::ofstream(arm).close();
   auto armed = steady_clock::now();
   win->pointer_to(150, 126);
   win->pointer_to(260, 130);
   int status = app->wait(seconds(5));
   auto took = duration_cast<milliseconds>(steady_clock::now() - armed);
   win->button(false);
   fs::remove(arm);
   EXPECT_EQ(status, state.status) << app->stderr_text();
   EXPECT_LT(took.count(), 1000);
   expect_nothing_written(state, files);
}

INSTANTIATE_TEST_SUITE_P(States, SignalInLock, ::testing::ValuesIn(states),
                         [](const auto &info) { return std::string(info.param.name); });

/* How the display goes away. */
struct Loss {
   const char *name;
   bool server_killed;   /* else the window is destroyed by another client */
};

void PrintTo(const Loss &l, std::ostream *os)
{
   *os << l.name;
}

const Loss losses[] = { { "server_killed", true }, { "window_destroyed", false } };

int lines(const std::string &text)
{
   return (int)std::count(text.begin(), text.end(), '\n');
}

class LostDisplay : public Ending, public ::testing::WithParamInterface<std::tuple<State, Loss>> {};

TEST_P(LostDisplay, EndsWithinTwoSecondsWithOneLineAndWritesNothing)
{
   const auto &[state, loss] = GetParam();
   const std::vector<std::string> files = enter(state);
   const std::string said = app->stderr_text();
   auto lost = steady_clock::now();
   if (loss.server_killed) {
      win.reset();   /* the test's own connection goes first */
      x.kill_now();
   }
   else
      win->destroy();
   int status = app->wait(seconds(10));
   auto took = duration_cast<milliseconds>(steady_clock::now() - lost);
   if (win)
      win->button(false);
   EXPECT_EQ(status, 1) << app->stderr_text();
   EXPECT_LT(took.count(), 2000);
   std::string told = app->stderr_text().substr(said.size());
   EXPECT_EQ(lines(told), 1) << told;
   EXPECT_EQ(told.rfind("setup: ", 0), 0u) << told;
   expect_nothing_written(state, files);
}

INSTANTIATE_TEST_SUITE_P(States, LostDisplay, ::testing::Combine(::testing::ValuesIn(states), ::testing::ValuesIn(losses)),
                         pair_name);

TEST(GalleryLostDisplay, EndsWithinTwoSecondsWithOneLine)
{
   for (const Loss &loss : losses) {
      XServer x;
      ASSERT_TRUE(x.ok());
      Process app(build_dir() + "/photon-gallery", x.display(), build_dir());
      auto win = std::make_unique<XWindow>(x.display());
      ASSERT_TRUE(win->find(640, 480)) << app.stderr_text();
      ASSERT_TRUE(win->wait_pixel(300, 234, Rgb{ 142, 189, 255 })) << "no window frame";
      auto lost = steady_clock::now();
      if (loss.server_killed) {
         win.reset();
         x.kill_now();
      }
      else
         win->destroy();
      int status = app.wait(seconds(10));
      EXPECT_EQ(status, 1) << loss.name << ": " << app.stderr_text();
      EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - lost).count(), 2000) << loss.name;
      EXPECT_EQ(lines(app.stderr_text()), 1) << loss.name << ": " << app.stderr_text();
   }
}

/* Asked to end by the system, the gallery closes as through its close
 * button: quietly, with status 0. */
TEST(GallerySignal, ClosesQuietly)
{
   for (int signal : { SIGTERM, SIGINT }) {
      XServer x;
      ASSERT_TRUE(x.ok());
      Process app(build_dir() + "/photon-gallery", x.display(), build_dir());
      XWindow win(x.display());
      ASSERT_TRUE(win.find(640, 480)) << app.stderr_text();
      ASSERT_TRUE(win.wait_pixel(300, 234, Rgb{ 142, 189, 255 })) << "no window frame";
      kill(app.id(), signal);
      EXPECT_EQ(app.wait(seconds(5)), 0) << strsignal(signal) << ": " << app.stderr_text();
      EXPECT_EQ(app.stderr_text(), "") << strsignal(signal);
   }
}

/* A setup.cfg large enough that a save takes a while. */
std::string large_file()
{
   std::string s = "[Net]\n";
   for (int i = 0; s.size() < (4 << 20); i++)
      s += "key" + std::to_string(i) + " = " + std::string(60, 'v') + "\n";
   return s + "[Sound]\nvolume = 7\n";
}

TEST_F(Ending, ASignalDuringASaveWaitsUntilTheNewFileIsInPlace)
{
   const std::string before = large_file();
   install.write("setup.cfg", before);
   start();
   win->press("Return");
   ASSERT_EQ(finish(), 0);
   const std::string after = install.read("setup.cfg");
   ASSERT_NE(after, before);

   const std::vector<std::string> files = entries(install.dir());
   for (int run = 0; run < 10; run++) {
      save_then_signal(before, SIGTERM);
      EXPECT_EQ(finish(), 0) << app->stderr_text();
      std::string now = install.read("setup.cfg");
      EXPECT_TRUE(now == before || now == after) << "run " << run << ": a torn file of " << now.size() << " bytes";
      EXPECT_EQ(entries(install.dir()), files) << "run " << run << ": a file was left behind";
   }
}

TEST_F(Ending, ASaveRemovesWhatKilledRunsLeftButNotWhatARunningOneWrites)
{
   const std::string before = large_file();
   const std::string running = "setup.cfg.new-" + std::to_string(getpid()) + "-0";
   install.write(running, "mine");
   for (int run = 0; run < 10; run++) {
      save_then_signal(before, SIGKILL);
      app->wait();
   }
   /* one more left by a run that is gone, in case no kill came mid-save */
   pid_t gone = fork();
   if (gone == 0)
      _exit(0);
   waitpid(gone, nullptr, 0);
   install.write("setup.cfg.new-" + std::to_string(gone) + "-1", "partial");

   start();
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   EXPECT_EQ(entries(install.dir()), (std::vector<std::string>{ "setup", "setup.cfg", running, "setup.dat" }));
}

/* A folder that takes no new file with a setup.cfg that may be written:
 * for root, the folder is mounted read-only over itself, with the file
 * mounted writable over itself inside it. */
class ReadOnlyFolder : public Ending {
protected:
   void TearDown() override
   {
      umount2(install.dir().c_str(), MNT_DETACH);
      umount2(install.file("setup.cfg").c_str(), MNT_DETACH);
      Ending::TearDown();
   }
   bool arrange()
   {
      const char *dir = install.dir().c_str();
      std::string cfg = install.file("setup.cfg");
      return mount(cfg.c_str(), cfg.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
             mount(dir, dir, nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
             mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
   }
};

TEST_F(ReadOnlyFolder, AWritableFileIsSavedInPlace)
{
   install.write("setup.cfg", "# the game's\n[Sound]\nvolume = 7\n");
   if (!arrange())
      GTEST_SKIP() << "mounting is not permitted here";
   start();
   win->press("Return");
   EXPECT_EQ(finish(), 0) << app->stderr_text();
   std::string saved = install.read("setup.cfg");
   EXPECT_EQ(saved.rfind("# the game's\n[Sound]\nvolume = 7\nmusic = yes\n", 0), 0u) << saved;
   EXPECT_NE(saved.find("[Keyboard]\nuse = no\ndef_up = 84\n"), std::string::npos) << saved;
   EXPECT_EQ(entries(install.dir()), (std::vector<std::string>{ "setup", "setup.cfg", "setup.dat" }));
}

} // namespace
