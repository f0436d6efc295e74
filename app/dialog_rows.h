/* The tool's one dialog array and the rows the code addresses by index. */
#ifndef DIALOG_ROWS_H
#define DIALOG_ROWS_H

#include <allegro.h>

enum : int {
   ROW_TAB_GRAPHICS = 1,
   ROW_TAB_SOUND = 2,
   ROW_TAB_CONTROL = 3,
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

extern DIALOG the_dialog[DIALOG_ROWS];

#endif
