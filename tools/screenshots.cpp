/* Pictures of the real programs for the README: the settings tool's start
 * page, its three pages and the key chooser, and the gallery in both
 * themes, each
 * run under its own Xvfb and driven as a person would (XTEST).
 *
 *    screenshots OUT_DIR     writes OUT_DIR/<name>.ppm for each picture
 *
 * tools/screenshots.sh builds it, runs it and turns the pictures into the
 * PNG files in docs/. */
#include "x_session.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <iostream>
#include <thread>

using namespace std::chrono;

namespace {

const Rgb background{ 216, 216, 216 }, container_black{ 75, 75, 75 }, window_blue1{ 142, 189, 255 };
const Rgb slate_title{ 24, 27, 33 };

struct Point { int x, y; };
constexpr Point graphics_tab{ 77, 16 }, sound_tab{ 225, 16 }, control_tab{ 372, 16 };
constexpr Point up_button{ 60, 88 };
constexpr Point chooser_frame{ 353, 160 };   /* right inner ring of the "Press any key" box */

std::string out_dir;
int failures = 0;

void fail(const std::string &what)
{
   std::cerr << "screenshots: " << what << "\n";
   failures++;
}

/* Puts the pointer at a place of the screen (not of a window).  The
 * pictures are taken with the pointer out of the way: the programs draw
 * their own pointer into the window. */
void pointer_to(XWindow &win, int x, int y)
{
   XTestFakeMotionEvent(win.dpy, DefaultScreen(win.dpy), x, y, CurrentTime);
   win.sync();
   std::this_thread::sleep_for(milliseconds(100));
}

/* A click the way a person makes it: the pointer comes to the place, rests
 * a moment, clicks, and goes out of the picture again. */
void click(XWindow &win, Point p, Point away)
{
   win.move(p.x, p.y);
   std::this_thread::sleep_for(milliseconds(300));
   win.click(p.x, p.y);
   pointer_to(win, away.x, away.y);
}

/* Waits until two looks at the window a little apart agree. */
std::vector<Rgb> still(XWindow &win, int w, int h)
{
   std::vector<Rgb> last = win.pixels(0, 0, w, h);
   auto end = steady_clock::now() + seconds(5);
   for (;;) {
      std::this_thread::sleep_for(milliseconds(200));
      std::vector<Rgb> now = win.pixels(0, 0, w, h);
      if (now == last || steady_clock::now() > end)
         return now;
      last = now;
   }
}

/* Takes a picture once the window is still; a picture that shows the same
 * as the one before means the input before it was not taken. */
void shoot(XWindow &win, int w, int h, const std::string &name, std::vector<Rgb> &before)
{
   std::vector<Rgb> now = still(win, w, h);
   if (now == before)
      fail(name + ": the window did not change");
   before = now;
   win.screenshot(out_dir + "/" + name + ".ppm");
   std::cout << name << "\n";
}

void settings_tool()
{
   constexpr int W = 450, H = 322;
   constexpr Point away{ 600, 440 };   /* on the screen, beside the window */
   XServer x;
   if (!x.ok())
      return fail("Xvfb did not start");
   Install install;
   XWindow win(x.display());
   /* the window opens at the screen's top left corner; the pointer waits
    * beside it, as a person's hand on the mouse would */
   pointer_to(win, away.x, away.y);
   Process app(install.file("setup"), x.display(), install.dir());
   if (!win.find(W, H))
      return fail("the settings tool's window did not open: " + app.stderr_text());
   if (!win.wait_pixel(3, 3, background))
      return fail("the settings tool did not draw its window");

   std::vector<Rgb> before;
   shoot(win, W, H, "start-page", before);
   click(win, graphics_tab, away);
   shoot(win, W, H, "graphics-page", before);
   click(win, sound_tab, away);
   shoot(win, W, H, "sound-page", before);
   click(win, control_tab, away);
   shoot(win, W, H, "control-page", before);
   click(win, up_button, away);
   if (!win.wait_pixel(chooser_frame.x, chooser_frame.y, container_black))
      return fail("the key chooser did not open");
   shoot(win, W, H, "key-chooser", before);

   /* leave without saving: the chooser takes a key, Escape closes the tool */
   win.move(W / 2, H / 2);
   win.press("w");
   win.wait_pixel(chooser_frame.x, chooser_frame.y, background);
   win.press("Escape");
   if (app.wait() != 0)
      fail("the settings tool did not end cleanly: " + app.stderr_text());
}

/* theme: the gallery's argument ("" for photon); title: a pixel of the
 * window frame's title bar, drawn once the gallery has drawn */
void gallery(const std::string &theme, Rgb title, const std::string &name)
{
   constexpr int W = 640, H = 480;
   XServer x;
   if (!x.ok())
      return fail("Xvfb did not start");
   std::vector<std::string> argv = { build_dir() + "/photon-gallery" };
   if (!theme.empty())
      argv.push_back(theme);
   Process app(argv, x.display(), build_dir());
   XWindow win(x.display());
   if (!win.find(W, H))
      return fail("the gallery's window did not open: " + app.stderr_text());
   if (!win.wait_pixel(300, 234, title))
      return fail("the gallery did not draw its window");
   /* the window fills the screen: the pointer goes to its bottom right
    * corner, where nothing is */
   win.settle();
   win.move(W - 1, H - 1);
   std::vector<Rgb> before;
   shoot(win, W, H, name, before);
}

} // namespace

int main(int argc, char **argv)
{
   if (argc != 2) {
      std::cerr << "usage: screenshots OUT_DIR\n";
      return 2;
   }
   out_dir = argv[1];
   settings_tool();
   gallery("", window_blue1, "photon-gallery");
   gallery("slate", slate_title, "slate-gallery");
   return failures ? 1 : 0;
}
