/* Every widget in one window, to look at a theme as a whole: photon, or
 * slate with the argument "slate" (photon-gallery slate).
 * Escape, File > Quit, its Close button or the window's close button close
 * it; a stop signal (SIGTERM, Ctrl+C) closes it as the close button does. */
#include <allegro.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zelk/photon/davuriv.h>
#include <zelk/slate/slate.h>
#include "samples.h"
#include "lost_display.h"

namespace {

char window_edit_text[256] = "Inside the window";

int quit_menu() { return D_CLOSE; }
int do_nothing() { return D_O_K; }

MENU recent_menu[] = {
   { (char *)"setup.cfg", do_nothing, nullptr, 0, nullptr },
   { (char *)"game.cfg", do_nothing, nullptr, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

MENU file_menu[] = {
   { (char *)"&Open\tCtrl+O", do_nothing, nullptr, 0, nullptr },
   { (char *)"&Recent", nullptr, recent_menu, 0, nullptr },
   { (char *)"", nullptr, nullptr, 0, nullptr },
   { (char *)"&Quit\tEsc", quit_menu, nullptr, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

MENU view_menu[] = {
   { (char *)"&Grid", do_nothing, nullptr, D_SELECTED, nullptr },
   { (char *)"&Rulers", do_nothing, nullptr, 0, nullptr },
   { (char *)"", nullptr, nullptr, 0, nullptr },
   { (char *)"&Fullscreen", do_nothing, nullptr, D_DISABLED, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

MENU menu_bar[] = {
   { (char *)"&File", nullptr, file_menu, 0, nullptr },
   { (char *)"&View", nullptr, view_menu, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

int on_push(DIALOG *) { return D_O_K; }

/* Set by the window's close button, on the library's own thread on some
 * systems, or by a stop signal; the dialog ends at its next pass, as on
 * Escape. */
std::atomic<bool> close_requested{ false };
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void on_close_button()
{
   close_requested = true;
   zelk_wake_dialog();
}

void on_stop_signal(int)
{
   on_close_button();
}

/* After allegro_init, whose own handlers would shut the library down from
 * the handler and kill the program, which the display watcher then takes
 * for a window closed by another program. */
void catch_stop_signals()
{
   for (int sig : { SIGTERM, SIGINT })
      std::signal(sig, on_stop_signal);
#ifdef SIGHUP
   std::signal(SIGHUP, on_stop_signal);
   std::signal(SIGQUIT, on_stop_signal);
#endif
}

int close_request_proc(int, DIALOG *, int)
{
   return close_requested ? D_CLOSE : D_O_K;
}

/* A 16 by 16 icon: a blue diamond on the mask colour. */
BITMAP *make_icon()
{
   BITMAP *icon = create_bitmap(16, 16);
   if (!icon)
      return nullptr;
   clear_to_color(icon, bitmap_mask_color(icon));
   for (int i = 0; i < 8; i++) {
      hline(icon, 7 - i, i, 8 + i, makecol(60, 100, 220));
      hline(icon, 7 - i, 15 - i, 8 + i, makecol(60, 100, 220));
   }
   rectfill(icon, 6, 6, 9, 9, makecol(250, 220, 60));
   return icon;
}

#define END_OF_DIALOG { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr }

DIALOG gallery[] = {
   /* proc                    x    y    w    h  fg bg key flags     d1  d2  dp dp2 dp3 */
   { d_zelk_box_proc,         0,   0, 640, 480, 0, 0, 0, 0,          0,  0, nullptr, nullptr, nullptr },
   { d_zelk_menu_proc,        4,   4,   0,   0, 0, 0, 0, 0,          0,  0, menu_bar, nullptr, nullptr },
   { d_zelk_box_proc,        10,  36,  80,  40, 0, 0, 0, 0,          0,  0, nullptr, nullptr, nullptr },
   { d_zelk_shadow_box_proc, 100, 36,  80,  40, 0, 0, 0, 0,          0,  0, nullptr, nullptr, nullptr },
   { d_zelk_button_proc,     190, 36,  90,  24, 0, 0, 0, 0,          0,  0, (void *)"&Button", nullptr, nullptr },
   { d_zelk_push_proc,       290, 36,  90,  24, 0, 0, 0, 0,          0,  0, (void *)"&Push", nullptr, (void *)on_push },
   { d_zelk_check_proc,      390, 36, 100,  20, 0, 0, 0, D_SELECTED, 0,  0, (void *)"&Check", nullptr, nullptr },
   { d_zelk_icon_proc,       390, 62,  40,  40, 0, 0, 0, 0,          0,  0, nullptr, nullptr, nullptr },
   { d_zelk_radio_proc,      500, 36, 120,  20, 0, 0, 0, D_SELECTED, 1,  0, (void *)"Radio &A", nullptr, nullptr },
   { d_zelk_radio_proc,      500, 58, 120,  20, 0, 0, 0, 0,          1,  0, (void *)"Radio B", nullptr, nullptr },
   { d_zelk_radio_proc,      500, 80, 120,  20, 0, 0, 0, D_DISABLED, 1,  0, (void *)"Radio C", nullptr, nullptr },
   { d_zelk_edit_proc,       10,  84, 200,  16, 0, 0, 0, 0,         40,  0, sample_edit_text, nullptr, nullptr },
   { d_zelk_list_proc,       10, 116, 150, 100, 0, 0, 0, 0,          1,  0, (void *)sample_long_list, sample_selection, nullptr },
   { d_zelk_text_list_proc, 170, 116, 120, 100, 0, 0, 0, 0,          0,  0, (void *)sample_short_list, nullptr, nullptr },
   { d_zelk_textbox_proc,   300, 116, 200, 100, 0, 0, 0, 0,          0,  0, sample_textbox_text, nullptr, nullptr },
   { d_zelk_slider_proc,     10, 232, 200,  12, 0, 0, 0, 0,        100, 40, nullptr, nullptr, nullptr },
   { d_zelk_slider_proc,    220, 232,  12, 120, 0, 0, 0, 0,         10,  3, nullptr, nullptr, nullptr },
   { d_zelk_window_proc,    250, 232, 370, 230, 0, 0, 0, 0,          0,  0, (void *)"Photon window", nullptr, nullptr },
   { d_zelk_edit_proc,      266, 264, 200,  16, 0, 0, 0, 0,         60,  0, window_edit_text, nullptr, nullptr },
   { d_zelk_check_proc,     266, 296, 160,  20, 0, 0, 0, 0,          0,  0, (void *)"In the window", nullptr, nullptr },
   { d_zelk_slider_proc,    266, 330, 200,  12, 0, 0, 0, 0,          5,  2, nullptr, nullptr, nullptr },
   { d_zelk_button_proc,    500, 420, 100,  26, 0, 0, 0, D_EXIT,     0,  0, (void *)"Close", nullptr, nullptr },
   { close_request_proc,      0,   0,   0,   0, 0, 0, 0, 0,          0,  0, nullptr, nullptr, nullptr },
   END_OF_DIALOG,
};

constexpr int icon_row = 7;
constexpr int window_row = 17;

} // namespace

int main(int argc, char *argv[])
{
   bool slate = argc > 1 && std::strcmp(argv[1], "slate") == 0;
   if (argc > 2 || (argc == 2 && !slate)) {
      std::fprintf(stderr, "usage: photon-gallery [slate]\n");
      return 2;
   }

   if (allegro_init() != 0) {
      /* without a display the library finds no system driver and leaves
       * allegro_error empty */
      const char *display = std::getenv("DISPLAY");
      const char *reason = *allegro_error ? allegro_error
         : display && *display ? "can't connect to the X display"
         : "no X display: DISPLAY is not set";
      std::fprintf(stderr, "photon-gallery: can't start Allegro: %s\n", reason);
      return 1;
   }
   catch_stop_signals();
   install_keyboard();
   install_mouse();
   install_timer();

   int depth = desktop_color_depth();
   set_color_depth(depth > 0 ? depth : 32);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
      std::fprintf(stderr, "photon-gallery: can't open the window: %s\n", allegro_error);
      allegro_exit();
      return 1;
   }
   set_window_title(slate ? "Slate gallery" : "Photon gallery");
   set_close_button_callback(on_close_button);
   lost_display_watch("photon-gallery");

   zelk_init(slate ? slate_theme : davuriv_theme);
   gallery[window_row].dp = (void *)(slate ? "Slate window" : "Photon window");
   BITMAP *icon = make_icon();
   gallery[icon_row].dp = icon;
   /* the icon button needs a picture; without one it stays out */
   if (!icon)
      gallery[icon_row].flags |= D_HIDDEN;

   zelk_do_dialog(gallery, -1);

   lost_display_stop();
   destroy_bitmap(icon);
   zelk_shutdown();
   allegro_exit();
   return 0;
}
END_OF_MAIN()
