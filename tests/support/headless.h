/* Allegro without a display: a memory bitmap is the screen, the mouse is
 * whatever the test says, and keys come from simulate_keypress. */
#ifndef HEADLESS_H
#define HEADLESS_H

#include <allegro.h>
#include <gtest/gtest.h>

/* Starts Allegro with no system driver (once per process). */
void headless_start();

/* Selects a colour depth and gives the screen a fresh w by h memory bitmap,
 * filled with a colour that no widget uses. */
void headless_screen(int depth, int w = 450, int h = 322);

/* The colour the screen is filled with before a test draws. */
int untouched();

/* A packed grey of the depth in force. */
int grey(int v);

/* Mouse seen by the dialog engine, through the gui_mouse_* hooks. */
struct FakeMouse {
   static int x, y, z, b;
   static void install();
   static void move(int nx, int ny) { x = nx; y = ny; }
};

/* Runs one dialog without a window: init_dialog, passes of update_dialog,
 * shutdown_dialog. */
class DialogRun {
public:
   explicit DialogRun(DIALOG *d, int focus = -1);
   ~DialogRun();
   /* One pass; false once the dialog has closed. */
   bool pass();
   /* Passes until the dialog closes or n passes have run. */
   bool passes(int n);
   int close();   /* shutdown_dialog's result */
   DIALOG_PLAYER *player;
private:
   bool open = true;
};

/* Every colour depth the theme must draw in. */
#define ALL_DEPTHS ::testing::Values(15, 16, 24, 32)

/* Fixture: a fresh screen in the depth of the parameter, with the photon
 * theme installed. */
class PhotonScreen : public ::testing::TestWithParam<int> {
protected:
   void SetUp() override;
   void TearDown() override;
   int px(int x, int y) { return getpixel(screen, x, y); }
};

#endif
