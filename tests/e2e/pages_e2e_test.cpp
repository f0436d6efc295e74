/* The three pages of the settings tool, used as a person would, each run
 * ending in the file a saving exit writes. */
#include "setup_run.h"
#include <cstdio>
#include <functional>
#include <map>

using namespace std::chrono;

namespace {

struct Point { int x, y; };
/* A tab, and a pixel that shows its page is up: a slider's track, the
 * inside of the music check box, the light bevel of the "Up" button. */
struct Tab { Point at, probe; Rgb shown; };
constexpr Tab graphics_tab{ { 77, 16 }, { 200, 66 }, { 75, 75, 75 } };
constexpr Tab sound_tab{ { 225, 16 }, { 150, 80 }, { 255, 255, 255 } };
constexpr Tab control_tab{ { 372, 16 }, { 12, 82 }, { 255, 255, 255 } };
constexpr Point music_box{ 155, 85 }, joystick_radio{ 260, 50 }, keyboard_radio{ 40, 50 };
Point key_button(int action) { return { 60, 88 + 20 * action }; }
Point joystick_nr(int n) { return { 260, 90 + 20 * n }; }
int slider_y(int i) { return 60 + 20 * i; }   /* Graphics sliders; volume is at 60 */

const Rgb container_black{ 75, 75, 75 };
constexpr Point chooser_frame{ 353, 160 };    /* right inner ring of the "Press any key" box */

constexpr const char *resolution_texts[] = {
   "Desktop", "  640x480", "  800x600", " 1024x768", "1280x1024", "1600x1200",
};
constexpr const char *color_texts[] = { " Desktop", " 15 bit", " 16 bit", " 24 bit", " 32 bit" };
constexpr int depths[] = { 0, 15, 16, 24, 32 };
constexpr int res_x[] = { 0, 640, 800, 1024, 1280, 1600 }, res_y[] = { 0, 480, 600, 768, 1024, 1200 };

std::string gamma_text(int pos)
{
   char s[24];
   snprintf(s, sizeof s, "%d.%02d", (pos + 50) / 100, (pos + 50) % 100);
   return s;
}

std::string volume_text(int v)
{
   return "  " + std::to_string(v);
}

bool has_line(const std::string &file, const std::string &line)
{
   return file.find(line + "\n") != std::string::npos;
}

class Pages : public SetupRun {
protected:
   void SetUp() override
   {
      SetupRun::SetUp();
      start();
   }
   void click(Point p) { win->click(p.x, p.y); }
   /* Opens a page and waits until it is drawn. */
   void tab(const Tab &t)
   {
      click(t.at);
      ASSERT_TRUE(win->wait_pixel(t.probe.x, t.probe.y, t.shown)) << "page not shown";
   }

   /* Runs the key chooser of an action: opens it, gives it a key, and waits
    * for it to close. */
   void choose(int action, const char *keysym, bool hold = false)
   {
      click(key_button(action));
      ASSERT_TRUE(win->wait_pixel(chooser_frame.x, chooser_frame.y, container_black)) << "no chooser";
      if (hold)
         win->key_down(keysym);
      else
         win->press(keysym);
      ASSERT_TRUE(win->wait_pixel(chooser_frame.x, chooser_frame.y, background)) << "chooser still open";
      if (hold)
         win->key_up(keysym);
   }
   /* The window is redrawn after the chooser has gone, the key names last. */
   ::testing::AssertionResult shows_key(int action, const char *name)
   {
      return eventually([&] { return shows_text(*win, name, 120, 85 + 20 * action, 11, Align::left); });
   }

   /* Which text of a table the value field right of a slider shows: its
    * index, or -1. */
   template <typename Texts>
   int shown_value(int y, const Texts &texts)
   {
      for (int i = 0; i < (int)std::size(texts); i++)
         if (shows_text(*win, texts[i], 430 - 72, y, 9, Align::right))
            return i;
      return -1;
   }
   int shown_gamma()
   {
      for (int pos = 0; pos <= 100; pos++)
         if (shows_text(*win, gamma_text(pos), 430 - 72, slider_y(3), 9, Align::right))
            return pos;
      return -1;
   }
   /* A key that follows a click is answered once the engine has stopped
    * waiting for a double click, so the new value text may take a moment. */
   bool comes_to(const std::function<int()> &shown, int expect)
   {
      return XWindow::wait_until([&] { return shown() == expect; });
   }
   /* The first value that a click sets, once it shows; -1 if none does. */
   int first_shown(const std::function<int()> &shown)
   {
      int value = -1;
      XWindow::wait_until([&] { return (value = shown()) >= 0; });
      return value;
   }
   std::string save_and_read()
   {
      win->press("Return");
      EXPECT_EQ(finish(), 0);
      return install.read("setup.cfg");
   }
};

TEST_F(Pages, AssignsUpToTheLetterW)
{
   tab(control_tab);
   EXPECT_TRUE(shows_key(0, "Up Arrow"));
   choose(0, "w");
   EXPECT_TRUE(shows_key(0, "W"));
   EXPECT_TRUE(has_line(save_and_read(), "def_up = 23"));
}

TEST_F(Pages, HeldRightControlIsAssignedAsRightControl)
{
   tab(control_tab);
   choose(1, "Control_R", true);
   EXPECT_TRUE(shows_key(1, "Right CTRL"));
   choose(4, "Shift_R", true);
   EXPECT_TRUE(shows_key(4, "Right SHIFT"));
   choose(5, "Control_L", true);
   EXPECT_TRUE(shows_key(5, "Left CTRL"));
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "def_down = 106")) << saved;
   EXPECT_TRUE(has_line(saved, "def_b1 = 104")) << saved;
   EXPECT_TRUE(has_line(saved, "def_b2 = 105")) << saved;
}

