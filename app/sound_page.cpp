/* Sound page: volume, music and sound effects. */
#include "pages.h"
#include <cstdio>

int snd_slider(void *, int d2)
{
   char text[24];
   snprintf(text, sizeof text, "  %d", d2);
   draw_value_text(text, 60);
   return D_O_K;
}

int sound_screen(DIALOG *)
{
   return show_page(ROW_SOUND_FIRST, ROW_SOUND_LAST);
}
