/*
 * Helpers for tests that run Allegro dialogs with no display. They give a one-time start that
 * feeds the GUI fixed mouse values and a memory screen filled with the untouched() colour, so any
 * other colour was drawn by the code under test. DialogRun steps a dialog one update at a time and
 * shuts it down at most once.
 */
#include "headless.h"
#include "../theme/photon/davuriv.h"

// The pointer starts at -1,-1, outside any row, with no wheel movement and no buttons held.
int FakeMouse::x = -1, FakeMouse::y = -1, FakeMouse::z = 0, FakeMouse::b = 0;

void FakeMouse::install()
{
   gui_mouse_x = [] { return x; };
   gui_mouse_y = [] { return y; };
   gui_mouse_z = [] { return z; };
   gui_mouse_b = [] { return b; };
}

void headless_start()
{
   static bool started = false;
   if (started)
      return;
   ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
   install_keyboard();
   FakeMouse::install();
   started = true;
}

int untouched()
{
   return makecol(10, 200, 30);
}

int grey(int v)
{
   return makecol(v, v, v);
}

void headless_screen(int depth, int w, int h)
{
   headless_start();
   set_color_depth(depth);
   // Replacing the previous screen lets each test get a fresh one at its own depth.
   if (screen)
      destroy_bitmap(screen);
   screen = create_bitmap(w, h);
   ASSERT_NE(screen, nullptr);
   clear_to_color(screen, untouched());
}

DialogRun::DialogRun(DIALOG *d, int focus) : player(init_dialog(d, focus)) {}

DialogRun::~DialogRun()
{
   close();
}

bool DialogRun::pass()
{
   // Once update_dialog returns 0, open stays false and update_dialog is not called again.
   if (open && !update_dialog(player))
      open = false;
   return open;
}

bool DialogRun::passes(int n)
{
   for (int i = 0; i < n && pass(); i++) {
   }
   return open;
}

int DialogRun::close()
{
   // After an explicit close, the destructor's close does nothing and returns -1.
   if (!player)
      return -1;
   int r = shutdown_dialog(player);
   player = nullptr;
   return r;
}

void PhotonScreen::SetUp()
{
   headless_screen(GetParam());
   zelk_init(davuriv_theme);
}

void PhotonScreen::TearDown()
{
   zelk_shutdown();
}