/* W and X typed at once: W is the key.  (The program may still read X
 * only after the chooser has closed, and the main window takes no X.) */
TEST_F(Pages, KeysTypedTogetherInTheChooserAssignTheFirst)
{
   tab(control_tab);
   click(key_button(0));
   ASSERT_TRUE(win->wait_pixel(chooser_frame.x, chooser_frame.y, container_black)) << "no chooser";
   win->type_at_once({ "w", "x" });
   ASSERT_TRUE(win->wait_taken());
   EXPECT_TRUE(win->wait_pixel(chooser_frame.x, chooser_frame.y, background)) << "chooser still open";
   EXPECT_TRUE(shows_key(0, "W"));
   win->press("Escape");
   EXPECT_EQ(finish(), 0);
   EXPECT_FALSE(install.exists("setup.cfg"));
}

TEST_F(Pages, EscapeInTheChooserKeepsTheKeyAndTheWindow)
{
   tab(control_tab);
   choose(1, "Escape");
   EXPECT_TRUE(shows_key(1, "Down Arrow"));
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "def_down = 85")) << saved;
}

TEST_F(Pages, SameKeyOnTwoActionsIsAccepted)
{
   tab(control_tab);
   choose(2, "q");
   choose(3, "q");
   EXPECT_TRUE(shows_key(2, "Q"));
   EXPECT_TRUE(shows_key(3, "Q"));
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "def_left = 17")) << saved;
   EXPECT_TRUE(has_line(saved, "def_right = 17")) << saved;
}

TEST_F(Pages, JoystickChoicesAreSaved)
{
   tab(control_tab);
   click(joystick_nr(2));
   click(joystick_radio);
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "[Joystick]\nuse = yes\nnr = 2")) << saved;
   EXPECT_TRUE(has_line(saved, "[Keyboard]\nuse = no")) << saved;
}

TEST_F(Pages, KeyboardChoiceIsSaved)
{
   tab(control_tab);
   click(keyboard_radio);
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "[Keyboard]\nuse = yes")) << saved;
   EXPECT_TRUE(has_line(saved, "[Joystick]\nuse = no")) << saved;
}

TEST_F(Pages, MusicToggledOffSavesNo)
{
   tab(sound_tab);
   click(music_box);
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "music = no")) << saved;
   EXPECT_TRUE(has_line(saved, "sfx = yes")) << saved;
}

TEST_F(Pages, GraphicsSlidersShowAndSaveWhatTheyAreSetTo)
{
   tab(graphics_tab);
   /* no value text before the first change */
   EXPECT_EQ(shown_value(slider_y(0), resolution_texts), -1);

   win->click(233, slider_y(0) + 6);   /* the mouse ... */
   int res = first_shown([&] { return shown_value(slider_y(0), resolution_texts); });
   ASSERT_GE(res, 1);
   win->press("Left");                 /* ... then the keyboard */
   EXPECT_TRUE(comes_to([&] { return shown_value(slider_y(0), resolution_texts); }, res - 1));
   res -= 1;

   win->click(290, slider_y(1) + 6);
   int bpp = first_shown([&] { return shown_value(slider_y(1), color_texts); });
   ASSERT_GE(bpp, 1);
   win->press("Left");
   EXPECT_TRUE(comes_to([&] { return shown_value(slider_y(1), color_texts); }, bpp - 1));
   bpp -= 1;

   win->click(200, slider_y(3) + 6);
   int gamma = first_shown([&] { return shown_gamma(); });
   ASSERT_GE(gamma, 1);
   win->press("Right");
   EXPECT_TRUE(comes_to([&] { return shown_gamma(); }, gamma + 1));
   gamma += 1;

   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "res_x = " + std::to_string(res_x[res]))) << saved;
   EXPECT_TRUE(has_line(saved, "res_y = " + std::to_string(res_y[res]))) << saved;
   EXPECT_TRUE(has_line(saved, "bpp = " + std::to_string(depths[bpp]))) << saved;
   EXPECT_TRUE(has_line(saved, "gamma = " + gamma_text(gamma) + "0000")) << saved;
}

