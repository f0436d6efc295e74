/* The settings tool: one window, one dialog array, one settings file. */
#ifndef SETUP_H
#define SETUP_H

#include <allegro.h>
#include <atomic>
#include <string>

/* Fixed rows of the_dialog that the code addresses by index. */
enum : int {
   ROW_BACKGROUND = 0,
   ROW_TAB_GRAPHICS = 1,
   ROW_TAB_SOUND = 2,
   ROW_TAB_CONTROL = 3,
   ROW_PAGE_FRAME = 4,
   ROW_SAVE_EXIT = 5,
   ROW_GRAPHICS_FIRST = 6,   /* rows 6..14 */
   ROW_RESOLUTION = 11,
   ROW_COLORS = 12,
   ROW_ZBUFFER = 13,
   ROW_GAMMA = 14,
   ROW_GRAPHICS_LAST = 14,
   ROW_SOUND_FIRST = 15,     /* rows 15..21 */
   ROW_VOLUME = 19,
   ROW_MUSIC = 20,
   ROW_EFFECTS = 21,
   ROW_SOUND_LAST = 21,
   ROW_CONTROL_FIRST = 22,   /* rows 22..41 */
   ROW_KEYBOARD = 24,
   ROW_KEY_BUTTON_FIRST = 25,
   ROW_KEY_NAME_FIRST = 31,
   ROW_JOYSTICK = 37,
   ROW_JOYSTICK_NR_FIRST = 38, /* rows 38..41: Joystick 0..3 */
   ROW_CONTROL_LAST = 41,
   ROW_CLOSE = 42,
   ROW_PICTURE = 43,
   DIALOG_ROWS = 45
};

constexpr int ACTION_COUNT = 6;   /* up, down, left, right, button A, button B */
constexpr int KEY_CODE_COUNT = 115;
constexpr int KEY_NAME_SIZE = 12;

extern DIALOG the_dialog[DIALOG_ROWS];
extern int key_defs[ACTION_COUNT];
extern char key_names[KEY_CODE_COUNT][KEY_NAME_SIZE];
extern std::string path;
extern DATAFILE *datas;

/* Set by the window's close button, possibly from the library's own thread. */
extern std::atomic<int> command;
extern std::atomic<int> close_dlg;

/* Entry and main window */
/* false when the system can't tell the program's folder whole */
bool get_path(void);
void close_prg(void);
/* Set when the system asks the tool to end: the tool leaves as through the
 * close button, also from the key chooser, the failed-save message or the
 * middle of a drag. */
extern std::atomic<int> stop_requested;
void stop_prg(void);
/* Makes every loop that tracks a held mouse button end once a stop is
 * requested. */
void end_drags_on_stop(void);
int close_proc(int msg, DIALOG *d, int c);
int bitmap_proc(int msg, DIALOG *d, int c);

/* Settings file */
void load_cfg(DIALOG *d);
void save_cfg(DIALOG *d);

/* Key names, in the numbering that setup.cfg stores */
void name_the_keys(void);
const char *key_name(int code);   /* "" for a code without a row */
int stored_key_code(int allegro_scancode);   /* -1: no stored code */
int allegro_scancode(int stored_code);       /* -1: no such key here */

/* Pages */
int graphics_screen(DIALOG *d);
int sound_screen(DIALOG *d);
int control_screen(DIALOG *d);
int gfx_slider_1(void *dp3, int d2);
int gfx_slider_2(void *dp3, int d2);
int gfx_slider_3(void *dp3, int d2);
int gfx_slider_4(void *dp3, int d2);
int snd_slider(void *dp3, int d2);
int get_button(DIALOG *d);
int choose_key_proc(int msg, DIALOG *d, int c);
int ctl_text_proc(int msg, DIALOG *d, int c);
extern signed char choosed_key;

/* Keeps the mouse pointer off an area while something is drawn there.  The
 * dialog engine hides it only over a row's own rectangle, and the picture,
 * the key names and the value texts are drawn outside theirs; a pointer
 * drawn by the library would otherwise put back a stale patch of screen
 * when it next moves.
 * Hiding and showing the pointer takes the library's timer lock, and its
 * timer thread holds that lock while it draws the pointer, which takes the
 * screen's lock.  The engine sends MSG_DRAW with the screen acquired, so in
 * a MSG_DRAW (in_draw) the screen is let go while the pointer is hidden and
 * shown again, as the engine does around a row's drawing: the two locks are
 * never taken in the other order, which could leave both threads waiting. */
class PointerHidden {
public:
   PointerHidden(int x, int y, int w, int h, bool in_draw) : in_draw(in_draw)
   {
      if (in_draw)
         release_screen();
      scare_mouse_area(x, y, w, h);
      if (in_draw)
         acquire_screen();
   }
   ~PointerHidden()
   {
      if (in_draw)
         release_screen();
      unscare_mouse();
      if (in_draw)
         acquire_screen();
   }
   PointerHidden(const PointerHidden &) = delete;
   PointerHidden &operator=(const PointerHidden &) = delete;

private:
   bool in_draw;
};

/* The background of the tool's own texts: Allegro's text mode. */
int current_text_background(void);
void set_text_background(int color);

#endif
