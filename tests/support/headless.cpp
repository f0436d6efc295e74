#include "headless.h"
#include <zelk/photon/davuriv.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#ifdef ALLEGRO_WINDOWS
#include <winalleg.h>
#else
#include <unistd.h>
#endif

/* Pieces of the library's own system driver of this platform.  The
 * display-less system driver has no timer, no mutexes and no keyboard, and
 * the dialog engine needs them all. */
extern "C" {
extern SYSTEM_DRIVER system_none;
#ifdef ALLEGRO_WINDOWS
void *sys_directx_create_mutex(void);
void sys_directx_destroy_mutex(void *handle);
void sys_directx_lock_mutex(void *handle);
void sys_directx_unlock_mutex(void *handle);
#else
void *_unix_create_mutex(void);
void _unix_destroy_mutex(void *handle);
void _unix_lock_mutex(void *handle);
void _unix_unlock_mutex(void *handle);
#endif
}

namespace {

#ifdef ALLEGRO_WINDOWS
_DRIVER_INFO *headless_timer_list() { return _timer_driver_list; }
#else
_DRIVER_INFO headless_timers[] = {
   { TIMERDRV_UNIX_PTHREADS, &timerdrv_unix_pthreads, TRUE },
   { 0, nullptr, 0 },
};
_DRIVER_INFO *headless_timer_list() { return headless_timers; }
#endif

/* A keyboard with no keys of its own: tests put keys in with
 * simulate_keypress and set the key[] state directly. */
KEYBOARD_DRIVER no_keys = {
   .id = AL_ID('T', 'E', 'S', 'T'),
   .name = "test keys",
   .desc = "test keys",
   .ascii_name = "test keys",
   .autorepeat = FALSE,
   .init = [] { return 0; },
   .exit = [] {},
   .poll = [] {},   /* leaves key[] as the test set it */
   .set_leds = [](int) {},
   .set_rate = [](int, int) {},
   .wait_for_input = [] {},
   .stop_waiting_for_input = [] {},
   .scancode_to_ascii = [](int) { return 0; },
   .scancode_to_name = [](int) -> const char * { return ""; },
};

_DRIVER_INFO headless_keyboards[] = {
   { AL_ID('T', 'E', 'S', 'T'), &no_keys, TRUE },
   { 0, nullptr, 0 },
};

void lend_system_services()
{
   system_none.keyboard_drivers = [] { return headless_keyboards; };
#ifdef ALLEGRO_WINDOWS
   system_none.create_mutex = sys_directx_create_mutex;
   system_none.destroy_mutex = sys_directx_destroy_mutex;
   system_none.lock_mutex = sys_directx_lock_mutex;
   system_none.unlock_mutex = sys_directx_unlock_mutex;
   system_none.yield_timeslice = [] { Sleep(0); };
#else
   system_none.create_mutex = _unix_create_mutex;
   system_none.destroy_mutex = _unix_destroy_mutex;
   system_none.lock_mutex = _unix_lock_mutex;
   system_none.unlock_mutex = _unix_unlock_mutex;
   system_none.yield_timeslice = [] { usleep(100); };
#endif
   system_none.timer_drivers = headless_timer_list;
}

} // namespace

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
   lend_system_services();
   ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
   ASSERT_EQ(install_timer(), 0);
   ASSERT_EQ(install_keyboard(), 0);
   FakeMouse::install();
   started = true;
}

namespace {

/* With SETUP_TEST_COMMA_LOCALE set, every test runs as under a desktop
 * whose locale writes decimals with a comma (LC_ALL names it): the X
 * keyboard driver selects the desktop's locale when the tool starts. */
class DesktopLocale : public ::testing::Environment {
   void SetUp() override
   {
      if (!getenv("SETUP_TEST_COMMA_LOCALE"))
         return;
#ifdef _WIN32
      /* nothing in the tool selects the desktop's locale on Windows; a
       * library might, and its numbers are what matter: the rest (the
       * narrow file names' code page) stays as the tool has it */
      setlocale(LC_NUMERIC, "");
#else
      setlocale(LC_ALL, "");
#endif
      ASSERT_STREQ(localeconv()->decimal_point, ",") << "LC_ALL names no decimal-comma locale";
   }
};
const ::testing::Environment *desktop_locale = ::testing::AddGlobalTestEnvironment(new DesktopLocale);

} // namespace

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
   if (screen)
      destroy_bitmap(screen);
   screen = create_bitmap(w, h);
   ASSERT_NE(screen, nullptr);
   clear_to_color(screen, untouched());
}

DialogRun::DialogRun(DIALOG *d, int focus) : player(init_dialog(d, focus))
{
   /* init_dialog clips the screen to the graphics mode's size, which is
    * nothing without a graphics driver */
   set_clip_rect(screen, 0, 0, screen->w - 1, screen->h - 1);
   BITMAP *gui_bmp = gui_get_screen();
   set_clip_rect(gui_bmp, 0, 0, gui_bmp->w - 1, gui_bmp->h - 1);
}

DialogRun::~DialogRun()
{
   close();
}

bool DialogRun::pass()
{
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