/* End, then Home: the field right of the slider shows the new text alone,
 * with no character of the longer one before it. */
TEST_F(Pages, JumpsLeaveOnlyTheNewValueText)
{
   tab(graphics_tab);
   win->click(233, slider_y(0) + 6);
   ASSERT_GE(first_shown([&] { return shown_value(slider_y(0), resolution_texts); }), 0);
   win->press("End");
   EXPECT_TRUE(comes_to([&] { return shown_value(slider_y(0), resolution_texts); }, 5));
   win->press("Home");
   EXPECT_TRUE(comes_to([&] { return shown_value(slider_y(0), resolution_texts); }, 0));

   tab(sound_tab);
   auto volume = [&] {
      for (int v = 0; v <= 100; v++)
         if (shows_text(*win, volume_text(v), 430 - 72, 60, 9, Align::right))
            return v;
      return -1;
   };
   win->click(200, 66);
   ASSERT_GE(first_shown(volume), 0);
   win->press("End");
   EXPECT_TRUE(comes_to(volume, 100));
   win->press("Home");
   EXPECT_TRUE(comes_to(volume, 0));
}

TEST_F(Pages, VolumeShowsAndSavesItsNumber)
{
   tab(sound_tab);
   win->click(200, 66);
   int volume = first_shown([&] {
      for (int v = 0; v <= 100; v++)
         if (shows_text(*win, volume_text(v), 430 - 72, 60, 9, Align::right))
            return v;
      return -1;
   });
   ASSERT_GE(volume, 1);
   win->press("Left");
   EXPECT_TRUE(eventually([&] { return shows_text(*win, volume_text(volume - 1), 430 - 72, 60, 9, Align::right); }));
   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "volume = " + std::to_string(volume - 1))) << saved;
}

/* Taps (press and release in one request, nothing waited for, as from a
 * touchpad) on the tabs, the Music check box and the volume slider: each
 * acts, once. */
TEST_F(Pages, EveryTapActsOnce)
{
   const auto taken = seconds(3);
   for (int round = 0; round < 3; round++)
      for (const Tab &t : { graphics_tab, control_tab, sound_tab }) {
         ASSERT_TRUE(win->tap(t.at.x, t.at.y));
         ASSERT_TRUE(win->wait_pixel(t.probe.x, t.probe.y, t.shown, taken))
            << "round " << round << ": the tab at " << t.at.x << " did not open its page";
      }

   /* the box's inside, where the tick's diagonal crosses it; the pointer
    * stays below and right of it */
   auto ticked = [&] { return win->pixel(154, 84) != Rgb{ 255, 255, 255 }; };
   ASSERT_TRUE(ticked());
   for (int tap = 1; tap <= 8; tap++) {
      ASSERT_TRUE(win->tap(161, 91));
      bool want = tap % 2 == 0;
      ASSERT_TRUE(XWindow::wait_until([&] { return ticked() == want; }, taken)) << "tap " << tap << " lost";
      ASSERT_TRUE(win->wait_taken());
      ASSERT_EQ(ticked(), want) << "tap " << tap << " acted twice";
   }

   auto volume = [&] {
      for (int v = 0; v <= 100; v++)
         if (shows_text(*win, volume_text(v), 430 - 72, 60, 9, Align::right))
            return v;
      return -1;
   };
   /* every tap moves the slider to its place */
   std::map<int, int> value_at;
   int last = -1;
   for (int x : { 170, 280, 200, 250, 160 }) {
      int before = volume();
      ASSERT_TRUE(win->tap(x, 66));
      ASSERT_TRUE(XWindow::wait_until([&] { return (last = volume()) >= 0 && last != before; }, taken))
         << "the tap at " << x << " was lost";
      value_at[x] = last;
   }
   int left = -1;
   for (auto [x, v] : value_at) {
      EXPECT_GT(v, left) << "the tap at " << x;
      left = v;
   }

   std::string saved = save_and_read();
   EXPECT_TRUE(has_line(saved, "music = yes")) << saved;
   EXPECT_TRUE(has_line(saved, "volume = " + std::to_string(last))) << saved;
}

TEST_F(Pages, StartPictureNeverReturnsAfterATab)
{
   const Point sun{ 300, 150 };
   ASSERT_TRUE(shows_picture(*win));
   EXPECT_NE(win->pixel(sun.x, sun.y), background);
   for (const Tab &t : { graphics_tab, sound_tab, control_tab, graphics_tab }) {
      tab(t);
      EXPECT_EQ(win->pixel(sun.x, sun.y), background);
   }
}

} // namespace
