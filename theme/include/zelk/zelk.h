/* Pluggable look for Allegro 4 GUI dialogs.
 *
 * A dialog row names one of the d_zelk_*_proc forwarders; each hands the
 * message, unchanged, to the procedure in the same slot of the theme that is
 * installed at that moment.  With no theme (or an empty slot) a row answers
 * D_O_K to everything: it is neither drawn nor reacts.
 *
 * A theme supplies drawing only.  Each slot draws on MSG_DRAW, on
 * gui_get_screen() and inside the row's rectangle, and answers every other
 * message as the stock procedure of its kind (d_box_proc, d_shadow_box_proc,
 * d_button_proc, d_check_proc, d_radio_proc, d_icon_proc, d_edit_proc,
 * d_list_proc, d_text_list_proc, d_textbox_proc, d_slider_proc, d_menu_proc;
 * the window answers as d_box_proc: it has no behaviour).  What every theme would have
 * to repeat is done here, around the slot:
 *   - push: d_zelk_push_proc makes the row an exit button and, when it is
 *     activated, redraws it released and calls dp3, int (*)(DIALOG *),
 *     whose result replaces D_CLOSE; the push slot behaves as a button;
 *   - slider: a row with no range (d1 == 0) gets MSG_DRAW only, since the
 *     stock procedure divides by d1; the slot draws such a slider too.
 */
#ifndef ZELK_H
#define ZELK_H

#include <allegro.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ZELK_DIALOG_PROC)(int msg, DIALOG *d, int c);

/* The order of the fields is the interface: forwarders pick their slot by
 * position.  fg_color, bg_color, init and shutdown must be set; any widget
 * slot may be NULL. */
typedef struct ZELK_THEME {
   int *fg_color;
   int *bg_color;
   void (*init)(void);
   void (*shutdown)(void);
   ZELK_DIALOG_PROC box_proc;
   ZELK_DIALOG_PROC shadow_box_proc;
   ZELK_DIALOG_PROC button_proc;
   ZELK_DIALOG_PROC push_proc;
   ZELK_DIALOG_PROC check_proc;
   ZELK_DIALOG_PROC radio_proc;
   ZELK_DIALOG_PROC icon_proc;
   ZELK_DIALOG_PROC edit_proc;
   ZELK_DIALOG_PROC list_proc;
   ZELK_DIALOG_PROC text_list_proc;
   ZELK_DIALOG_PROC textbox_proc;
   ZELK_DIALOG_PROC slider_proc;
   ZELK_DIALOG_PROC menu_proc;
   ZELK_DIALOG_PROC window_proc;
} ZELK_THEME;

/* Snapshot of the installed theme's colours, taken right after its init. */
extern int zelk_fg_color;
extern int zelk_bg_color;

/* Installs a theme (NULL: none).  A theme installed before is shut down
 * first.  Call after the graphics mode is set. */
void zelk_init(ZELK_THEME *theme);
/* Runs the installed theme's shutdown and leaves no theme installed. */
void zelk_shutdown(void);

/* do_dialog that sleeps between passes of the dialog loop until input
 * arrives, instead of keeping a processor core busy; it returns what
 * do_dialog would.  Rows get MSG_IDLE in the passes that input (or
 * zelk_wake_dialog) brings, and while nothing happens only when a row asked
 * for it with zelk_want_idle.  It wraps keyboard_lowlevel_callback, mouse_callback and
 * gui_mouse_b while it runs (what was installed before is still called):
 * a press that was let go before the dialog looked at the buttons (a
 * touchpad's tap) still acts, once. */
int zelk_do_dialog(DIALOG *dialog, int focus_obj);

/* Makes a waiting zelk_do_dialog run its next pass at once: for a change
 * that is not input, such as a window's close button.  Safe from any
 * thread, from Allegro's callbacks and from a signal handler: it takes no
 * lock and allocates nothing. */
void zelk_wake_dialog(void);

/* Asks the running zelk_do_dialog for a pass, and so MSG_IDLE, within ms
 * milliseconds even if no input comes: for a row that acts while nothing
 * happens (an animation, a poll of something that does not wake the
 * dialog).  One request brings one pass; a row that wants them on calls it
 * again from each MSG_IDLE.  Call it from a row's procedure (the dialog's
 * own thread); a nested dialog's requests are its own. */
void zelk_want_idle(int ms);

int d_zelk_box_proc(int msg, DIALOG *d, int c);
int d_zelk_shadow_box_proc(int msg, DIALOG *d, int c);
int d_zelk_button_proc(int msg, DIALOG *d, int c);
int d_zelk_push_proc(int msg, DIALOG *d, int c);
int d_zelk_check_proc(int msg, DIALOG *d, int c);
int d_zelk_radio_proc(int msg, DIALOG *d, int c);
int d_zelk_icon_proc(int msg, DIALOG *d, int c);
int d_zelk_edit_proc(int msg, DIALOG *d, int c);
int d_zelk_list_proc(int msg, DIALOG *d, int c);
int d_zelk_text_list_proc(int msg, DIALOG *d, int c);
int d_zelk_textbox_proc(int msg, DIALOG *d, int c);
int d_zelk_slider_proc(int msg, DIALOG *d, int c);
int d_zelk_menu_proc(int msg, DIALOG *d, int c);
int d_zelk_window_proc(int msg, DIALOG *d, int c);

#ifdef __cplusplus
}
#endif

#endif
